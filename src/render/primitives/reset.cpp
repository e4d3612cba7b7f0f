/*
 * Gathers the resets of the primitives' separate parts into one call, so a caller need not know
 * which of them keep state. A part that gains global state needs its reset called from here.
 */
#include "render/primitives/reset.h"

#include "render/primitives/alpha_primitives.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/fog_span.h"
#include "render/primitives/hooks.h"
#include "render/primitives/lightning_walk.h"
#include "render/primitives/lines.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"

void reset_primitives_state() {
  reset_alpha_primitives();
  reset_lines();
  reset_fog_span();
  reset_lightning_walk();
  reset_colour_level_tables();
  reset_colour_format_words();
  reset_palette_banks();
  reset_render_target();
  reset_primitives_hooks();
}
