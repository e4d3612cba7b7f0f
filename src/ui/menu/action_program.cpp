// CALL: another program of the game runs while the game gives up its display and the menu archive,
// and the game takes both back when it ends. The menu script names the program, and a script file in
// the search folders overrides the built-in one, so only a program inside the game's program folder
// is started, directly and without a shell.
#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "base/shared_flags.h"
#include "core/window_procs.h"
#include "data/ghlib.h"
#include "display/cdisplay.h"
#include "platform/sys/dialog.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/sys/thread.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "ui/menu/action_executor.h"
#include "ui/menu/action_steps.h"

namespace fs = std::filesystem;

namespace {

std::string programFolder;  // empty: the running program's folder

constexpr int kFramesTimeout = 500;    // hundredths: the frame and save bits to clear
constexpr int kDisplayTimeout = 1000;  // hundredths: the main thread to recreate the display

// A name relative to the program folder: no drive, no root, no "..", no quotes.
bool relative_inside(std::string_view name) {
  if (name.empty() || name.find_first_of(":\"") != std::string_view::npos || name[0] == '\\' || name[0] == '/')
    return false;
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = std::min(name.find_first_of("\\/", start), name.size());
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// True when `path` lies inside `folder` once links are followed.
bool stays_inside(const fs::path& folder, const fs::path& path) {
  std::error_code error;
  const fs::path root = fs::weakly_canonical(folder, error);
  if (error) return false;
  const fs::path target = fs::weakly_canonical(path, error);
  if (error) return false;
  auto r = root.begin();
  auto t = target.begin();
  for (; r != root.end(); ++r, ++t)
    if (t == target.end() || *r != *t) return false;
  return t != target.end();
}

// The entry of `folder` named `name` without regard to case (the script's lines come in capitals);
// empty when there is none.
fs::path entry_ignoring_case(const fs::path& folder, const std::string& name) {
  std::error_code error;
  if (fs::exists(folder / name, error)) return folder / name;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, error))
    if (strcasecmp(e.path().filename().c_str(), name.c_str()) == 0) return e.path();
  return {};
}

// The host path of the program in the program folder ("x.exe" also finds "x"); empty when the name
// leaves the folder or no such file is there.
std::string resolve_program(const char* name) {
  if (!relative_inside(name)) return {};
  const fs::path folder = call_program_folder();
  fs::path at = folder;
  std::string_view rest(name);
  while (!at.empty()) {
    const size_t cut = std::min(rest.find_first_of("\\/"), rest.size());
    std::string part(rest.substr(0, cut));
    const bool last = cut == rest.size();
    if (!part.empty()) {
      fs::path found = entry_ignoring_case(at, part);
      if (found.empty() && last && part.size() > 4 && strcasecmp(part.c_str() + part.size() - 4, ".exe") == 0)
        found = entry_ignoring_case(at, part.substr(0, part.size() - 4));
      at = found;
    }
    if (last) break;
    rest.remove_prefix(cut + 1);
  }
  if (at.empty() || !plat::file_exists(at.string()) || !stays_inside(folder, at)) return {};
  return at.string();
}

void give_up_display() {
  gameMode.store(GM_NONE);
  close_lib(&menuLib);
  display.Shutdown();
  plat::ShowWindow(display.GetMainWindow(), plat::SW_HIDE);
}

void take_back_display() {
  open_lib(&menuLib, "menu.dat", "menu.key", 1);
  plat::flags_set(controlFlags, CF_DISPLAY_CREATE);
  wait_for_flags(controlFlags, CF_FRAME | CF_SAVE_LOAD, kFramesTimeout, 1);
  plat::PostMessage(display.GetMainWindow(), plat::WM_COMMAND, kMsgDisplayChange, 0);
  wait_for_flags(controlFlags, CF_DISPLAY_CREATE, kDisplayTimeout, 1);
  plat::ShowWindow(display.GetMainWindow(), plat::SW_RESTORE);
  plat::ShowCursor(false);
  gameMode.store(GM_MENUS);
}

}  // namespace

std::string call_program_folder() { return programFolder.empty() ? plat::program_dir() : programFolder; }

void set_call_program_folder(const std::string& folder) { programFolder = folder; }

void call_program(const char* program) {
  const std::string path = resolve_program(program);
  if (path.empty()) {
    plat::OutputDebugString(std::string("CALL: no program \"") + program + "\" in the program folder\n");
    return;
  }
  give_up_display();
  if (plat::Process* p = plat::process_start("\"" + path + "\"")) {
    plat::process_wait(p, plat::INFINITE);
    plat::process_close(p);
  }
  take_back_display();
}
