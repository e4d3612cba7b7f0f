// Small cell and figure helpers shared by the movers: map bounds, cell indexes, a cell's free
// slots, sight marks of a troop's side, animation frame counts and the pixel position of a cell.
#pragma once

#include "battle/troops/map_tables.h"
#include "battle/troops/sight.h"
#include "battle/troops/sight_rays.h"
#include "battle/troops/troop_tables.h"

constexpr int kFlagAirborne = 0x08;
constexpr int kFlagFlyingHigh = 0x40;
constexpr int kFlagUpperLevel = 0x04;
constexpr int kAnimStand = 0;
constexpr int kAnimWalk = 1;
constexpr int kAnimRun = 2;
constexpr int kAnimFly = 9;
constexpr int kAreaMask = 0x1fff;
constexpr int kBurningBits = 0x8000;
constexpr int kSlowStepBit = 0x8000;  // top bit of complexRef

inline bool cell_on_map(int col, int row) { return col >= 0 && row >= 0 && col < mapWidth && row < mapHeight; }
inline bool cell_index_ok(int cell) { return mapCells && cell >= 0 && cell < mapCellCount; }
inline bool figure_airborne(const Figure& f) { return (f.figureFlags & kFlagAirborne) != 0; }

// Frame count of the figure's animation slot (0..9); 0 when the slot holds no animation.
inline int anim_frames(const Figure& f, int slot) {
  if (slot < 0 || slot >= 10) return 0;
  const uint32_t table = f.anims[slot].value();
  return table >= 10000 ? plat::from_addr32<const uint8_t>(table)[1] : 0;
}

// Index of the first free slot of the cell, -1 when all three are taken.
inline int free_slot(const MapCell& c) {
  for (int s = 0; s < kCellFigureSlots; ++s)
    if (c.figureSlots[s] == 0) return s;
  return -1;
}

// Marks the cell seen in the sight map of the troop's side (map 0 for the local player's troops).
inline void mark_cell_seen(const Troop& t, int cell) {
  uint8_t* map = visibilityMaps[t.controller == 1 ? 0 : 1];
  if (map && cell_index_ok(cell)) map[cell] = kSeen;
}

// Pixel position of a cell on the map (odd rows half a cell to the left).
inline int cell_pixel_x(int col, int row) { return col * 42 - ((row & 1) ? 21 : 0); }
inline int cell_pixel_y(int row) { return row * 34; }
