// The updater library's one reset: the status window closed, drawn only where windows show, and
// its log empty. Tests run it around each case.
#pragma once

void reset_updater_state();
