#include "render/view/reset.h"

#include "render/view/frame_state.h"
#include "render/view/ground_redraw.h"
#include "render/view/level_inputs.h"
#include "render/view/map_graphics.h"
#include "render/view/view_inputs.h"

void reset_view_state() {
  reset_frame_state();
  reset_view_inputs();
  reset_map_graphics();
  reset_level_inputs();
  redrawBands = {};
}
