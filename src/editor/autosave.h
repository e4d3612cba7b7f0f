// The autosave: while the option "Autosave alle" (autosaveOn) is on, the main window's autosave
// timer (every autosaveMinutes, see autosave_interval_ms of the frame) writes the whole document to
// "Backup.map" in the start folder, in the same form as a normal save, whether the document changed
// or not. The document's own path and the window title stay. A failed write is reported by the map
// writer and the timer keeps running.
#pragma once

constexpr const char* kAutosaveFileName = "Backup.map";

// The autosave timer's handler: enters the start folder, shows "Autosave..." in part 0 of the
// status bar, writes the backup and shows "Bereit". Nothing while autosave is off.
void autosave_map();
