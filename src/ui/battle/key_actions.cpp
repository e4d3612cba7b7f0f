// The key actions with rules of their own: the single player's pause, the game speed, formation
// cycling, map object 46, closing the window during a battle and the referee's end message.
#include <cstdint>

#include "base/globals.h"
#include "base/registry.h"
#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/troops/formation.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_tables.h"
#include "core/hooks.h"
#include "core/shutdown.h"
#include "platform/sys/clock.h"
#include "platform/sys/dialog.h"
#include "platform/sys/thread.h"
#include "ui/battle/command_bar.h"
#include "ui/battle/window_keys.h"
#include "view/level_inputs.h"

namespace {

constexpr int kAckWait = 350;  // hundredths of a second for each acknowledgement
constexpr uint32_t kPauseBits = CF_PAUSE_REQUEST | CF_PLAYER_PAUSE;
constexpr int kCloseStepMs = 50;

// Game speeds in their order from slow to fast (the low byte of settingsFlags2).
constexpr int kSpeedHalf = 3, kSpeedNormal = 0, kSpeedDouble = 1, kSpeedTriple = 2;

constexpr int kObjectMarker = 46;
constexpr int kMarkedTerrain = 28, kMarkedRoughTerrain = 29;

int8_t game_speed() { return static_cast<int8_t>(settingsFlags2.load() & 0xff); }

}  // namespace

void toggle_single_player_pause() {
  if (!plat::flags_test(controlFlags, CF_PAUSE_REQUEST)) {
    plat::flags_set(controlFlags, kPauseBits);
    // No world lock here: the workers may need it before they acknowledge.
    wait_for_flags(controlFlags, CF_CONTROL_PAUSED, kAckWait, 0);
    wait_for_flags(controlFlags, CF_CONTROL_PAUSED2, kAckWait, 0);
  } else {
    plat::flags_clear(controlFlags, kPauseBits);
  }
}

bool step_game_speed(int direction) {
  const int8_t speed = game_speed();
  int next = 0;
  if (direction > 0) {
    if (!(speed < kSpeedTriple || speed == kSpeedHalf)) return false;
    next = (speed + 1) % 4;
  } else {
    if (speed != kSpeedNormal && speed != kSpeedDouble && speed != kSpeedTriple) return false;
    next = (speed + 3) % 4;
  }
  const uint32_t flags = (settingsFlags2.load() & ~0xffu) | static_cast<uint8_t>(next);
  settingsFlags2 = flags;
  write_registry_dword("EINST_S", flags);
  return true;
}

void cycle_formation(int troop, bool up) {
  if (!troop_alive(troop)) return;
  Troop& t = *troops[troop];
  const uint8_t allowed = t.allowedFormations;
  if (allowed == 0) return;
  // A formation that is not a single bit counts as none.
  unsigned bit = t.formation;
  if (bit == 0 || (bit & (bit - 1)) != 0) bit = up ? 1 : 128;
  for (int n = 0; n < 8; ++n) {
    bit = up ? (bit == 128 ? 1 : bit << 1) : (bit == 1 ? 128 : bit >> 1);
    if (bit & allowed) break;
  }
  const bool moving = troop == activeTroop.load() || t.state == B_BEWEGEN || t.state == B_LAUFEN || t.state == B_ATTACK;
  if (moving) {
    // Taken up on the way.
    t.formation = static_cast<uint8_t>(bit);
    t.targetFormation = static_cast<uint8_t>(bit);
  } else {
    set_formation(troop, static_cast<int>(bit), t.facing, -1, -1, 0);
  }
  commandBar.Reset();
}

void toggle_map_object_46(int col, int row) {
  if (!mapCells || col < 0 || row < 0 || col >= mapWidth || row >= mapHeight) return;
  MapCell& cell = mapCells[row * mapWidth + col];
  const int index = find_map_object(kObjectMarker, col, row);
  if (index < 1) {
    const int terrain = cell.terrain;
    create_map_object(kObjectMarker, 0, 0, 0, terrain, 0, col, row, 0);
    const bool rough = terrain == 20 || terrain == 24 || terrain == 25;
    cell.terrain = static_cast<int8_t>(rough ? kMarkedRoughTerrain : kMarkedTerrain);
  } else {
    remove_map_object(col, row, index, 0);
  }
}

plat::LRESULT close_battle_window() {
  if (gameMode.load() != GM_BATTLE || !threadRunning[SLOT_COM].load()) return 0;
  if (troopsHooks.multiplayerOn()) coreHooks.endGamecomSession();
  plat::flags_clear(controlFlags, kPauseBits);
  plat::Sleep(kCloseStepMs);
  const uint32_t stopBit = 1u << SLOT_COM;
  plat::flags_set(threadStop, stopBit);
  // The battle loop clears its stop bit as it leaves; a loop that hangs must not hang the window.
  const int64_t start = plat::QueryPerformanceCounter();
  const int64_t limit = static_cast<int64_t>(kShutdownWaitLimitMs) * plat::QueryPerformanceFrequency() / 1000;
  while (plat::flags_test(threadStop, stopBit)) {
    if (plat::QueryPerformanceCounter() - start >= limit) {
      plat::OutputDebugString("close_battle_window: the battle loop did not stop in time\n");
      break;
    }
    plat::Sleep(kCloseStepMs);
  }
  return 0;
}

void battle_end_message(bool won) {
  if (gameMode.load() != GM_BATTLE || !mapCells) return;
  inputEvent = won ? SC_WON : SC_LOST;
}
