// What the level editor needs beside the game's archives to work on the demo data set, in the
// game's folder (the editor's start folder): the editor data set's text tables and record files
// (testdata/editor_dataset.h), whose tiles and objects are the archives' own; a unit palette of the
// demo set's unit types ("EhtView.txt": each realm's foot, archers, riders and elite units, then the
// campaign's types); and "GrimEd.ini", whose dialogs open map documents in "map" and compile levels
// into "gh2level", where the game finds them. The archives and models come through the registry
// values the game uses too ("GH2_GRF", "GH2_ART", "GH2_SAVE").
#pragma once

#include "testdata/editor_dataset.h"

namespace demodata {

// Adds the files by path relative to $GH2_HOME/drive_c/gh2.
void add_editor_files(testdata::DatasetFiles& files);

}  // namespace demodata
