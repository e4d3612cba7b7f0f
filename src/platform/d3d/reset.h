// The 3D layer back at its start values: material handles and z-buffer attachments forgotten.
#pragma once

namespace plat {

void reset_d3d_state();

}  // namespace plat
