/*
 * Prepares a battle's per-cell work maps and interface pictures on levelHeap and asks the display
 * side, through dataHooks, for surfaces and textures. The globals hold bare pointers into that
 * heap, and workMapCells remembers the cell count the maps were made for. effectSprites owns
 * nothing: it repeats the first pointers of interfacePictures.
 */
#include "data/battle_pictures.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/shared_flags.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/lib_sprite.h"

uint8_t* interfacePictures[kInterfacePictures];
const RleSprite* effectSprites[kEffectSprites];
uint8_t* cellWorkMap = nullptr;
uint8_t* extraViewMaps[2];

namespace {

constexpr int32_t kMaxPictureBytes = 1048576;

void* fresh(void* old, size_t bytes) {
  // The old block goes first, so no contents carry over; a size of 0 still asks for one byte.
  if (old) plat::heap_free(levelHeap, old);
  return plat::heap_alloc(levelHeap, bytes ? bytes : 1, true);
}

// Pictures first..first+count-1 from consecutive entries.
void take_pictures(int first, int entry, int count) {
  for (int k = 0; k < count; ++k) interfacePictures[first + k] = read_grf_picture(entry + k);
}

}  // namespace

void alloc_cell_work_maps() {
  if (!levelHeap || workMapCells == mapCellCount) return;
  const size_t cells = static_cast<size_t>(mapCellCount);
  pathDistanceMap = static_cast<uint16_t*>(fresh(pathDistanceMap, cells * 2));
  // Every distance starts at 65535, while the other maps start zeroed.
  if (pathDistanceMap) std::memset(pathDistanceMap, 0xff, cells * 2);
  pathBackDirs = static_cast<uint8_t*>(fresh(pathBackDirs, cells));
  pathVisitMap = static_cast<uint8_t*>(fresh(pathVisitMap, cells * 2));
  pathMarks = static_cast<uint8_t*>(fresh(pathMarks, cells));
  cellWorkMap = static_cast<uint8_t*>(fresh(cellWorkMap, cells));
  visibilityMaps[0] = static_cast<uint8_t*>(fresh(visibilityMaps[0], cells));
  visibilityMaps[1] = static_cast<uint8_t*>(fresh(visibilityMaps[1], cells));
  extraViewMaps[0] = static_cast<uint8_t*>(fresh(extraViewMaps[0], cells));
  extraViewMaps[1] = static_cast<uint8_t*>(fresh(extraViewMaps[1], cells));
  workMapCells = mapCellCount;
}

int create_map_surfaces() { return dataHooks.createMapSurfaces(); }

uint8_t* read_grf_picture(int entry) {
  KeyEntry key{};
  GHLibClass* lib = grfmap;
  if (!lib || !levelHeap || entry <= 0 || entry >= lib->entry_count() || !lib->lookup_key(entry, &key)) return nullptr;
  if (key.offset <= 0 || key.length <= 8 || key.length >= kMaxPictureBytes ||
      static_cast<int64_t>(key.offset) + key.length >= lib->dataSize) {
    return nullptr;
  }
  char head[kLibHeadSize];
  // With the archive mapped the head is copied from memory, otherwise it is read from the file; a
  // short read gives no picture.
  if (lib->dataView) {
    std::memcpy(head, lib->dataView + key.offset, sizeof head);
  } else if (lib->read_data(static_cast<uint64_t>(key.offset), head, sizeof head) != kLibHeadSize) {
    return nullptr;
  }
  // The tag is compared without regard to case, including its two trailing spaces.
  if (strncasecmp(head, "GRAPHIC  ", 9) != 0) return nullptr;
  // The payload follows the head; an entry whose payload reaches past the data file gives none.
  if (static_cast<int64_t>(key.offset) + kLibHeadSize + key.length > lib->dataSize) return nullptr;
  // The copy holds the payload without the head, so it is freed by its own address, unlike a block
  // from read_entry.
  auto* copy = static_cast<uint8_t*>(plat::heap_alloc(levelHeap, static_cast<size_t>(key.length)));
  if (!copy) return nullptr;
  const uint64_t at = static_cast<uint64_t>(key.offset) + kLibHeadSize;
  if (lib->dataView) {
    std::memcpy(copy, lib->dataView + at, static_cast<size_t>(key.length));
  } else if (lib->read_data(at, copy, static_cast<uint64_t>(key.length)) != key.length) {
    plat::heap_free(levelHeap, copy);
    return nullptr;
  }
  // Every picture is a sprite that the battle interface walks: one reaching past its entry gives none.
  if (!checked_lib_sprite(lib, entry, copy, key.length)) {
    plat::heap_free(levelHeap, copy);
    return nullptr;
  }
  return copy;
}

void load_battle_pictures() {
  take_pictures(0, 268, 20);
  take_pictures(20, 256, 6);
  take_pictures(26, 172, 72);
  take_pictures(98, 100, 6);
  take_pictures(104, 244, 12);
  // Each group takes 9 pictures from entries 10 apart, passing over every tenth: g 2 fills
  // 134..142 from entries 308..316.
  for (int g = 0; g < 8; ++g) take_pictures(116 + 9 * g, 288 + 10 * g, 9);
  // Group 6 above also covers 178, so this must follow the loop for entry 351 to stand.
  interfacePictures[178] = read_grf_picture(351);
  // Copied once the pictures are final; freeing through both arrays would free a block twice.
  for (int k = 0; k < kEffectSprites; ++k) effectSprites[k] = reinterpret_cast<const RleSprite*>(interfacePictures[k]);
  dataHooks.clearParticlePool();
  char line[32];
  // Shift is tested before each texture, so one already being loaded is finished first.
  for (int id = 1398; id <= 1437 && !shiftDown.load(); ++id) {
    dataHooks.preloadTexture(id);
    std::snprintf(line, sizeof line, "Textur:%d", id);
    dataHooks.showLoadProgress(line, -1);
  }
  for (int id = -2; id >= -300 && !shiftDown.load(); --id) {
    dataHooks.preloadTexture(id);
    std::snprintf(line, sizeof line, "Textur:%d", id);
    dataHooks.showLoadProgress(line, -1);
  }
  dataHooks.clearCommandBarGroups();
}

void reset_battle_pictures() {
  // Nothing is freed here. Clearing cellWorkMap and extraViewMaps matters because fresh frees any
  // old pointer that is not null, which would be wrong after its heap has gone.
  std::memset(interfacePictures, 0, sizeof interfacePictures);
  std::fill(std::begin(effectSprites), std::end(effectSprites), nullptr);
  cellWorkMap = nullptr;
  extraViewMaps[0] = extraViewMaps[1] = nullptr;
}
