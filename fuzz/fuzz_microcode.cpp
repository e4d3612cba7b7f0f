// Event code as a level brings it: the same bytes run as a troop's queued orders (several runs,
// the game clock moving on between them), as the mission program and as the event of a map object.
// The mission and event scripts lie in buffers of their exact size, so AddressSanitizer sees any
// read or write past them; the troop's buffer lies in the level heap, followed by guard bytes that
// must come back unchanged.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "battle/control/event_table.h"
#include "battle/control/hooks.h"
#include "battle/control/microcode_run.h"
#include "battle/control/reset.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "battle/troops/troop_tick.h"
#include "core/game_clock.h"
#include "core/reset.h"
#include "fuzz_support.h"

namespace {

constexpr int kSide = 8;
constexpr size_t kGuard = 32;
constexpr uint8_t kGuardByte = 0xA5;

// Troop `slot` with one figure standing on (col, row).
void put_troop(int slot, int figure, int col, int row, MapCell* cells) {
  alloc_troop(slot);
  alloc_figure(figure, 0);
  Troop* t = troops[slot];
  t->figureCount = t->fullStrength = 1;
  t->figureList[0] = static_cast<uint16_t>(figure);
  figures[figure]->troop = static_cast<int16_t>(slot);
  figures[figure]->col = static_cast<int16_t>(col);
  figures[figure]->row = static_cast<int16_t>(row);
  cells[row * kSide + col].figureSlots[0] = static_cast<uint16_t>(figure);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  if (size > 60000) return 0;  // a troop's buffer holds at most 65535 bytes
  reset_control_state();
  controlHooks.setMoveTarget = [](int t, int, int, int, int) {
    if (t >= 0 && t < kTroopSlots && troops[t]) troops[t]->state = B_BEWEGEN;
    return 1;
  };
  levelHeap = plat::heap_create();
  MapCell cells[kSide * kSide] = {};
  CellArea areas[kSide * kSide] = {};
  MapObject objects[2] = {};
  mapCells = cells;
  cellAreas = areas;
  mapWidth = mapHeight = kSide;
  mapCellCount = kSide * kSide;
  mapObjects = objects;
  mapObjectCapacity = 2;
  objects[1].graphicId = 1;
  put_troop(0, 1, 0, 0, cells);
  put_troop(3, 2, 4, 5, cells);

  // The troop's script.
  auto* buffer = static_cast<uint8_t*>(plat::heap_alloc(levelHeap, size + kGuard, true));
  std::memcpy(buffer, data, size);
  std::memset(buffer + size, kGuardByte, kGuard);
  troops[3]->eventCode.set(buffer);
  troops[3]->eventCodeSize = static_cast<int32_t>(size << 16 | size);
  troops[3]->hasEventCode = 1;
  for (int run = 0; run < 4; ++run) {
    gameClock.SetCounters(10 + 70 * run, 0, 0, 0);
    scriptMovesThisPass = 0;
    run_microcode(3, 5);
  }
  if (std::any_of(buffer + size, buffer + size + kGuard, [](uint8_t b) { return b != kGuardByte; })) std::abort();

  // The mission program and a map event, each in a buffer of its exact size.
  const size_t n = std::max<size_t>(size, 1);
  std::unique_ptr<uint8_t[]> mission(new uint8_t[n]()), event(new uint8_t[n]());
  std::memcpy(mission.get(), data, size);
  std::memcpy(event.get(), data, size);
  eventTable[0] = EventScript{mission.get(), static_cast<int32_t>(size)};
  eventTable[1] = EventScript{event.get(), static_cast<int32_t>(size)};
  run_microcode(-1, 0);
  run_microcode(~(5 * kSide + 4), 1);
  run_microcode(~(5 * kSide + 4), 1);

  reset_control_state();
  reset_troops_state();
  reset_core_state();
  plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
  return 0;
}
