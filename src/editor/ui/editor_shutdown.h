// The editor's end, run when the main window is closed: closes the tile set and magnet point
// windows (each stores its edits), writes "GrimEd.ini" into the start folder (a failed write is
// skipped silently) and frees the game data and the view buffer. 1.
#pragma once

int shutdown_editor();
