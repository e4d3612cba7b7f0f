/*
 * Turns the raw records of a loaded battle back into a usable level by giving objects, tile
 * elements and troops fresh sprite and animation pointers. rebuild_loaded_level runs the steps:
 * objects, then tiles, each opening its own archive and closing it again, then troops, then the
 * shared pictures and tables. The records must already be in the level arrays. In both record
 * loops a saved pointer serves just as a sign that graphics existed; the definitions supply sprite
 * ids, and artLib the sprites.
 */
#include "data/load_game_rebuild.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/error_report.h"
#include "battle/troops/troop_tables.h"
#include "data/battle_pictures.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/level_load.h"
#include "data/level_tables.h"
#include "data/lib_sprite.h"
#include "data/map_graphics.h"
#include "data/save_game_format.h"
#include "data/unit_file_types.h"
#include "render/blit/recoloured_sprite_drawer.h"
#include "render/primitives/render_target.h"

namespace {

constexpr int kMaxPatchFrames = (kPatchDefinitionBytes - 12) / 4;

// A head-less definition record of an archive opened with its files; false when its key entry is
// negative, shorter than the record or reaches past the data file.
bool read_definition(GHLibClass* lib, int id, uint8_t* out, int bytes) {
  KeyEntry key{};
  if (!lib || !lib->dataFile || !lib->lookup_key(id, &key)) return false;
  // The sum is taken in 64 bits so large key values cannot wrap; an entry longer than the record
  // is accepted and its tail left unread.
  if (key.offset < 0 || key.length < bytes || static_cast<int64_t>(key.offset) + key.length > lib->dataSize) {
    return false;
  }
  return lib->read_data(static_cast<uint64_t>(key.offset), out, static_cast<uint64_t>(bytes)) == bytes;
}

const RleSprite* art_sprite(const uint8_t* definition, int frame) {
  return lib_sprite(artLib, static_cast<int>(read_le32(definition + 12 + 4 * frame)));
}

// The sprite `steps` places along the appended chain of `sprite`; null past the chain's end.
const RleSprite* chained(const RleSprite* sprite, int steps) {
  // Each offset counts from the sprite reached so far, not from the first; 0 steps gives the
  // sprite itself.
  for (int i = 0; i < steps && sprite; ++i) {
    const uint16_t offset = sprite_appended_offset(*sprite);
    sprite = offset ? as_sprite(sprite_bytes(sprite) + offset) : nullptr;
  }
  return sprite;
}

// The patch id whose definition element i shows: its own, or for a continuation element that of
// the base element it continues (the nearest element before it that is no continuation).
int base_patch(int i) {
  // If element 7 is unflagged with patch 40, and 8 and 9 are flagged, base_patch(9) walks 9, 8, 7
  // and gives 40. With no base found, the element's own id without its sign is used.
  for (int b = i; b >= 0; --b) {
    if (!(tileElements[b].flags & kContinuationFlag) && tileElements[b].patchId >= 0) return tileElements[b].patchId;
  }
  return std::abs(static_cast<int>(tileElements[i].patchId));
}

bool library_missing(GHLibClass** holder, const char* text) {
  if (*holder && (*holder)->dataFile) return false;
  close_lib(holder);
  report_error(0, ERROR_KIND_OWN, text);
  return true;
}

}  // namespace

bool rebuild_level_objects() {
  dataHooks.showLoadProgress("Reconstruct Objects", 0);
  open_lib(&objLib, "obj.dat", "obj.key", 0);
  if (library_missing(&objLib, "Reload Objects Faild")) return false;
  for (int i = 0; levelObjects && i < levelObjectCount; ++i) {
    LevelObject& o = levelObjects[i];
    // Must be read before the next line clears the slots: the old address is meaningless, but
    // non-zero shows the object had sprites.
    const bool hadSprites = o.frames[0].value() != 0;
    for (Addr32& frame : o.frames) frame.set(nullptr);
    uint8_t definition[kObjDefinitionBytes];
    if (!hadSprites || !read_definition(objLib, o.objId, definition, kObjDefinitionBytes)) continue;
    // The frame count at byte 8 comes from the archive, so it is held within the object's frame
    // slots.
    const int n = std::clamp(static_cast<int32_t>(read_le32(definition + 8)), 0, kLevelObjectFrames);
    for (int f = 0; f < n; ++f) o.frames[f].set(art_sprite(definition, f));
    const auto* first = o.frames[0].get<const RleSprite>();
    if (first && o.kind != 3 && o.kind != 4) levelObjectMasks[i].set(sprite_block_mask(first));
  }
  close_lib(&objLib);
  return true;
}

bool rebuild_tile_elements() {
  dataHooks.showLoadProgress("Reconstruct Map", 0);
  open_lib(&patchLib, "patch.dat", "patch.key", 0);
  if (library_missing(&patchLib, "Reload Map Faild")) return false;
  for (int i = 0; tileElements && i < tileElementCount; ++i) {
    TileElement& e = tileElements[i];
    const bool hadSprites = e.sprites.value() != 0;
    e.sprites.set(nullptr);
    uint8_t definition[kPatchDefinitionBytes];
    const bool continuation = e.patchId < 0;
    if (!hadSprites || !read_definition(patchLib, base_patch(i), definition, kPatchDefinitionBytes)) continue;
    const int g = std::clamp(static_cast<int32_t>(read_le32(definition + 8)), 0, kMaxPatchFrames);
    const int steps = continuation ? e.subValue : 0;
    // frameCount decides what sprites holds: up to 1 it is the sprite's own address, above that
    // the address of an array, so readers must test it first.
    if (e.frameCount <= 1) {
      e.sprites.set(g > 0 ? chained(art_sprite(definition, 0), steps) : nullptr);
      continue;
    }
    // Room for every frame the element counts, also when the definition has fewer.
    const int slots = std::max<int>(g, e.frameCount);
    auto* list = static_cast<Addr32*>(plat::heap_alloc(levelHeap, sizeof(Addr32) * slots, true));
    for (int j = 0; list && j < g; ++j) list[j].set(chained(art_sprite(definition, j), steps));
    e.sprites.set(list);
  }
  close_lib(&patchLib);
  build_transition_lookups();
  return true;
}

bool rebuild_loaded_level() {
  if (!rebuild_level_objects() || !rebuild_tile_elements()) return false;
  dataHooks.showLoadProgress("Reconstruct Units", 0);
  std::vector<uint8_t> anims(kAnimBufferBytes);
  std::vector<uint8_t> figureSlots(kFigureSlotBufferBytes);
  // Marks figures whose animations were rebound; the loop below clears the rest, among them
  // figures of troops from kRegimentSlots up, which get no rebuild.
  std::unique_ptr<bool[]> refreshed(new bool[kFigureSlots]());
  for (int t = 0; t < kRegimentSlots; ++t) {
    if (troops[t]) rebuild_troop_graphics(t, anims.data(), figureSlots.data(), refreshed.get());
  }
  for (int f = 1; f < kFigureSlots; ++f) {
    if (!refreshed[f]) clear_stale_animations(f);
  }
  std::memset(interfacePictures, 0, sizeof interfacePictures);
  dataHooks.initEffectColours();
  load_battle_pictures();
  build_formation_table();
  return true;
}
