// Step costs by movement class and terrain: terrainCost[row][terrain]. Row 0 serves figures of
// player 0, row 2 figures of other players, row 1 block-moving troops of player 0 and row 3 those
// of other players; row 4 and every terrain from 30 on are 0. A cost of 25 or more keeps figures
// off a cell; 99 is impassable to everyone.
#pragma once

#include <cstdint>

constexpr int kTerrainCostRows = 5;
constexpr int kTerrainKinds = 100;
constexpr int kImpassable = 99;
constexpr int kFigureCostLimit = 24;  // above this no figure may stand on the cell

// Fixed for the life of the program.
extern const int32_t terrainCost[kTerrainCostRows][kTerrainKinds];

// Terrain codes that the path search and sight treat specially.
enum : int {
  TERRAIN_FOREST = 6,       // WALD
  TERRAIN_FOREST_NOGO = 7,  // WALD_NOGO
  TERRAIN_WATER_FORD = 9,   // WASSER_FURT
  TERRAIN_WATER_DEEP = 13,  // WASSER_TX
  TERRAIN_CAVE_HARD = 18,   // HOELE_SCHWER
  TERRAIN_WALL = 19,        // MAUER
  TERRAIN_CAVE = 20,        // HOELE
  TERRAIN_GATE = 21,        // TOR
  TERRAIN_RAMP = 22,        // AUFAB
  TERRAIN_SOLID_WALL = 24,  // WAND
  TERRAIN_CAVE_NOGO = 25,   // HOELE_NOGO
  TERRAIN_BRIDGE = 26,      // BRUECKE
};

// The cost of a terrain code in a row, kImpassable for a code outside 0..99 or a row outside 0..4.
inline int terrain_cost(int row, int terrain) {
  if (row < 0 || row >= kTerrainCostRows || terrain < 0 || terrain >= kTerrainKinds) return kImpassable;
  return terrainCost[row][terrain];
}
