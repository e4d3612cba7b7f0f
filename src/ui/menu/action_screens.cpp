// The executor's screens and dialogs: TRUVER's troop management screen with its own input poll,
// the model viewer's file choices (LOAD_MESH, LOAD_TGAT) and DIALOG's modal dialog.
#include <cstdio>
#include <thread>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "core/hooks.h"
#include "core/startup_globals.h"
#include "data/join_path.h"
#include "data/system_command.h"
#include "display/cdisplay.h"
#include "display/dxdriver.h"
#include "gfx3d/mesh.h"
#include "platform/sys/paths.h"
#include "platform/sys/thread.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "ui/menu/action_steps.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_state.h"
#include "ui/screen/modal_dialog.h"

namespace {

constexpr uint32_t kMeshFlags = 0xD6;
constexpr char kMeshFilter[] =
    "Load DirectX (*.x)\0*.X\0Load 3DMAX-ASCII (*.asc)\0*.ASC\0Load Alias-OBJ (*.obj)\0*.OBJ\0All Files (*.*)\0*.*\0";
constexpr char kTextureFilter[] = "Load Texture(*.tga)\0*.TGA\0All Files (*.*)\0*.*\0";

// The model file of the mesh background: the model loader rewrites its name buffer in full.
char meshFile[kMeshPathSize];

// The callback of the running DIALOG record: a row of the callback table called as a dialog
// procedure (type, reserved, event, text).
MenuCallback dialogCallback = nullptr;

void dialog_proc(int type, int reserved, int32_t event, void* text) {
  if (!dialogCallback) return;
  dialogCallback(type, reinterpret_cast<MenuElement*>(static_cast<intptr_t>(reserved)), event,
                 static_cast<int32_t>(reinterpret_cast<intptr_t>(text)));
}

plat::POINT cursor_in_client() {
  plat::POINT p;
  plat::GetCursorPos(&p);
  if (!fullScreen && gameWindow) plat::ScreenToClient(gameWindow, &p);
  return p;
}

// The system's open dialog over the pattern in the data folder, with GDI drawing on the screen
// again; the chosen name in `file`, or false when cancelled.
bool choose_model_file(char* file, const char* pattern, const char* filter) {
  coreHooks.showGdiSurface();
  std::snprintf(file, kMeshPathSize, "%s", join_path(saveDir, pattern));
  return choose_file(file, filter, 0, display.GetMainWindow(), nullptr) != nullptr;
}

}  // namespace

void poll_side_screen_input() {
  const plat::POINT p = cursor_in_client();
  leftButton.store((plat::GetAsyncKeyState(plat::VK_LBUTTON) & 0x8000) ? 1 : 0);
  rightButton.store((plat::GetAsyncKeyState(plat::VK_RBUTTON) & 0x8000) ? 1 : 0);
  if (p.x == mouseX.load() && p.y == mouseY.load()) {
    mouseDeltaX.store(0);
    mouseDeltaY.store(0);
    return;
  }
  mouseDeltaX.store(p.x - mouseX.load());
  mouseDeltaY.store(p.y - mouseY.load());
  mouseX.store(p.x);
  mouseY.store(p.y);
  if (inputEvent.load() == IE_NONE) {
    buttonEvent.store(leftButton.load() != 0 ? 1 : 0);
    inputEvent.store(IE_MOUSE);
  }
}

void run_troop_management() {
  if (!menuHooks.openTroopManagement()) return;
  const int32_t mode = gameMode.load();
  gameMode.store(GM_SIDE_SCREENS);
  inputEvent.store(IE_NONE);
  // Keys come from the window procedure as inputEvent 2; the screen ends itself by the game mode,
  // and a shutdown that stops the timer slot ends it too, as it ends the army camp.
  const auto open = [] {
    return gameMode.load() == GM_SIDE_SCREENS && !plat::flags_test(threadStop, 1u << SLOT_TIMER);
  };
  while (open()) {
    while (inputEvent.load() == IE_NONE && open()) {
      std::this_thread::yield();
      poll_side_screen_input();
      std::this_thread::yield();
    }
    const int32_t event = inputEvent.exchange(IE_NONE);
    if (event != IE_NONE) menuHooks.troopManagementEvent(event);
  }
  menuHooks.closeTroopManagement();
  gameMode.store(mode);
}

void load_menu_mesh() {
  if (!choose_model_file(meshFile, "*.X", kMeshFilter)) return;
  // The model's cache beside it is made again from the new file.
  std::string cache(meshFile);
  const size_t dot = cache.find_last_of('.');
  const size_t slash = cache.find_last_of("\\/");
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) cache.resize(dot);
  plat::delete_file(cache + ".tmp");
  if (menuMesh) {
    menuMesh->Load(meshFile, nullptr, 0.0f);
    return;
  }
  menuMesh = new CMesh3D(meshFile, nullptr, 0.0f);
  if (dxDispDev) menuMesh->Prepare(dxDispDev->getD3D(), dxDispDev->getD3DDevice(), kMeshFlags);
}

void load_menu_mesh_texture() {
  if (!menuMesh) return;
  char texture[kMeshPathSize];
  if (choose_model_file(texture, "*.tga", kTextureFilter)) menuMesh->SetTexture(texture);
}

void run_menu_dialog(int32_t callbackRef) {
  const MenuCallback callback = menu_callback_at(callbackRef);
  if (!callback) return;
  const MenuCallback outer = dialogCallback;
  dialogCallback = callback;
  run_modal_dialog(dialog_proc, nullptr);
  dialogCallback = outer;
}
