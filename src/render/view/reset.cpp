/*
 * Returns the battle view to its start by running the resets of its parts one after another. The
 * redraw bands are the exception: they are cleared here by assignment. New view state needs its
 * reset added to this list.
 */
#include "render/view/reset.h"

#include "render/view/battle_art.h"
#include "render/view/cursor_block.h"
#include "render/view/debug_overlay_inputs.h"
#include "render/view/frame_end.h"
#include "render/view/frame_state.h"
#include "render/view/ground_redraw.h"
#include "render/view/hooks.h"
#include "render/view/level_inputs.h"
#include "render/view/order_preview.h"
#include "render/view/troop_tooltip.h"
#include "render/view/view_inputs.h"

void reset_view_state() {
  reset_frame_state();
  reset_view_inputs();
  reset_level_inputs();
  redrawBands = {};
  reset_cursor_block();
  reset_order_preview();
  reset_battle_art();
  reset_view_hooks();
  reset_troop_tooltip();
  reset_debug_overlay_inputs();
  reset_frame_end();
}
