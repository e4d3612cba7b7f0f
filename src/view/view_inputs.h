// Words the view reads that the layers above it write, kept here below them so the frame reads them
// without calls upward: the fog setting (the options and the menus set it, the core reaches it through
// coreHooks.fogOfWar) and the battle window's selection and order words (the battle interface,
// ui/battle, writes them). The other inputs are read where they live:
// mapCells, mapWidth, mapHeight (battle/troops/map_tables.h), troops and figures
// (battle/troops/troop_tables.h), visibilityMaps (battle/troops/sight.h), worldClock
// (battle/control/world_clock.h), the deployment masks (the referee, battle/control/gh2_schiri.h),
// the playable area (base/play_area.h).
#pragma once

#include <atomic>
#include <cstdint>

// fogOfWar bits.
enum : uint32_t {
  FOG_MINIMAP_ALL = 0x1,  // the minimap shows every cell
  FOG_OFF = 0x2,          // every cell counts as seen
  FOG_OTHER_SIDES = 0x4,  // draw with the other sides' visibility map
  FOG_ALL_OBJECTS = 0x8,  // every object counts as seen
};
extern std::atomic<uint32_t> fogOfWar;

// The battle window's words, read by the frame without locks. The battle interface
// (ui/battle) writes selectedTroop and pendingOrderKind; they live here, below it, for the view.
extern std::atomic<int32_t> selectedTroop;     // -1 none
extern std::atomic<int32_t> pendingOrderKind;  // the kind of order the next click gives; the frame may rewrite it
extern std::atomic<int32_t> leftButtonHeld;    // non-zero while the left button is held in the battle window

// fogOfWar 0, no selection, no order, button up.
void reset_view_inputs();
