// The editor's start-up load of game data and its release at shutdown. load_editor_data runs the
// steps in order, reporting each step's text to `progress` before it runs (the unit library adds a
// text per unit type); a step that fails ends the load with 0, its text being the last reported:
//   "Speicher allockieren...", "Pfade holen...", "Fonts...", "nochmal Mem...", "Libs mappen...",
//   "Objekte laden...", "Objektinfo laden...", "Objektansichten laden...", "Einheiten laden...",
//   "Einheitenansichten laden...", "Kacheln laden...", "Kachelinfo laden...",
//   "Kachelansichten laden...", "Info laden...", "Rest..."
// The drawing tools, view buffers and undo buffers of steps 3 and 4 belong to the windows.
// The last step sets up drawing for 5-5-5 pixels: the colour masks, the colour level tables,
// renderFlags without RF_565, and the colour banks from "art_grf" then the first 74 of "grf".
#pragma once

#include "editor/unit_library.h"

int load_editor_data(const LoadProgress& progress);
// Copies the 5-5-5 colour banks of the mapped archives into paletteBanks; 0 when "art_grf" is too
// short to hold them.
int load_editor_colour_banks();
// Frees every table that load_editor_data filled and unmaps the archives.
void free_editor_data();
