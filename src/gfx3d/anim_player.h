// The animation player: runs the loaded script (animItems, anim_item.h) once per menu frame and
// ends it. Used by the menu run time (the map cut-out element and the script element) and the
// campaign, on the menu thread only; stop_anim_script also runs at shutdown.
//
// The script clock counts the milliseconds since the script's first frame on the platform's
// high-resolution counter. The first frame of a script restarts it and gets 1 ms, so items that
// start at 0 begin at once; every frame gets at least 1 ms. Items run in slot order (later ones
// are drawn over earlier ones); a script whose items all report 2 in a frame has ended.
#pragma once

#include <cstdint>

// One frame of the running script; true when the script ended in this frame (it has then been
// stopped, and the caller goes on its own way: a follow-up menu, the campaign's next turn). False
// while it runs and when no script runs. A 3D pass that the items opened is closed before it
// returns.
bool run_anim_script();

// Ends the running script: resets its items (their sounds stop, their map marks go to the
// campaign), resumes the music unless the player switched it off and closes the shared videos.
void stop_anim_script();

// The script clock back to "not started" (tests).
void reset_anim_player();

// The script's milliseconds so far (0 before its first frame).
int64_t anim_script_time();
