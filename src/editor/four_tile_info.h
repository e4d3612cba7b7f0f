// The four-tile transition sets of "4erInfo.txt" in the start folder, one line each:
// "<first library number>;<size code>;<name>". Size code 0: 12 tiles, 3 candidates; 1: 16 tiles,
// 5 candidates; 2: 32 tiles, 5 candidates, the second table variant. Lines with another code or
// whose numbers pass the library's range are dropped.
#pragma once

#include <cstdint>
#include <vector>

struct FourTileSet {
  int16_t firstLibNumber;
  uint8_t candidateCount;  // 3 or 5
  int32_t variant;         // 0 or 1
  char name[256];
};

extern std::vector<FourTileSet> fourTileSets;
extern std::vector<int32_t> fourTileSetOfLibNumber;  // per tile library number, -1 none

// 0 when the file is missing.
int load_four_tile_info();
void free_four_tile_info();
