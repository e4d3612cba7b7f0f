// Map objects chained to their cells: find, create and remove them, with the network rules of a
// mirrored change, and the bit operations on a cell's area and structure words.
//
// Each cell's chain starts at its `firstObject` and follows `next`; 0 ends it, and a walk also ends
// quietly at an index outside the table or after visiting as many objects as the table holds (a
// broken or looping chain). New objects go to the end of the chain. The claim of a free slot and
// every change of a link word happen under `mapObjectLock`, so two threads never take one slot or
// lose each other's link on one cell; the network hooks are called outside the lock.
//
// Remote forms: a complemented type (~type) creates, a negated index (-index) removes, as a peer
// asked; they apply without sending. In a network game types 20, 22 and 23 are created and removed
// only by the host.
#pragma once

#include "battle/troops/map_records.h"
#include "battle/troops/map_tables.h"
#include "platform/sys/thread.h"

extern plat::CriticalSection mapObjectLock;

// Object types with rules of their own.
constexpr int kObjTransition = 1;
constexpr int kObjPicture = 12;
constexpr int kObjItem = 19;
constexpr int kObjCrater = 21;
constexpr int kObjFire = 24;

// Create modes.
constexpr int kCreateAlways = 0;
constexpr int kCreateUnlessSame = 1;  // refused (0) when the chain holds this type and graphic
constexpr int kCreateOrFind = 2;      // ~index of an object of this type already there

// Remove modes.
constexpr int kRemoveByIndex = 0;
constexpr int kRemovePicture = 1;  // the first type-12 object whose graphicId is the index argument
constexpr int kColIsCellIndex = -11;

// The cell at (col, row), null off the map or while no map is loaded. Inline: the melee and target
// scans ask it for every cell they look at.
inline MapCell* map_cell_at(int col, int row) {
  if (!mapCells || col < 0 || row < 0 || col >= mapWidth || row >= mapHeight) return nullptr;
  const long index = static_cast<long>(row) * mapWidth + col;
  return index < mapCellCount ? &mapCells[index] : nullptr;
}
// Number of valid object indexes + 1 (slots 1..n-1 may hold objects).
int map_object_slots();
constexpr int kTerrainRock = 8;
constexpr int kTerrainHard = 15;   // SCHWIRIG
constexpr int kTerrainBurnt = 16;  // VERBRANNT

// The terrain counts as water (9..13).
inline bool is_water_terrain(int terrain) { return terrain >= 9 && terrain <= 13; }

// Index of the first object of `type` (compared as a byte) in the cell's chain; -1 for none or a
// cell off the map.
int find_map_object(int type, int col, int row);

// The new object's index; ~index of an existing one (mode 2); 0 when refused (mode 1, a missing
// definition, a non-host's host-only type); -1 off the map, for host-only types on water, or when
// the table is full. A negative graphic (other than for fires) is ~id of an object definition.
int create_map_object(int type, int p1, int p2, int p3, int graphic, int mode, int col, int row, int extra);

// Removes an object from the cell's chain (see the modes); nothing when it is not there.
void remove_map_object(int col, int row, int index, int mode);

// A non-negative value is OR-ed into the cell's area word; a negative one clears the bits set in
// its low 16 bits. Nothing off the map.
void set_area_bits(int value, int col, int row);
// The same on the cell's structure word (`complexRef`).
void set_complex_bits(int value, int col, int row);
