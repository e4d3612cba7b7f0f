// Whether a map object is drawn, tested over every cell its sprite covers (check_object_visibility,
// called by the map-object passes):
//  - fogOfWar FOG_ALL_OBJECTS: 1 at once, no cell read;
//  - the sprite's box in map pixels gives the cells row0..row1, col0..col1 (rows from 8 above the
//    box's top cell to 6 above its bottom cell, columns less 7; see the source);
//  - flags 0, the plain test: 1 when any of those cells on the map is seen, else 0;
//  - any other flags, the counting test: the seen cells of the box widened by 1 row above, 2 rows
//    below and 2 columns either side are counted. A large object (100 pixels or more in width or
//    height, unless flags bit 2 is set) queues every ground figure standing on a counted cell behind
//    it (below row0 + 2, up to row1, right of the first third of the columns, left of col1, in a row
//    before the object's) as a covered-figure record, for an outline drawn over the object; figures
//    that fly or hover (0x0c) are left out, and records beyond the queue's capacity are dropped.
//    The count is returned unless flags bit 1 asks for the light mask, the count is neither 0, 1 nor
//    the whole box (col1 - col0) x (row1 - row0), and the ambient brightness is above 127: then the
//    mask of graphic flags / 8 is added to the light map on a cell of terrain 23 or 19 or of an
//    intact, closed, non-gate building whose first open part names an object graphic, and 1 is
//    returned.
// A null sprite is never drawn: 0.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// Flags of the counting test.
constexpr int32_t OV_COUNT = 0x1;
constexpr int32_t OV_LIGHT_MASK = 0x2;
constexpr int32_t OV_NO_COVERED = 0x4;
constexpr int32_t kOvGraphicShift = 3;  // the object's graphic id above the flags

int32_t check_object_visibility(int32_t cell, int32_t mapX, int32_t mapY, int32_t row, const RleSprite* sprite,
                                const uint8_t* viewMap, int32_t flags);
