// The battle view's state back to its start: frame lists and words, redraw bands, map graphics and
// the stand-in inputs.
#pragma once

void reset_view_state();
