// SIGINT and SIGTERM end the program from whatever screen it shows. A signal first cancels the
// message boxes (platform/sys/dialog.h), so that no box keeps its thread waiting for a click, and
// then posts WM_QUIT to the main window's thread, which ends its message loop; the program shuts
// down after its loop as after its window's close button. (WM_CLOSE would not do: a screen's window
// procedure may take it as "back to the previous screen".) A signal that comes before the main
// window exists is posted once there is one, and one that comes after the main window is gone is
// dropped. The handler only wakes a watcher thread, which does the rest.
#pragma once

namespace plat {

// Installs the two handlers and starts the watcher, once; later calls do nothing. Call it before
// SDL starts, which then leaves handlers that are already installed alone.
void close_on_signals();

// The close requests the signals made so far.
int close_signal_count();

// Forgets a close request not yet posted and lets boxes show again (tests).
void reset_close_signals();

}  // namespace plat
