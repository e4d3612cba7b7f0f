// The editor's options: 32-bit values kept in "GrimEd.ini" (0 off, 1 on unless said otherwise),
// with their start values, and whether the editor works without the graphics archive.
#pragma once

#include <cstdint>

extern int32_t wholeBigTiles;       // select big tiles whole (1)
extern int32_t autoTransitions;     // make transitions automatically (1)
extern int32_t randomTiles;         // random tile distribution (1)
extern int32_t showTransitions;     // show transitions (1)
extern int32_t mainAnimation;       // animation in the main window (0)
extern int32_t mouseScroll;         // scroll with the mouse (1)
extern int32_t magnetSnap;          // magnet-point snapping; always starts off (0)
extern int32_t showAdjacentTiles;   // show adjacent tiles (1)
extern int32_t keepHeight;          // keep a cell's height when a tile is placed (0)
extern int32_t autosaveOn;          // autosave (0)
extern int32_t autosaveMinutes;     // autosave interval in minutes (15)
extern int32_t overviewVisibility;  // show the visibility limit in the overview (1)
extern int32_t libraryFormation;    // formation bits of the unit library's layout (4, "Keil")

extern int32_t noGraphicsArchive;  // 1: working without "grf.key"/"grf.dat"

// Every option to its start value and noGraphicsArchive to 0: the first step of the editor's start-up.
void reset_editor_options();
