/*
 * Finds menu pictures in the archive behind menuLib, by byte offset or by entry number, and draws
 * them through the shared sprite globals.
 */
#include "ui/menu/menu_pictures.h"

#include "data/ghlib.h"
#include "data/lib_sprite.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/render_target.h"

const RleSprite* menu_picture(int32_t offset) {
  if (!menuLib || !menuLib->dataView || offset <= 0 || offset >= menuLib->dataSize) return nullptr;
  // The bytes left after the offset are passed as the room for the picture, so one that runs past
  // the data is refused.
  return checked_lib_sprite(menuLib, -1, menuLib->dataView + offset, menuLib->dataSize - offset);
}

const RleSprite* menu_entry(int32_t n) { return lib_sprite(menuLib, n); }

const RleSprite* menu_entry_any(int32_t n) { return lib_sprite(menuLib, n, nullptr); }

void draw_menu_picture(const RleSprite* picture, int32_t x, int32_t y, bool centred) {
  if (!picture || !renderTarget.renderPixels) return;
  if (centred) {
    x -= sprite_width(*picture) / 2;
    y -= sprite_height(*picture) / 2;
  }
  spriteX = x + sprite_hot_x(*picture);
  spriteY = y + sprite_hot_y(*picture);
  spritePtr = picture;
  sprite_drawer(SDT_ROW_DEFAULT, *picture)(spriteX, spriteY, picture, spriteParam);
}
