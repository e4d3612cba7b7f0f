// The graphics archives the editor draws from: "art_grf" (tiles, objects, effects) from artFolder
// and "grf" (unit figures) from graphicsFolder, each a `.key` index of 8-byte entries (int32 offset
// into the `.dat`, int32 length of the sprite) and a `.dat` whose graphic entries start with a
// 10-byte head ("G" first) followed by the run-length sprite. Both files are mapped read-only and never written.
//
// Archive numbers come from files, so a graphic is looked up checked: it has a sprite only when
// its key entry lies whole in the key, head and sprite lie in the data, the head starts with "G" and
// the sprite with every appended sprite fits inside the entry.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

namespace plat {
struct MappedFile;
}

struct GameArchive {
  plat::MappedFile* keyFile = nullptr;
  plat::MappedFile* dataFile = nullptr;
  const uint8_t* key = nullptr;
  const uint8_t* data = nullptr;
  uint64_t keySize = 0;
  uint64_t dataSize = 0;

  bool mapped() const { return data != nullptr; }
};

constexpr int kArchiveEntryHeadBytes = 10;

extern GameArchive artArchive;  // "art_grf"
extern GameArchive grfArchive;  // "grf"; unmapped when noGraphicsArchive is 1

// Maps "art_grf", then (unless noGraphicsArchive) "grf". 0 when "art_grf" cannot be mapped or
// "grf" fails other than for lack of memory; lack of memory on "grf" shows its message, sets
// noGraphicsArchive and goes on without it.
int map_game_archives();
// Closes both archives (views first, then the files).
void unmap_game_archives();

// The sprite of graphic `number` in a mapped archive, or null (see above).
const RleSprite* archive_sprite(const GameArchive& archive, int64_t number);

// The sprite that a graphics block (a key of 8-byte entries with file positions, the block
// itself starting at file position `blockPosition`) holds for graphic `number`, checked the same
// way against the block's `size` bytes; null when it is not whole.
const RleSprite* block_sprite(const uint8_t* block, uint64_t size, int64_t blockPosition, int64_t number);
