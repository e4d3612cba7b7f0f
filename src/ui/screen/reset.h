// The screen services' global state back to its start values, for tests: the frame pieces and
// colours, the book links, the dialogs' words and the file chooser.
#pragma once

void reset_screen_state();
