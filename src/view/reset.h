// The battle view's state back to its start: frame lists and words, redraw bands, map graphics and
// the stand-in inputs (the level's object tables and the window's troop words among them).
#pragma once

void reset_view_state();
