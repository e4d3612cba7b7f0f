// The editor library's one reset: the document as at start-up, the cell marks, the view grid, the
// folders, the options, the game data tables, the hooks, the copy buffer, the fill types, the frame state and
// the dialog preview, the visibility limit, the minimap, the undo store, the tools' selection rectangle and the
// transition chain, the overview, the palettes and the picture memory limit back to their start values. Tests run it
// before and after each case (gh2test::ResetState).
#pragma once

void reset_editor_state();
