/*
 * Chooses which frame sprite of a map object's graphic to show, from the object's first parameter,
 * its class and the animation step.
 */
#include "render/view/object_phase.h"

#include "render/view/level_inputs.h"
#include "render/view/pass_sprites.h"

namespace {

constexpr uint8_t kFrameByP1 = 0x80;  // obj row flags

const RleSprite* slot_sprite(const ObjRow& row, int32_t frame) {
  // A row's frame count is a byte and can exceed the 15 stored sprites, so the slot is checked
  // here.
  return frame >= 0 && frame < kObjFrames ? row.frames[frame].get<const RleSprite>() : nullptr;
}

}  // namespace

const RleSprite* object_phase_sprite(int32_t graphic, const MapObject* o, int32_t step, bool everyBuilding) {
  const ObjRow* row = obj_row(graphic);
  if (row == nullptr) return nullptr;
  const int32_t count = row->phasen;
  if (count < 2) return slot_sprite(*row, 0);
  if (o == nullptr) return nullptr;
  const int32_t p1 = o->params[0];
  if (everyBuilding ? is_building_object(o) : is_gate_object(o)) return slot_sprite(*row, p1);
  if ((row->flags & kFrameByP1) != 0) return slot_sprite(*row, p1 % count);
  // With parameter 3, step 4 and 5 frames this shows frame 2; the unsigned sum keeps the remainder
  // from going negative.
  return slot_sprite(*row, static_cast<int32_t>((static_cast<uint32_t>(p1) + static_cast<uint32_t>(step)) % count));
}
