#pragma once
// Left-button transitions the menu poll took from the live button state before the window procedure
// reported them. The procedure reports each of them later, and that report is the same transition
// again, to be passed over. Kept apart from the poll so that a test may stand in for the poll and
// still link the reset.

#include <cstdint>

// Notes a transition taken from the live state; the last two are kept (a press and its release).
void remember_live_click(int8_t state);
// True when `state` is the report of the oldest transition taken live (it is then forgotten); a
// report that is not the one expected means the procedure does not report these: all are dropped.
bool click_reported_again(int8_t state);
// Forgets the transitions read from the live state that the window procedure has not reported yet.
void reset_menu_input();
