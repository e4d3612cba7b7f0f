// What the battle view reads of subsystems that are not built yet, with stand-in storage: the fog
// setting, the battle window's selection and order words, the referee's deployment masks and the
// playable area.
// The owning subsystems take these over when they land. Landed inputs are read where they live:
// mapCells, mapWidth, mapHeight (battle/troops/map_tables.h), troops and figures
// (battle/troops/troop_tables.h), visibilityMaps (battle/troops/sight.h), worldClock
// (battle/control/world_clock.h).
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

// The battle window's words, written on the main thread and read by the frame without locks.
extern std::atomic<int32_t> selectedTroop;     // -1 none
extern std::atomic<int32_t> pendingOrderKind;  // the kind of order the next click gives; the frame may rewrite it
extern std::atomic<int32_t> leftButtonHeld;    // non-zero while the left button is held in the battle window

// The referee's deployment-zone masks by player (stand-in storage until the referee lands).
constexpr int kDeployPlayers = 8;
extern uint16_t standInDeployMask[kDeployPlayers];
extern uint16_t standInPlayerWord[kDeployPlayers];
// The area mask of the player's deployment zone; 0 for a player outside 0..7.
uint16_t GetDeployMask(int player);
// The second area mask of the player (deployment marker 90); 0 for a player outside 0..7.
uint16_t GetPlayerWord(int player);

// The first column and row of the playable area, which the mission code may move.
extern int32_t mapAreaCol, mapAreaRow;

// fogOfWar 0, no selection, no order, button up, empty masks.
void reset_view_inputs();
