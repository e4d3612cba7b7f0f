// draw_frame_end alone: the view's frame tests put a recording form of it in its place.
#include "view/frame_end.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "display/frame_present.h"
#include "render/primitives/render_target.h"
#include "view/battle_frame.h"
#include "view/frame_end_calls.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/late_pass_calls.h"

namespace {

// Tests the flag afresh at each call and does not clear it, so a request that arrives during the
// frame can still be met by the second call.
void cursor_if_moved() {
  if (plat::flags_test(uiFlags, UF_CURSOR_REDRAW)) call_cursor(0);
}

}  // namespace

void draw_frame_end() {
  call_close_3d_pass();
  cursor_if_moved();
  draw_top_list_shadows();
  draw_top_list_figures();
  draw_covered_figures();
  draw_move_preview();
  draw_weather_and_light();
  // draw_weather_and_light returns with the 3D pass open, so it is closed before the icons.
  call_close_3d_pass();
  draw_goal_icons();
  call_message_ticker();
  call_close_3d_pass();
  cursor_if_moved();

  // The debug step needs the pitch of the memory it follows; only the system-memory path replaces
  // this value.
  int32_t pitch = renderTarget.pitch;
  if (plat::flags_test(renderOptions, RO_FRAME_BUFFER)) {
    pitch = draw_memory_frame();
  } else {
    call_order_preview(frameScrollX, frameScrollY);
    draw_interface();
  }
  draw_debug_step(pitch);
}
