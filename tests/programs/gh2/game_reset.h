// Every library the game's wiring joins, and the platform below them, back to their start: the
// tests that start the game in process reset between runs with it.
#pragma once

#include "base/reset.h"
#include "battle/control/reset.h"
#include "battle/troops/reset.h"
#include "core/reset.h"
#include "data/reset.h"
#include "display/reset.h"
#include "gfx3d/reset.h"
#include "platform/d3d/reset.h"
#include "platform/ddraw/reset.h"
#include "platform/gdi/reset.h"
#include "platform/sound/reset.h"
#include "platform/window/close_signals.h"
#include "platform/window/reset.h"
#include "render/primitives/reset.h"
#include "ui/menu/reset.h"
#include "view/reset.h"

inline void reset_game() {
  reset_menu_state();
  reset_core_state();
  reset_display_state();
  reset_view_state();
  reset_gfx3d_state();
  reset_control_state();
  reset_troops_state();
  reset_data_state();
  reset_primitives_state();
  reset_base_state();
  plat::reset_d3d_state();
  plat::reset_gdi_state();
  plat::reset_ddraw_state();
  plat::reset_window_state();
  plat::reset_sound_state();
  plat::reset_close_signals();
}
