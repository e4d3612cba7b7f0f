// How the editor's pictures (the map view and the dialog previews) find and draw their sprites. Every
// index that comes from a document or a data file is checked here: a tile element, object graphic,
// library number, unit type or facing outside its table gives no sprite, and drawing no sprite draws
// nothing.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"
#include "render/blit/sprite_draw_table.h"

struct ObjectType;

constexpr uint32_t kFadedLevel = 8;  // row D's parameter: an opaque sprite at about half strength

// The frame of a graphic with `frameCount` frames: with mainAnimation on and two or more frames,
// animationTick mod frameCount; otherwise 0.
int32_t animation_frame(int32_t frameCount);

// Frame 0 (or the animated frame) of a tile element.
const RleSprite* tile_frame_sprite(int32_t element, bool animated);
// Frame 0 (or the animated frame) of an object graphic.
const RleSprite* object_frame_sprite(int32_t graphic, bool animated);
// While one lives (a redraw, in which neither the archives nor the object table change), each object
// graphic's frame is looked up and checked once; the sprites are the same as without it. Scopes
// may nest: the outermost one counts.
class ObjectSpriteMemo {
 public:
  ObjectSpriteMemo();
  ~ObjectSpriteMemo();
  ObjectSpriteMemo(const ObjectSpriteMemo&) = delete;
  ObjectSpriteMemo& operator=(const ObjectSpriteMemo&) = delete;
};

// Frame 0 of the object graphic of an object library number.
const RleSprite* object_lib_sprite(int32_t lib);
// The object type of a library number, null outside the loaded table.
const ObjectType* object_type_of(int32_t lib);
// The draw layer of an object type's class; -1 when the class or its layer lies outside the tables.
int32_t object_layer_of(const ObjectType& type);

// The sprite of figure `member` of a troop made from `unitType`, in the picture of its first
// animation for `facing`; null when the figure has no picture or the facing lies beyond its view's
// sprites.
const RleSprite* troop_figure_sprite(int32_t unitType, int32_t member, uint8_t facing);

// Draws through a row of the sprite draw table (SDT_ROW_DEFAULT or SDT_ROW_LEVEL, the latter with
// kFadedLevel); nothing for a null sprite.
void draw_sprite_row(int row, int32_t x, int32_t y, const RleSprite* sprite);

// The base sprite (frame 0 of tile element 0) as the map view reads it: width and hot spot taken as
// unsigned 16-bit values. Without a base sprite the cell width 42 and a hot spot of 0.
struct BaseSpriteMetrics {
  int32_t width;
  int32_t hotX;
  int32_t hotY;
};
BaseSpriteMetrics base_sprite_metrics();
