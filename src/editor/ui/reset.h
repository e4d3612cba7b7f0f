// The editor windows' one reset: the frame state, its view and the window hooks back to their start
// values. Tests run it before and after each case (gh2test::ResetState).
#pragma once

void reset_editor_ui_state();
