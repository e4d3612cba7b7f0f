/*
 * Gives the troops library checked views of the level's graphic tables. A lookup tests the table
 * pointer and the index first and reports failure before it writes to the caller's outputs.
 * Helpers find a level object, a tile element or the end of the destructible rows, and the public
 * functions copy fields out of what they find. Nothing is cached, so the answers follow what the
 * tables hold at the moment; the one write is a tile element's animation link.
 */
#include "data/level_object_views.h"

#include <cstring>

#include "data/level_tables.h"
#include "data/map_graphics.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kDefinitionStates = 6;
constexpr int kStatePartBytes = 24;  // four parts of (graphic, x, y) int16
constexpr int kFootprintCounts = 144;
constexpr int kFootprintOffsets = 150;
constexpr int kFootprintEntryBytes = 4;
constexpr int kGraphicIndexBits = 0x7fff;
constexpr uint8_t kFramesFollowObject = 0x80;

const LevelObject* level_object(int index) {
  return levelObjects && index >= 0 && index < levelObjectCount ? &levelObjects[index] : nullptr;
}

// A cell's map graphic word names its tile element in its low 15 bits.
TileElement* graphic_element(int graphic) { return graphic >= 0 ? tile_element(graphic & kGraphicIndexBits) : nullptr; }

// The rows before the closing row of negative id.
int destructible_rows() {
  // The scan relies on the closing row: its negative id is what ends the loop, so a table without
  // one would be read past its end.
  int n = 0;
  while (destructibleObjects && destructibleObjects[n].objId >= 0) ++n;
  return n;
}

}  // namespace

int level_object_count() { return levelObjects ? levelObjectCount : 0; }

bool level_object_view(int index, LevelObjectView* out) {
  const LevelObject* o = level_object(index);
  if (!o) return false;
  *out = {o->frameCount, o->objId.get(), o->destructibleRow.get()};
  return true;
}

bool destructible_view(int row, DestructibleView* out) {
  if (row < 0 || row >= destructible_rows()) return false;
  uint8_t bytes[sizeof(DestructibleObject)];
  // The row is copied to raw bytes because the two parameters and the seven terrain values are
  // read by byte position.
  std::memcpy(bytes, &destructibleObjects[row], sizeof bytes);
  out->remainsId = destructibleObjects[row].remainsId.get();
  out->param1 = bytes[6];
  out->param2 = bytes[5];
  for (int i = 0; i < 7; ++i) out->terrain[i] = static_cast<int8_t>(bytes[10 + i]);
  return true;
}

bool structure_state_view(int definition, int state, StructureStateView* out) {
  if (!levelObjectDefinitions || definition < 0 || definition >= levelObjectDefinitionCount || state < 0 ||
      state >= kDefinitionStates) {
    return false;
  }
  const uint8_t* d = levelObjectDefinitions + static_cast<size_t>(definition) * kObjectDefinitionBytes;
  out->picture = read_le16(d + state * kStatePartBytes) & 0xfff;
  const int count = d[kFootprintCounts + state];
  const int offset = static_cast<int16_t>(read_le16(d + kFootprintOffsets + 2 * state));
  // An entry takes 4 bytes, so offset 100 with count 5 needs a blob of at least 120 bytes; a
  // negative stored offset fails as well.
  const bool inside = objectBlob && offset >= 0 && offset + count * kFootprintEntryBytes <= objectBlobSize;
  out->footprintCount = inside ? count : 0;
  out->footprint = inside && count > 0 ? objectBlob + offset : nullptr;
  return true;
}

int level_object_of_id(int objId) {
  for (int i = 0; levelObjects && i < levelObjectCount; ++i) {
    if (levelObjects[i].objId == objId) return i;
  }
  return -1;
}

bool tile_animation(int graphic, int* frames, int* link) {
  const TileElement* e = graphic_element(graphic);
  if (!e) return false;
  *frames = e->frameCount;
  *link = static_cast<int16_t>(e->startPhase.get());
  return true;
}

void set_tile_animation_link(int graphic, int link) {
  if (TileElement* e = graphic_element(graphic)) e->startPhase = static_cast<uint16_t>(link);
}

bool object_animation_frames(int graphic, int* frames) {
  const LevelObject* o = level_object(graphic);
  if (!o || !(o->startPhase & kFramesFollowObject)) return false;
  *frames = o->frameCount;
  return true;
}
