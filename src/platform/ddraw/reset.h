// The surface layer back at its start values: every surface and palette released, the mode and the
// cooperative level forgotten.
#pragma once

namespace plat {

void reset_ddraw_state();

}  // namespace plat
