// The sound library back at its start values: streams, voices and the device closed, the handler
// thread stopped, the preferences cleared. The mixer back end and the observer stay.
#pragma once

namespace plat {

void reset_sound_state();

}  // namespace plat
