// The window layer back at its start values: the main window closed (when still open), every
// window and queue forgotten, the back ends' video shut down, the input snapshot, the presented
// frame and the input source's pending events cleared. The back end in use stays.
#pragma once

namespace plat {

void reset_window_state();

}  // namespace plat
