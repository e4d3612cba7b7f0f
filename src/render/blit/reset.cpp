/*
 * Resets the sprite call words, then the sprite walk's state.
 */
#include "render/blit/reset.h"

#include "render/blit/sprite_draw_table.h"
#include "render/blit/sprite_walk.h"

void reset_blit_state() {
  reset_sprite_call_words();
  reset_sprite_walk();
}
