// The display library's one reset: every global table, word and hook of the library back to its
// start value. Tests run it before and after each case (gh2test::ResetState).
#pragma once

void reset_display_state();
