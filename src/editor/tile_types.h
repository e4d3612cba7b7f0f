// The editor's own knowledge about tiles: the terrain types of "kchtypes.txt" and one `TileType`
// per tile element from "kchinfo.dat" (both in the start folder).
//
// "kchinfo.dat" holds one record per loaded tile library number, ascending: int32 library number;
// terrain type, height, flammability, a reserved byte; int16 set number; uint16 set weight; then
// for each further piece of a multi-cell tile its terrain type, height, flammability and a reserved
// byte; then 0xFF. A record of a number without element is read and dropped.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kTerrainTypeSlots = 50;

extern int32_t terrainTypeCount;
extern char terrainTypeNames[kTerrainTypeSlots][50];
extern char terrainShortNames[kTerrainTypeSlots][20];
extern int32_t terrainColours[kTerrainTypeSlots];   // 0x00RRGGBB
extern int32_t terrainWalkable[kTerrainTypeSlots];  // 0: troops cannot stand on it

struct TileType {
  uint8_t terrainType;
  int8_t height;
  uint8_t flammability;  // 0..7
  uint8_t reserved;
  int16_t setNumber;   // random-fill set, 0 none
  uint16_t setWeight;  // 0..100
};
static_assert(sizeof(TileType) == 8);

extern std::vector<TileType> tileTypes;  // indexed like tileElements

// Reads "kchtypes.txt" and "kchinfo.dat" into the tables; 0 when a file is missing.
int build_tile_info();
// Writes "kchinfo.dat" from tileTypes; 0 when the file cannot be written.
int write_tile_info();
void free_tile_types();
