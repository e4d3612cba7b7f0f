// Tile elements from the level's tile id list, and the terrain transition lookups.

#include <algorithm>
#include <cstring>

#include "battle/troops/terrain_change.h"
#include "battle/troops/troop_tables.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/level_tables.h"
#include "data/lib_sprite.h"
#include "data/map_graphics.h"

TileElement* tileElements = nullptr;

namespace {

// The frame table starts at byte 12 with four bytes per frame, so this bound keeps every frame
// read inside the record.
constexpr int kMaxPatchFrames = (kPatchDefinitionBytes - 12) / 4;
constexpr int kSynchronousPatches[] = {1247,  1248,  1249,  1250,  3028,  3029,  3030,  10708,
                                       10709, 10710, 10711, 10712, 10713, 10714, 10715, 10717,
                                       10778, 10922, 10923, 10929, 10930, 10931, 10932};
constexpr int kBaseTiles[4] = {90, 1853, 1854, 1851};
constexpr int kFirstTransition[4] = {6240, 7008, 7080, 6984};
// Six-bit masks in the order of the transition patches. They are the 18 runs of one, two or three
// neighbouring bits on a ring of six, so 33 (bits 5 and 0) is a pair and 49 (bits 4, 5 and 0) a
// triple.
constexpr uint8_t kTransitionMaskOf[18] = {33, 12, 6, 48, 3, 24, 4, 8, 16, 32, 1, 2, 49, 35, 7, 14, 28, 56};

// Reads a head-less fixed record of an archive opened with its files; false when the key entry is
// bad, short or reaches past the data file.
bool read_definition(GHLibClass* lib, int id, uint8_t* out, int bytes) {
  KeyEntry key{};
  if (!lib || !lib->dataFile || !lib->lookup_key(id, &key)) return false;
  // The sum is formed in 64 bits, because two large 32-bit values from the key file could
  // overflow.
  if (key.offset < 0 || key.length < bytes || static_cast<int64_t>(key.offset) + key.length > lib->dataSize)
    return false;
  return lib->read_data(static_cast<uint64_t>(key.offset), out, static_cast<uint64_t>(bytes)) == bytes;
}

// Frame f names its sprite in artLib by the little-endian number at byte 12 + 4 * f, so frame 2 is
// read at byte 20.
const uint8_t* frame_sprite(const uint8_t* definition, int frame) {
  return sprite_bytes(lib_sprite(artLib, static_cast<int>(read_le32(definition + 12 + 4 * frame))));
}

// The sprite stored `steps` places after `sprite` (its appended chain); null past the chain's end.
const uint8_t* chained_sprite(const uint8_t* sprite, int steps) {
  for (int i = 0; i < steps && sprite; ++i) {
    const uint16_t offset = sprite_appended_offset(*as_sprite(sprite));
    sprite = offset ? sprite + offset : nullptr;
  }
  return sprite;
}

// One frame is stored as the sprite address itself, several as the address of a list in levelHeap.
// tile_element_frame tells the two apart by frameCount alone, so n must equal the frameCount of
// the element. The slot stays null when the list cannot be allocated.
Addr32 element_sprites(const uint8_t* const* frames, int n) {
  Addr32 slot{};
  if (n == 1) {
    slot.set(frames[0]);
    return slot;
  }
  auto* list = static_cast<Addr32*>(plat::heap_alloc(levelHeap, sizeof(Addr32) * n, true));
  if (!list) return slot;
  for (int i = 0; i < n; ++i) list[i].set(frames[i]);
  slot.set(list);
  return slot;
}

}  // namespace

TileElement* tile_element(int index) {
  return tileElements && index >= 0 && index < tileElementCount ? &tileElements[index] : nullptr;
}

const RleSprite* tile_element_frame(const TileElement& element, int frame) {
  if (frame < 0 || frame >= element.frameCount) return nullptr;
  if (element.frameCount == 1) return element.sprites.get<const RleSprite>();
  const Addr32* frames = element.sprites.get<const Addr32>();
  return frames ? frames[frame].get<const RleSprite>() : nullptr;
}

// Reads the element's frameCount, so that must be set before the call. Only listed patches with
// more than one frame start in step; the others draw a random phase from 0 to 5.
int tile_start_phase(int element, int patchId) {
  if (tileElements && element >= 0 && element < tileElementCount && tileElements[element].frameCount > 1 &&
      std::find(std::begin(kSynchronousPatches), std::end(kSynchronousPatches), patchId) !=
          std::end(kSynchronousPatches)) {
    return kPhaseSynchronous;
  }
  return dataHooks.random() % 6;
}

// Walks the id list in order. An ordinary id reads a patch definition and becomes the current
// base; an id below kEmptyId continues that base, taking the next sprite in the chain of each base
// frame. Empty entries are passed over without ending the base.
void build_tile_elements(const int16_t* ids) {
  tileElements =
      levelHeap && tileElementCount > 0
          ? static_cast<TileElement*>(plat::heap_alloc(levelHeap, sizeof(TileElement) * tileElementCount, true))
          : nullptr;
  if (!tileElements || !ids) return;
  GHLibClass* lib = open_lib(&patchLib, "patch.dat", "patch.key", 0);
  const uint8_t* baseFrames[kMaxPatchFrames] = {};
  int baseCount = 0;
  int baseIndex = -1;
  int part = 1;
  // Progress in 1/256 steps, about 100 points over the whole list. With 200 elements the step is
  // 128, so every second element adds one point. The count cannot be zero here, as tileElements
  // would be null.
  const int step = 25600 / tileElementCount;
  int counter = 0;
  for (int i = 0; i < tileElementCount && lib && lib->dataFile; ++i) {
    for (counter += step; counter >= 256; counter -= 256) loadProgress += 1;
    const int id = ids[i];
    if (id == kEmptyId) continue;
    TileElement& e = tileElements[i];
    if (id < kEmptyId) {
      // The part number is kept in the one-byte subValue, so parts after 255 are left out, as are
      // continuations without a valid base.
      if (baseIndex < 0 || part > 255) continue;
      const uint8_t* frames[kMaxPatchFrames] = {};
      for (int f = 0; f < baseCount; ++f) frames[f] = chained_sprite(baseFrames[f], part);
      e.frameCount = static_cast<uint8_t>(baseCount);
      e.subValue = static_cast<uint8_t>(part++);
      e.flags = kContinuationFlag;
      e.patchId = static_cast<int16_t>(id);
      // Taking over the base's phase keeps all parts of one patch animating together.
      e.startPhase = tileElements[baseIndex].startPhase;
      e.sprites = element_sprites(frames, baseCount);
      continue;
    }
    uint8_t definition[kPatchDefinitionBytes];
    // Cleared before the read, so that after a bad definition its continuations are skipped and do
    // not attach to an earlier patch.
    baseIndex = -1;
    if (!read_definition(lib, id, definition, kPatchDefinitionBytes)) continue;
    const int32_t n = static_cast<int32_t>(read_le32(definition + 8));
    if (n < 1 || n > std::min(kMaxPatchFrames, 255)) continue;
    for (int f = 0; f < n; ++f) baseFrames[f] = frame_sprite(definition, f);
    baseCount = n;
    baseIndex = i;
    part = 1;
    e.frameCount = static_cast<uint8_t>(n);
    e.patchId = static_cast<int16_t>(read_le32(definition + 4));
    e.subValue = definition[412];
    e.startPhase = static_cast<uint16_t>(tile_start_phase(i, e.patchId));
    e.sprites = element_sprites(baseFrames, n);
  }
  close_lib(&patchLib);
}

// Returns the first match. A result of 0 means either element 0 or not found.
int find_tile_element(int patchId) {
  for (int i = 0; tileElements && i < tileElementCount; ++i) {
    if (tileElements[i].frameCount > 0 && tileElements[i].patchId == patchId) return i;
  }
  return 0;
}

// Needs the elements from build_tile_elements. Patch kFirstTransition[f] + p is filed under its
// mask: for f = 0 and p = 3, patch 6243 goes to mask 48. Masks without a patch stay 0.
void build_transition_lookups() {
  std::memset(transitionTiles, 0, sizeof transitionTiles);
  for (int f = 0; f < 4; ++f) {
    transitionBaseTiles[f] = static_cast<uint16_t>(find_tile_element(kBaseTiles[f]));
    for (int p = 0; p < 18; ++p) {
      transitionTiles[f][kTransitionMaskOf[p]] = static_cast<uint16_t>(find_tile_element(kFirstTransition[f] + p));
    }
  }
}
