// The tiles of the "patch" archive as the editor keeps them: one `TileElement` per tile piece, the
// pieces of a multi-cell tile following its first piece, the tile names, the lookup by library
// number and the tile-set rows. Filled by map_patch_library at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/blit/rle_sprite.h"

constexpr int kTileElementSlots = 25000;
constexpr int kTileLibNumbers = 25000;
constexpr int kMaxTileFrames = 15;
constexpr int kTileSetRows = 200;
constexpr int kTileSetSlots = 64;      // entries 0..63 of a row: the element of each slot
constexpr int kTileSetMembersAt = 64;  // entries 64..93: members added by the tile views
constexpr int kTileSetMemberLimit = 29;
constexpr int kTileSetCountAt = 94;
constexpr int kTileSetRowSize = 95;

constexpr uint8_t kFirstPiece = 0x1;    // pieceFlags: first piece of a multi-cell tile
constexpr uint8_t kFurtherPiece = 0x2;  // pieceFlags: a further piece

struct TileElement {
  uint8_t frameCount;   // 1..15
  uint8_t setSlot;      // slot in its tile set, 0 none
  uint8_t pieceNumber;  // 0 single or first piece; 1, 2, ... further pieces
  uint8_t pieceFlags;
  const RleSprite* frames[kMaxTileFrames];  // null: no sprite
  int16_t libNumber;                        // negated on further pieces
  int16_t tileSet;                          // 0 none
  int32_t extra;
};

extern std::vector<TileElement> tileElements;  // kTileElementSlots once loaded
extern int32_t tileElementCount;
extern std::vector<std::array<char, 32>> tileNames;
extern int32_t tileByLibNumber[kTileLibNumbers];  // element of the first piece, -1 not loaded
extern int16_t tileSets[kTileSetRows][kTileSetRowSize];
// View 0 of the tile palette: every element with its own library number, in load order.
extern std::vector<int32_t> tileViewAll;

// Reads "patch.key"/"patch.dat" from artFolder into the tables; the frames point into "art_grf".
// Missing files leave the tables empty; entries that fail their checks are skipped. 1.
int map_patch_library();
// Frees the tables; the lookup back to -1.
void free_tile_elements();
