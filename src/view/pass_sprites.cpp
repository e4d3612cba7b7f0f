/*
 * Resolves what a draw pass names by number into objects and sprites, giving null for anything out
 * of range. object_phase holds the frame rule and may return a number that fits no slot;
 * object_frame passes it through obj_frame, which does the bounding, before draw_pass_sprite draws
 * the result.
 */
#include "view/pass_sprites.h"

#include <algorithm>

#include "base/shared_flags.h"
#include "battle/troops/map_tables.h"
#include "data/ghlib.h"
#include "data/lib_sprite.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/pixel_format.h"
#include "view/level_inputs.h"

namespace {

constexpr uint8_t kBuildingType = 25;
constexpr uint8_t kGateFlag = 0x1;

}  // namespace

MapObject* pass_object(int32_t index) {
  // Index 0 stands for no object, so the first table entry is never returned.
  return mapObjects != nullptr && index > 0 && index < std::max(mapObjectCount, mapObjectCapacity) ? &mapObjects[index]
                                                                                                   : nullptr;
}

bool is_building_object(const MapObject* o) { return o != nullptr && o->type == kBuildingType; }

bool is_gate_object(const MapObject* o) {
  // In a building object graphicId is used as the index of its complex.
  const Complex* k = is_building_object(o) ? complex_at(o->graphicId) : nullptr;
  return k != nullptr && (k->complexFlags & kGateFlag) != 0;
}

const RleSprite* obj_frame(int32_t graphic, int32_t frame) {
  const LevelObject* row = obj_row(graphic);
  // Frame 0 is exempt from the count test, so a row with a frame count of 0 can still show its
  // first sprite.
  if (row == nullptr || frame < 0 || frame >= kLevelObjectFrames || (frame > 0 && frame >= row->frameCount))
    return nullptr;
  return row->frames[frame].get<const RleSprite>();
}

int32_t object_phase(const LevelObject& row, const MapObject* o, int32_t step, bool everyBuilding) {
  const int32_t count = row.frameCount;
  // Tested before the object, so a row with a single frame shows it even when the object is
  // missing.
  if (count < 2) return 0;
  if (o == nullptr) return -1;
  const int32_t p1 = o->params[0];
  if (everyBuilding ? is_building_object(o) : is_gate_object(o)) return p1;
  if ((row.startPhase & kFrameFromParameter) != 0) return p1 % count;
  // The unsigned sum wraps instead of overflowing. With p1 5, step 9 and 4 frames the result is 14
  // % 4 = 2.
  return static_cast<int32_t>((static_cast<uint32_t>(p1) + static_cast<uint32_t>(step)) % count);
}

// Unlike the main pass, a missing object shows the first frame and a gate's frame stays within the
// row's count.
const RleSprite* object_frame(int32_t graphic, const MapObject* o, int32_t step, bool anyBuildingPart) {
  const LevelObject* row = obj_row(graphic);
  if (row == nullptr) return nullptr;
  return obj_frame(graphic, o != nullptr ? object_phase(*row, o, step, anyBuildingPart) : 0);
}

const RleSprite* art_sprite(int32_t member) { return lib_sprite(artLib, member); }

void draw_pass_sprite(int row, const RleSprite* sprite, int32_t x, int32_t y, uint32_t param, bool secondHalf) {
  if (sprite == nullptr) return;
  const bool half = secondHalf && plat::flags_test(runFlags, RF_VIEW_OPTION);
  // The flag has to cover both the choice of drawer and its call, and is cleared afterwards so
  // that later draws use the first half again.
  if (half) renderFlags.fetch_or(RF_SECOND_HALF);
  sprite_drawer(row, *sprite)(x, y, sprite, param);
  if (half) renderFlags.fetch_and(~RF_SECOND_HALF);
}
