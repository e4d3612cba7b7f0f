// Pictures of the menu archive for the menu drawing: by the archive offset a menu record keeps, or
// by entry number, each checked against the archive before it is drawn.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// The picture whose payload starts at that offset of the menu archive's data; null for an offset
// outside it (0, -1, -2 and the like) or a picture that reaches past the data.
const RleSprite* menu_picture(int32_t offset);
// Entry `n` of the menu archive as a picture ("GRAPHIC  "), or null.
const RleSprite* menu_entry(int32_t n);
// The same whatever the entry's tag.
const RleSprite* menu_entry_any(int32_t n);

// Draws the picture through the default row of the sprite draw table at its own header offset plus
// (x, y); `centred` takes half its width and height off first. Null draws nothing.
void draw_menu_picture(const RleSprite* picture, int32_t x, int32_t y, bool centred = false);
