/*
 * Puts the whole battle view back to its start by calling the reset of each of its parts in turn.
 * The redraw bands are emptied here directly, by assigning a value-initialised object.
 */
#include "view/reset.h"

#include "view/cursor_block.h"
#include "view/debug_overlay_inputs.h"
#include "view/frame_end.h"
#include "view/frame_state.h"
#include "view/ground_redraw.h"
#include "view/hooks.h"
#include "view/level_inputs.h"
#include "view/order_preview.h"
#include "view/troop_tooltip.h"
#include "view/view_inputs.h"
#include "view/view_words.h"

void reset_view_state() {
  reset_frame_state();
  reset_view_inputs();
  reset_view_words();
  reset_level_inputs();
  redrawBands = {};
  reset_cursor_block();
  reset_order_preview();
  reset_view_hooks();
  reset_troop_tooltip();
  reset_debug_overlay_inputs();
  reset_frame_end();
}
