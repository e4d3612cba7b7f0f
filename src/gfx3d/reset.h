// The 3D engine library's one reset: every global table and word of the library back to its start
// value. Tests run it before and after each case (gh2test::ResetState).
#pragma once

void reset_gfx3d_state();
