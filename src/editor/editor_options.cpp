/*
 * Holds the options as plain globals that are zero until reset_editor_options runs. That reset has
 * to precede reading the settings file, since an option whose line is missing keeps the value it
 * already has.
 */
#include "editor/editor_options.h"

int32_t wholeBigTiles;
int32_t autoTransitions;
int32_t randomTiles;
int32_t showTransitions;
int32_t mainAnimation;
int32_t mouseScroll;
int32_t magnetSnap;
int32_t showAdjacentTiles;
int32_t keepHeight;
int32_t autosaveOn;
int32_t autosaveMinutes;
int32_t overviewVisibility;
int32_t libraryFormation;
int32_t noGraphicsArchive;

void reset_editor_options() {
  wholeBigTiles = 1;
  autoTransitions = 1;
  randomTiles = 1;
  showTransitions = 1;
  mainAnimation = 0;
  mouseScroll = 1;
  magnetSnap = 0;
  showAdjacentTiles = 1;
  keepHeight = 0;
  autosaveOn = 0;
  autosaveMinutes = 15;
  overviewVisibility = 1;
  libraryFormation = 4;
  noGraphicsArchive = 0;
}
