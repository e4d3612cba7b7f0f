// The picture of an object in the object palette and the magnet point editor: the object's sprite
// and, for a type with a terrain footprint and several parts, the first-phase parts around it, in a
// picture just big enough for all of them (each side raised to the next multiple of 4, a multiple
// of 4 gaining 4). The object's hot spot lies at (-left, -top) of the box, so a part at offset
// (dx, dy) is drawn with its hot spot at (-left + dx, -top + dy). The parts are drawn only when the
// type's class has a draw layer. A box wider or higher than 2000 pixels (or negative) gives a black
// 5 x 5 picture; so does a graphic without sprite.
#pragma once

#include <cstdint>
#include <optional>

#include "editor/palette_strip.h"

constexpr int32_t kLargestObjectPicture = 2000;

// Object graphic `graphic` into `picture`. With `animate`, a graphic of several frames shows the
// frame that objectFrameCounters holds for its library number after advancing it and sets
// objectAnimating; without, frame 0. `backdrop` (a colour value with red in the low byte) fills the
// picture instead of black.
void compose_object_picture(PalettePicture& picture, int32_t graphic, bool animate,
                            std::optional<uint32_t> backdrop = std::nullopt);
// The first frame alone in a black picture of its own size (raised as above), drawn with its
// top-left corner at (0, 0): the adjacent-objects window's picture.
void compose_plain_object_picture(PalettePicture& picture, int32_t graphic);
// A colour value with red in the low byte as a 5-5-5 pixel.
uint16_t backdrop_pixel(uint32_t colour);
