// The magnet points of the objects in the map view's last picture, in view pixels: the renderer
// empties the list at every paint and, while magnet snapping is on, adds the points of each object
// it draws; free objects snap to them. The list holds at most 1000 points; further ones are dropped.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

struct ObjectType;

constexpr int kVisibleMagnetSlots = 1000;

extern int16_t visibleMagnetX[kVisibleMagnetSlots];
extern int16_t visibleMagnetY[kVisibleMagnetSlots];
extern int32_t visibleMagnetCount;

void clear_visible_magnets();
// Adds the used magnet points of `type` for an object drawn at (x, y) with `sprite`: each point
// lands at the drawing position + the point - the sprite's hot spot. Nothing for a type without
// magnet points or a null sprite.
void add_visible_magnets(const ObjectType& type, int32_t x, int32_t y, const RleSprite* sprite);
