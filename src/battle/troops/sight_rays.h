// Sight rays over the hex map. Each ray walks from the eye cell toward an end cell in whole-cell
// steps (an error-term line on the offset grid), writes kSeen into every cell of `map` it sees and
// stops where the view is blocked, where the line of sight passes above the cells, or where it
// leaves the play area. Each answers whether it reached its end cell. Heights are in elevation
// units; the eye height is the eye cell's elevation plus the figure's height (and its flight).
//
// ground: for a viewer on the ground; hills hide what lies lower behind them, the third forest
//         cell and caves end the ray, and a ray that meets a wall follows it along its line.
// low:    for low flyers, rings and fans: a straight line from the eye height to the end height.
// high:   for high flyers: forests do not hide anything, walls only when they reach the line.
// cave:   from inside a cave: only `range` cells are seen, except lit ones (burning or area 13).
#pragma once

#include <cstdint>

constexpr uint8_t kSeen = 70;
constexpr int kLitBits = 0x9000;  // CellArea: burning, or area 13
constexpr int kCaveSightRange = 9;

// The play area clamped to the map: the cells a ray may visit.
struct SightArea {
  int firstCol, firstRow, lastCol, lastRow;
  bool contains(int col, int row) const {
    return col >= firstCol && col <= lastCol && row >= firstRow && row <= lastRow;
  }
};
SightArea sight_area();

bool trace_ground_sight(int eyeCol, int eyeRow, int eyeHeight, int endCol, int endRow, uint8_t* map, int troop);
bool trace_low_sight(int eyeCol, int eyeRow, int eyeHeight, int endCol, int endRow, int endHeight, uint8_t* map,
                     int troop);
bool trace_high_sight(int eyeCol, int eyeRow, int eyeHeight, int endCol, int endRow, int endHeight, uint8_t* map,
                      int troop);
bool trace_cave_sight(int eyeCol, int eyeRow, int eyeHeight, int endCol, int endRow, int endHeight, uint8_t* map,
                      int troop, int range);

// Marks a cell and those of its six neighbours that lie on the map; `row` is the cell's row.
void mark_cell_ring(int cell, uint8_t* map, int row);
