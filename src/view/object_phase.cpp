/*
 * Picks the sprite of an object graphic row: object_phase gives the frame number, and slot_sprite
 * turns -1 or a number past the row's slots into null.
 */
#include "view/object_phase.h"

#include "view/level_inputs.h"
#include "view/pass_sprites.h"

namespace {

const RleSprite* slot_sprite(const LevelObject& row, int32_t frame) {
  return frame >= 0 && frame < kLevelObjectFrames ? row.frames[frame].get<const RleSprite>() : nullptr;
}

}  // namespace

const RleSprite* object_phase_sprite(int32_t graphic, const MapObject* o, int32_t step, bool everyBuilding) {
  const LevelObject* row = obj_row(graphic);
  return row != nullptr ? slot_sprite(*row, object_phase(*row, o, step, everyBuilding)) : nullptr;
}
