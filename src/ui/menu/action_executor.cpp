// The executor's loop and the records that move the menu stack: GOTOMENU, GOSUBMENU with RETURN,
// BREAK, SETLEVEL; the one-line actions are carried out in the loop's switch.
#include "ui/menu/action_executor.h"

#include <strings.h>
#include <cstdio>
#include <cstring>

#include "base/globals.h"
#include "base/registry.h"
#include "base/shared_flags.h"
#include "campaign/campaign.h"
#include "core/video_playback.h"
#include "data/join_path.h"
#include "display/cdisplay.h"
#include "display/frame_present.h"
#include "gfx3d/mesh.h"
#include "platform/window/window.h"
#include "ui/menu/action_compiler.h"
#include "ui/menu/action_records.h"
#include "ui/menu/action_steps.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/menu_variables.h"

char actionText[kActionTextSize];

namespace {

constexpr char kCampaignMenuPrefix[] = "ASK_KAMPAGNE";
constexpr size_t kCampaignMenuPrefixLength = sizeof kCampaignMenuPrefix - 1;
constexpr int32_t kGosubRecordSize = 4 + kGosubFields;  // without its name
// Lists run inside lists: a menu entered by an action runs its OnInit list, which may enter
// another. A script whose menus enter each other without end is cut off here instead of running
// the thread's stack out.
constexpr int kMaxNesting = 32;
int nesting = 0;

// Where the run stands: the list being run (the element's, or the tail behind a resumed
// GOSUBMENU record), its bytes and the offset of the next record.
struct ActionRun {
  uint8_t* list;
  int32_t length;
  int32_t at;
  bool resumed = false;  // the record moved the run to a resumed list
};

// The menu a name enters: "ASK_KAMPAGNE..." stands for the campaign's screen menu.
const char* menu_to_enter(const char* name) {
  if (strncasecmp(name, kCampaignMenuPrefix, kCampaignMenuPrefixLength) == 0) return campaign.GetScreenMenu();
  return name;
}

void pop_current_menu() {
  if (menuStackTop >= 0) --menuStackTop;
}

// Leaves the current menu and the one below it and enters that lower one again, so that it is
// current with its elements reset; false when there is no lower menu.
bool back_to_lower_menu() {
  if (menuStackTop <= 0) return false;
  const int lower = menuStack[menuStackTop - 1];
  menuStackTop -= 2;
  enter_menu(lower, nullptr);
  return true;
}

// The GOSUBMENU record a menu's pendingGosub names, when it still is one: inside the menu pool,
// with a GOSUBMENU opcode and a remaining length that covers the record.
uint8_t* pending_gosub_record(const Menu& menu) {
  auto* record = menu.pendingGosub.get<uint8_t>();
  if (!record || !menuTextPool || record < menuTextPool || record + kGosubRecordSize > menuTextPool + menuTextFill)
    return nullptr;
  if (action_opcode(record) != ACT_GOSUBMENU) return nullptr;
  const int32_t remaining = action_field(record, 12);
  const int32_t size = action_record_size(record, remaining);
  return size > 0 && record + remaining <= menuTextPool + menuTextFill ? record : nullptr;
}

// GOSUBMENU: the rest of the list waits in the record, chained to the calling menu's earlier one.
void call_sub_menu(const ActionRun& run, uint8_t* record) {
  if (Menu* caller = current_menu()) {
    const int32_t link = static_cast<int32_t>(caller->pendingGosub.value());
    const int32_t reserved = 0;
    const int32_t remaining = run.length - run.at;
    std::memcpy(record + 4, &link, 4);
    std::memcpy(record + 8, &reserved, 4);
    std::memcpy(record + 12, &remaining, 4);
    caller->pendingGosub.set(record);
  }
  enter_menu(-1, menu_to_enter(reinterpret_cast<const char*>(record + kGosubRecordSize)));
  draw_top_menu();
}

// RETURN: back to the calling menu and on with its waiting list; STOP when there is none to resume.
Step return_from_sub_menu(ActionRun& run) {
  if (menuStackTop <= 0) return Step::NEXT;
  back_to_lower_menu();
  std::snprintf(actionText, sizeof actionText, "%s", "Kampagne");
  helpText = actionText;
  draw_top_menu();
  Menu* menu = current_menu();
  uint8_t* record = menu ? pending_gosub_record(*menu) : nullptr;
  if (!record) {
    int32_t none = IE_NONE;
    inputEvent.compare_exchange_strong(none, IE_MOUSE);
    return Step::STOP;
  }
  const int32_t remaining = action_field(record, 12);
  const int32_t size = action_record_size(record, remaining);
  menu->pendingGosub.raw = static_cast<uint32_t>(action_field(record, 4));
  if (remaining - size < 4) return Step::STOP;
  run = ActionRun{record + size, remaining - size, 0, true};
  return Step::NEXT;
}

// The level path, cut to its 99 characters.
void set_level_path(const char* path) {
  const size_t length = strnlen(path, sizeof selectedLevelPath - 1);
  std::memcpy(selectedLevelPath, path, length);
  selectedLevelPath[length] = '\0';
}

void set_level(const char* name) {
  pop_current_menu();
  if (strcasecmp(name, "LastLevel") == 0) {
    char last[REGISTRY_STRING_SIZE] = {};
    set_level_path(selectedLevelPath);
    std::memcpy(last, selectedLevelPath, sizeof selectedLevelPath);
    read_registry_string("LastLevel", last);
    set_level_path(last);
  } else {
    set_level_path(join_path(saveDir, name));
  }
}

void change_variable(int32_t op, const uint8_t* record) {
  const MenuVariable* variable = menu_variable_at(action_field(record, 8));
  if (!variable) return;
  const auto value = static_cast<uint32_t>(action_field(record, 4));
  if (op == ACT_SETBITS) variable->set_bits(value);
  if (op == ACT_UNSETBITS) variable->clear_bits(value);
  if (op == ACT_SETVAL) variable->set(value);
}

void exit_game() {
  renderOptions.fetch_or(RO_CLOSING);
  plat::PostMessage(display.GetMainWindow(), plat::WM_CLOSE, 0, 0);
}

void set_center() {
  inputEvent.store(IE_TIMER);
  campaign.MapScrollTarget(&mapScrollTargetX, &mapScrollTargetY);
}

// One record; the run goes on behind it unless it resumed a waiting list.
Step run_record(ActionRun& run, uint8_t* record) {
  const int32_t op = action_opcode(record);
  const char* text = reinterpret_cast<const char*>(record + 4);
  switch (op) {
    case ACT_EXIT: exit_game(); break;
    case ACT_STARTLEVEL: return start_level();
    case ACT_GOTOMENU:
      pop_current_menu();
      enter_menu(-1, menu_to_enter(text));
      draw_top_menu();
      break;
    case ACT_GOSUBMENU: call_sub_menu(run, record); return Step::STOP;
    case ACT_SET_EINZELPLAYER: set_play_mode(PLAY_SINGLE); break;
    case ACT_SET_TUTORIAL: set_play_mode(PLAY_TUTORIAL); break;
    case ACT_SET_MULTI: set_play_mode(PLAY_MULTI); break;
    case ACT_SETLEVEL: set_level(text); break;
    case ACT_RETURN: return return_from_sub_menu(run);
    case ACT_CALL: call_program(text); break;
    case ACT_SHOWBOOK: menuHooks.bookOpen(text); break;
    case ACT_KAMPA_NEW: start_new_campaign(); break;
    case ACT_KAMPA_LOAD: load_campaign_save(); break;
    case ACT_TRUVER: run_troop_management(); break;
    case ACT_BACK: plat::flags_clear(uiFlags, UF_MODAL_DIALOG); break;
    case ACT_SETBITS:
    case ACT_UNSETBITS:
    case ACT_SETVAL: change_variable(op, record); break;
    case ACT_MUSIKSETUP: menuHooks.applySoundSettings(); break;
    case ACT_DELETE_KAMPAGNE: campaign.Reset(); break;
    case ACT_NEXTTURN: menuHooks.nextCampaignTurn(); break;
    case ACT_STARTGHHEROS: start_mode16(); break;
    case ACT_LOAD_GAME: return load_battle_save();
    case ACT_LOAD_MESH: load_menu_mesh(); break;
    case ACT_LOAD_TGAT: load_menu_mesh_texture(); break;
    case ACT_MESH_CLEAR:
      delete menuMesh;
      menuMesh = nullptr;
      break;
    case ACT_MESH_ROT: menuMeshRotation = (menuMeshRotation + 1) % 3; break;
    case ACT_BLATTERN_ZURUCK: menuHooks.bookPageBack(); break;
    case ACT_BLATTERN_VOR: menuHooks.bookPageForward(); break;
    case ACT_CALLBACK: return run_named_callback(text);
    case ACT_BREAK:
      if (back_to_lower_menu()) draw_top_menu();
      break;
    case ACT_SETCENTER: set_center(); break;
    case ACT_DIALOG: run_menu_dialog(action_field(record, 4)); break;
    case ACT_PLAY:
      play_video(text);
      draw_top_menu();
      break;
    case ACT_KAMPA_SAVE:
    case ACT_EXITCOM:
    case ACT_NOOP: break;
    default: return Step::STOP;
  }
  return Step::NEXT;
}

}  // namespace

int run_menu_action(const uint8_t* actions, int32_t length) {
  if (nesting >= kMaxNesting) return 0;
  struct Nested {
    Nested() { ++nesting; }
    ~Nested() { --nesting; }
  } nested;
  // GOSUBMENU writes its run-time fields into its own record, which lies in the menu pool.
  ActionRun run{const_cast<uint8_t*>(actions), length, 0};
  while (run.list && run.at < run.length) {
    uint8_t* record = run.list + run.at;
    const int32_t size = action_record_size(record, run.length - run.at);
    if (size == 0) break;  // an unknown opcode, or a record cut by the list's end
    run.resumed = false;
    if (run_record(run, record) == Step::STOP) break;
    if (!run.resumed) run.at += size;
  }
  return 0;
}

void reset_action_executor() {
  actionText[0] = '\0';
  set_call_program_folder({});
}
