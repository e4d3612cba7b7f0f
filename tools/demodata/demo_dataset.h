// The demo data set: the battle data set (testdata/battle_dataset.h) with pictures drawn in code in
// place of its patterns (terrain_art.h, figure_art.h), every unit type once per realm in the
// realm's colours, the colour banks those pictures use, and the levels of demo_levels.h; laid out
// under $GH2_HOME/drive_c/gh2 as the game finds its data:
//
//   gh2lib/      the archives ("art_grf", "grf", "patch", "obj", "new_unit", "sfx_grf")
//   gh2level/    the levels and the data folder's "modelle"
//   savegames/   empty, for the game's saves
//   demodata.version
//
// with the registry values "GH2_GRF", "GH2_ART", "GH2_SND" (gh2lib), "GH2_SAVE" (gh2level) and
// "GH2_SAVEGAMES" (savegames) as game paths on drive c. The same version gives the same bytes.
#pragma once

#include <string>

#include "testdata/editor_dataset.h"

namespace demodata {

constexpr int kDemoDataVersion = 1;

// The files by path relative to $GH2_HOME/drive_c/gh2.
testdata::DatasetFiles build_demo_dataset();

// Writes the set under `home` (a GH2_HOME folder) and its registry values into the settings store
// of the current GH2_HOME; false, with the failing path in `failed`, when a file cannot be written.
bool write_demo_dataset(const std::string& home, std::string* failed = nullptr);

}  // namespace demodata
