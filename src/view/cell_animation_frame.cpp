// The frame of a ground tile that an effect slot animates (start_cell_animation binds a tile
// element to a slot of kind 252, which counts its frames up and down in its picture field).
#include <cstdlib>

#include "battle/troops/effect_slot.h"
#include "view/frame_passes.h"

namespace {

constexpr int32_t kSlotReach = 2;  // columns and rows between the slot's cell and a tile it drives

}  // namespace

int32_t cell_animation_frame(int32_t slot, int32_t col, int32_t row) {
  if (effect_slot_kind(slot) != kEffectAnimatedCell) return -1;
  const EffectSlot& s = effectSlots[slot];
  if (std::abs(s.x - col) > kSlotReach || std::abs(s.y - row) > kSlotReach) return -1;
  return s.picture;
}
