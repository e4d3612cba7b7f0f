// The game's own file chooser, a procedure of run_modal_dialog: it lists the files of the current
// folder that match the request's pattern (with `selection` set also the folders and drives, which
// can be entered) and lets the player pick one or, with `mode` set, type a name. The text argument
// is a FileChooserRequest (data/hooks.h): `title` is the confirming button's label, `filter` the
// pattern, `path` the result. The folder that was current when it opened is current again after it.
#pragma once

#include <cstdint>

// dialogResult 1 with `path` the chosen full path; 0 with `path` empty when cancelled, when no
// memory for the list was to be had, or when the chosen path does not fit `path`.
void file_chooser_proc(int type, int reserved, int32_t event, void* text);

// The chooser's list and words back to their start values.
void reset_file_chooser();
