// The sound classes switched as a whole: the sample handles that play the background rows (the
// looping samples) apart from every other handle, and the restart handlers of the rows that restart
// themselves (wind, water, forest). The options dialogs and the menus' sound switches both use
// these, so a mute bit means the same to both.
#pragma once

// Stops (pauses) or resumes the handles of the background rows (`loops` set) or all other
// allocated handles (`loops` clear).
void pause_sample_handles(bool loops, bool stop);
// Registers the end-of-sample restart handler again on each self-restarting row that holds a
// handle (`on`), or removes it so the row ends with its sample.
void set_background_restarts(bool on);
