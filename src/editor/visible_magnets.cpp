/*
 * Keeps the snap points in fixed arrays where visibleMagnetCount alone decides which leading
 * entries count, so clearing the list leaves old coordinates behind it.
 */
#include "editor/visible_magnets.h"

#include "editor/object_types.h"

int16_t visibleMagnetX[kVisibleMagnetSlots];
int16_t visibleMagnetY[kVisibleMagnetSlots];
int32_t visibleMagnetCount = 0;

void clear_visible_magnets() { visibleMagnetCount = 0; }

void add_visible_magnets(const ObjectType& type, int32_t x, int32_t y, const RleSprite* sprite) {
  if (type.hasMagnetPoints == 0 || sprite == nullptr) return;
  for (int j = 0; j < 8 && visibleMagnetCount < kVisibleMagnetSlots; ++j) {
    // An unused slot is skipped, not taken as the end, so points after it are still added.
    if (type.magnetX[j] == kNoMagnetPoint) continue;
    visibleMagnetX[visibleMagnetCount] = static_cast<int16_t>(x + type.magnetX[j] - sprite_hot_x(*sprite));
    visibleMagnetY[visibleMagnetCount] = static_cast<int16_t>(y + type.magnetY[j] - sprite_hot_y(*sprite));
    ++visibleMagnetCount;
  }
}
