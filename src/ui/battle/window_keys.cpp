// The key table of a running battle and the modifier words.
#include <cstring>

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/world_clock.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/sight.h"
#include "battle/troops/step_troop.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "core/window_procs.h"
#include "display/frame_present.h"
#include "platform/sys/thread.h"
#include "platform/window/input.h"
#include "ui/battle/command_bar.h"
#include "ui/battle/hooks.h"
#include "ui/battle/interface_words.h"
#include "ui/battle/window_keys.h"
#include "view/cursor_choice.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace {

using namespace plat;

constexpr int kScrollX = 100, kScrollY = 70;
constexpr int kPageGameMenu = 15, kPageQuitQuestion = 16;
constexpr int kFullAbilityPoints = 100;
constexpr int kDaylightHour = 6;
constexpr uint8_t kAllSeen = 99;
constexpr int kKindRanged = 5;
constexpr int kKindForward = -1, kKindBackward = -2;
constexpr LRESULT kHandled = 1;
constexpr uint32_t kDeveloperMode = 0x1000;  // renderOptions: any troop selectable, the fastest speed offered

bool network_game() { return troopsHooks.multiplayerOn() != 0; }
bool developer() { return shiftDown.load() && ctrlDown.load() && altDown.load() && !network_game(); }
bool ctrl() { return ctrlDown.load() != 0; }
bool troop_active() { return activeTroop.load() >= 0; }
bool troop_selected() { return selectedTroop.load() >= 0; }
bool selected_alive() { return troop_alive(selectedTroop.load()); }
// Guards every use of hoverCol and hoverRow as an index into mapCells here; test it before
// computing the cell.
bool pointer_on_map() {
  return mapCells && hoverCol >= 0 && hoverRow >= 0 && hoverCol < mapWidth && hoverRow < mapHeight;
}

// View and pointer position move by the same amount, because the pointer stays where it is on the
// screen while the map slides beneath it.
void scroll_view(int dx, int dy) {
  viewScroll[0] += dx;
  gameMouse[0] += dx;
  viewScroll[1] += dy;
  gameMouse[1] += dy;
}

// Backspace on the battle: every troop of the selection stops, else the selected one.
void stop_troops() {
  // A negative answer from TestSelection sends the stop to the whole selection:
  // NextGroupMoveTarget hands out one troop per call until it returns a negative number. Its col
  // and row are not used here.
  if (commandBar.TestSelection(-1) < 0) {
    int32_t col = 0, row = 0;
    for (int t = commandBar.NextGroupMoveTarget(&col, &row); t >= 0; t = commandBar.NextGroupMoveTarget(&col, &row))
      set_troop_state(t, B_NIX, t);
  } else {
    const int t = selectedTroop.load();
    set_troop_state(t, B_NIX, t);
  }
}

void pause_key() {
  // The two kinds of game pause through different code, and a network game ignores the key unless
  // the hook allows a pause.
  if (!network_game()) {
    toggle_single_player_pause();
  } else if (battleUiHooks.networkPauseAllowed()) {
    battleUiHooks.togglePauseNetworked();
  }
}

// The developer's T key: the figure in the first occupied slot of the pointer's cell dies.
void kill_figure_at_pointer() {
  // pointer_on_map comes first, since the cell index below relies on it.
  if (!pointer_on_map() || plat::flags_test(controlFlags, CF_STOP_BATTLE) || gameMode.load() != GM_BATTLE) return;
  for (const le16& slot : mapCells[hoverRow * mapWidth + hoverCol].figureSlots) {
    const Figure* f = slot.get() ? figure_at(slot.get()) : nullptr;
    if (!f) continue;
    kill_figure(f->troop.get(), slot.get(), -1);
    // Ends the walk after one death, so the cell's slots are not read again once kill_figure has
    // run.
    return;
  }
}

// The developer's V key: daylight and the whole map seen.
void reveal_map() {
  worldClock.SetTimeOfDay(kDaylightHour, 0);
  // The map holds one byte per cell, which is why a single memset over width times height fills
  // it.
  if (visibilityMaps[0] && mapWidth > 0 && mapHeight > 0)
    std::memset(visibilityMaps[0], kAllSeen, static_cast<size_t>(mapWidth) * mapHeight);
}

void post_event(int32_t event) { post_input_event(event); }

// Numpad 1..9 without 5 to step_troop's directions.
int numpad_direction(unsigned key) {
  // Indexed by the digit: 7, 9, 6, 3, 1 and 4 give 0 to 5, clockwise from the upper left, while 8
  // gives 6 and 2 gives 9. The -1 entries for 0 and 5 only keep the digits aligned; key_command
  // passes neither.
  static constexpr int kDirections[10] = {-1, 4, 9, 3, 5, -1, 2, 0, 6, 1};
  return kDirections[key - VK_NUMPAD0];
}

// The table itself; a key it does not know does nothing.
void key_command(unsigned key) {
  // Every listed key returns from its case, so only unlisted keys reach the function-key tests
  // after the switch. The caller holds the world lock, except for the pause keys.
  switch (key) {
    case VK_BACK:
      // The test of the first character keeps strlen - 1 from running below zero. With an empty
      // line or an active troop, Backspace stops troops instead.
      if (network_game() && chatLine[0] && !troop_active()) {
        chatLine[std::strlen(chatLine) - 1] = 0;
      } else if (troop_selected()) {
        stop_troops();
      }
      return;
    case VK_RETURN:
      if (!troop_active() && network_game() && commandBar.chatEntry.load()) {
        commandBar.Reset();
        battleUiHooks.sendChatLine(chatLine);
      }
      return;
    case VK_SHIFT: shiftDown = 1; return;
    case VK_CONTROL: ctrlDown = 1; return;
    case VK_MENU: altDown = 1; return;
    case VK_ESCAPE:
      // Escape opens the game menu only from an idle bar with no troop selected or active;
      // otherwise it first clears what is there, and a second press can open the menu.
      if (commandBar.buttonCount.load() == 0 && !troop_selected() && !troop_active()) {
        commandBar.BuildButtons(-1, kPageGameMenu);
      } else {
        // Cleared here as well, so a Shift or Control whose release never reached battle_key_up
        // stops counting as held.
        ctrlDown = 0;
        shiftDown = 0;
        commandBar.Reset();
      }
      return;
    case VK_SPACE: pause_key(); return;
    case 'P':
      if (ctrl()) pause_key();
      return;
    case VK_LEFT: scroll_view(-kScrollX, 0); return;
    case VK_UP: scroll_view(0, -kScrollY); return;
    case VK_RIGHT: scroll_view(kScrollX, 0); return;
    case VK_DOWN: scroll_view(0, kScrollY); return;
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6': {
      // Keys 1 to 6 become groups 0 to 5. Control wins over Shift, and without a living selected
      // troop both combinations fall through to selecting the group.
      const int g = static_cast<int>(key - '1');
      if (ctrl() && selected_alive()) {
        commandBar.StoreGroup(g);
      } else if (shiftDown.load() && selected_alive()) {
        commandBar.AddToGroup(g, selectedTroop.load());
      } else {
        commandBar.SelectGroup(g);
      }
      return;
    }
    case '7':
    case '8':
    case '9':
    case '0': {
      // Keys 7, 8, 9 and 0 become bookmarks 0, 1, 2 and 3, in their order on the keyboard.
      const int b = key == '0' ? 3 : static_cast<int>(key - '7');
      if (ctrl()) {
        commandBar.SetBookmark(b);
      } else {
        commandBar.GotoBookmark(b);
      }
      return;
    }
    case 'Q':
      if (ctrl()) {
        commandBar.BuildButtons(-1, kPageQuitQuestion);
      } else {
        commandBar.PickNextOfKind(0);
      }
      return;
    // The numbers are PickNextOfKind's kinds: 1 mages, 2 engines, 3 the hero class, 4 melee
    // troops, 6 workers.
    case 'W': commandBar.PickNextOfKind(1); return;
    case 'E': commandBar.PickNextOfKind(2); return;
    case 'R': commandBar.PickNextOfKind(3); return;
    case 'A': commandBar.PickNextOfKind(4); return;
    case 'D': commandBar.PickNextOfKind(6); return;
    case 'S':
      if (developer()) {
        referee.ForceResult(0);
      } else if (!(ctrl() && post_input_event(SC_SAVE))) {
        commandBar.PickNextOfKind(kKindRanged);
      }
      return;
    case 'X': commandBar.PickNextOfKind(kKindBackward); return;
    case 'Y': commandBar.PickNextOfKind(kKindForward); return;
    case 'L':
      if (ctrl()) post_event(SC_LOAD);
      return;
    case 'O':
      if (!network_game() && ctrl()) post_event(SC_OPTIONS);
      return;
    case 'M':
      if (developer() && selected_alive()) {
        troops[selectedTroop.load()]->abilityPoints = kFullAbilityPoints;
      } else {
        plat::flags_toggle(uiFlags, UF_MINIMAP_SHOWN);
        // Marks the ground as dirty along with the switch of the minimap flag.
        groundDirty = 1;
      }
      return;
    case 'C':
      if (developer()) plat::flags_toggle(renderOptions, kDeveloperMode);
      return;
    case 'T':
      if (developer()) kill_figure_at_pointer();
      return;
    case 'V':
      if (developer()) reveal_map();
      return;
    case 'Z':
      if (pointer_on_map()) toggle_map_object_46(hoverCol, hoverRow);
      return;
    case VK_NUMPAD0 + 1:
    case VK_NUMPAD0 + 2:
    case VK_NUMPAD0 + 3:
    case VK_NUMPAD0 + 4:
    case VK_NUMPAD0 + 6:
    case VK_NUMPAD0 + 7:
    case VK_NUMPAD0 + 8:
    case VK_NUMPAD0 + 9:
      // Needs an active troop; one that is merely selected does not step.
      if (troop_active()) step_troop(activeTroop.load(), numpad_direction(key));
      return;
    case VK_ADD: step_game_speed(+1); return;
    case VK_SUBTRACT: step_game_speed(-1); return;
    case VK_OEM_1:
    case VK_OEM_PLUS: {
      const int t = selectedTroop.load();
      // selected_alive is tested before troops[t] is read, because t may be -1. VK_OEM_1 steps up
      // and VK_OEM_PLUS down.
      if (selected_alive() && troops[t]->allowedFormations != 0) cycle_formation(t, key == VK_OEM_1);
      return;
    }
    default: break;
  }
  // Must stay ahead of the next test, which also matches F1 and would select battle group 0.
  if (key == VK_F1 && ctrl()) {
    plat::flags_toggle(controlFlags, CF_LOCK_OPTION);
  } else if (key >= VK_F1 && key <= VK_F1 + 7) {
    // F1 to F8 select battle groups 0 to 7, counted over their leaders.
    commandBar.SelectBattleGroup(static_cast<int>(key - VK_F1));
  } else if (key >= VK_F1 + 8 && key <= VK_F12 && troop_selected()) {
    const int g = static_cast<int>(key - (VK_F1 + 8));
    // F9 to F12 give formations 0 to 3 and, with Shift, 4 to 7: Shift+F11 is 2 + 4 = 6.
    set_group_formation(selectedTroop.load(), shiftDown.load() ? g + 4 : g);
  }
}

}  // namespace

LRESULT battle_key_down(HWND hwnd, uint32_t message, WPARAM key, LPARAM lParam) {
  // While a chat line is typed only its editing keys act; Backspace among them, or it could never
  // shorten the line.
  const bool typing =
      network_game() && commandBar.chatEntry.load() != 0 && key != VK_RETURN && key != VK_ESCAPE && key != VK_BACK;
  // In both cases the key goes to main_wnd_proc and the key table is not consulted.
  if (plat::flags_test(controlFlags, CF_STOP_BATTLE) || typing) return main_wnd_proc(hwnd, message, key, lParam);
  if (key == 'T') {
    WorldLockGuard lock(worldLock);
    key_command(static_cast<unsigned>(key));
    return 0;
  }
  // The pause waits for the workers, who may need the world lock first.
  if (key == VK_SPACE || (key == 'P' && ctrl())) {
    key_command(static_cast<unsigned>(key));
    return kHandled;
  }
  WorldLockGuard lock(worldLock);
  key_command(static_cast<unsigned>(key));
  return kHandled;
}

// Does not test CF_STOP_BATTLE as battle_key_down does, so a modifier released while the battle is
// stopping is still cleared.
LRESULT battle_key_up(uint32_t key) {
  switch (key) {
    case VK_SHIFT: shiftDown = 0; break;
    case VK_CONTROL:
      ctrlDown = 0;
      if (troop_active()) commandBar.Reset();
      break;
    case VK_MENU: altDown = 0; break;
    default: break;
  }
  return kHandled;
}
