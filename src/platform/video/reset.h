// The video layer back at its start values: videos silent. Open videos stay open.
#pragma once

namespace plat {

void reset_video_state();

}  // namespace plat
