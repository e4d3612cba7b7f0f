/*
 * Turns the patch archive's fixed-size entries into a flat element table. map_patch_library
 * empties the tables, sizes them in full and passes each valid key record to add_tile, which
 * writes a tile's pieces into consecutive slots and returns how many it used, so the next tile
 * starts right behind. The frames are pointers into artArchive, so that archive must be loaded
 * first and stay loaded while the elements are in use.
 */
#include "editor/tile_elements.h"

#include <cstring>
#include <string>

#include "editor/editor_paths.h"
#include "editor/game_archives.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/dialog.h"
#include "platform/sys/paths.h"
#include "render/blit/sprite_walk.h"

std::vector<TileElement> tileElements;
int32_t tileElementCount = 0;
std::vector<std::array<char, 32>> tileNames;
int32_t tileByLibNumber[kTileLibNumbers];
int16_t tileSets[kTileSetRows][kTileSetRowSize];
std::vector<int32_t> tileViewAll;

namespace {

constexpr size_t kPatchEntryBytes = 788;
constexpr size_t kLibNumberAt = 4, kFrameCountAt = 8, kFramesAt = 12, kSetWordAt = 416, kExtraAt = 420, kNameAt = 624;

int32_t field(const uint8_t* entry, size_t at) { return static_cast<int32_t>(read_le32(entry + at)); }

// The next sprite of a chain, or null at its end.
const RleSprite* next_piece(const RleSprite* s) {
  const uint16_t distance = sprite_appended_offset(*s);
  return distance == 0 ? nullptr : as_sprite(sprite_bytes(s) + distance);
}

// Counts the sprites after s, not s itself; the limit ends the walk even on a chain that never
// reaches its end.
int chain_length(const RleSprite* s) {
  int n = 0;
  for (s = next_piece(s); s && n < kMaxSpriteChain - 1; s = next_piece(s)) ++n;
  return n;
}

// Fills element `e` (and its further pieces) from one patch entry; the number of elements used,
// 0 when the entry is not taken.
int add_tile(const uint8_t* entry, int e, int& dropped) {
  const int32_t frames = field(entry, kFrameCountAt);
  const int32_t lib = field(entry, kLibNumberAt);
  if (frames < 1 || frames > kMaxTileFrames || lib < 0 || lib >= kTileLibNumbers) return 0;
  TileElement t{};
  t.frameCount = static_cast<uint8_t>(frames);
  t.libNumber = static_cast<int16_t>(lib);
  // Two values share this word: 0x00030005 gives slot 3 in set 5, and the top byte is cut off by
  // the cast.
  const uint32_t setWord = read_le32(entry + kSetWordAt);
  t.setSlot = static_cast<uint8_t>(setWord >> 16);
  t.tileSet = static_cast<int16_t>(setWord & 0xffff);
  t.extra = field(entry, kExtraAt);
  for (int i = 0; i < frames; ++i) t.frames[i] = archive_sprite(artArchive, field(entry, kFramesAt + 4 * i));
  if (!t.frames[0]) return 0;
  const int pieces = chain_length(t.frames[0]);
  // Tested before anything is written, so a tile that does not fit leaves no partial pieces: at e
  // = 24999 a single tile still fits, one with a further piece does not.
  if (e + 1 + pieces > kTileElementSlots) {
    ++dropped;
    return 0;
  }
  if (pieces > 0) t.pieceFlags = kFirstPiece;
  tileElements[e] = t;
  std::memcpy(tileNames[e].data(), entry + kNameAt, 32);
  tileNames[e][31] = '\0';
  for (int k = 1; k <= pieces; ++k) {
    TileElement p = t;
    p.pieceFlags = kFurtherPiece;
    p.pieceNumber = static_cast<uint8_t>(k);
    // Library number 0 has no negative form, so pieceFlags and not the sign must be used to tell a
    // further piece.
    p.libNumber = static_cast<int16_t>(-lib);
    tileElements[e + k] = p;
    tileNames[e + k] = tileNames[e];
  }
  // Each frame's chain gives its k-th sprite to piece k; a frame with a shorter chain leaves the
  // rest without sprite, a longer one is cut at the first frame's length.
  for (int i = 0; i < frames; ++i) {
    const RleSprite* s = t.frames[i] ? next_piece(t.frames[i]) : nullptr;
    for (int k = 1; k <= pieces; ++k) {
      tileElements[e + k].frames[i] = s;
      if (s) s = next_piece(s);
    }
  }
  tileViewAll.push_back(e);
  // When a library number comes twice, the lookup keeps the later element, while both stay in the
  // table and in tileViewAll.
  tileByLibNumber[lib] = e;
  // A slot of 64 or more would land in the row's member list or count, so it is not entered; the
  // element itself stays.
  if (t.tileSet > 0 && t.tileSet < kTileSetRows && t.setSlot != 0 && t.setSlot < kTileSetSlots)
    tileSets[t.tileSet][t.setSlot] = static_cast<int16_t>(e);
  return 1 + pieces;
}

}  // namespace

void free_tile_elements() {
  tileElements.clear();
  tileElements.shrink_to_fit();
  tileNames.clear();
  tileNames.shrink_to_fit();
  tileElementCount = 0;
  // -1 and not 0, because 0 is a valid element.
  for (int32_t& v : tileByLibNumber) v = -1;
  std::memset(tileSets, 0, sizeof tileSets);
  tileViewAll.clear();
}

int map_patch_library() {
  free_tile_elements();
  tileElements.assign(kTileElementSlots, TileElement{});
  tileNames.assign(kTileElementSlots, {});
  std::vector<uint8_t> key, data;
  if (!plat::read_file(artFolder + "patch.key", key) || !plat::read_file(artFolder + "patch.dat", data)) return 1;
  int e = 0, dropped = 0;
  for (size_t k = 0; k + 8 <= key.size(); k += 8) {
    // Held in 64 bits so that adding the entry size to a large offset cannot overflow before the
    // comparison with the data size.
    const int64_t offset = static_cast<int32_t>(read_le32(&key[k]));
    const int64_t length = static_cast<int32_t>(read_le32(&key[k + 4]));
    if (offset < 0 || length != static_cast<int64_t>(kPatchEntryBytes) ||
        static_cast<uint64_t>(offset) + kPatchEntryBytes > data.size())
      continue;
    e += add_tile(&data[static_cast<size_t>(offset)], e, dropped);
  }
  tileElementCount = e;
  if (dropped > 0)
    plat::OutputDebugString("patch: " + std::to_string(dropped) + " tiles beyond the element table dropped\n");
  return 1;
}
