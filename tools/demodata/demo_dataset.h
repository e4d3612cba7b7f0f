// The demo data set: the battle data set (testdata/battle_dataset.h) with pictures drawn in code in
// place of its patterns (terrain_art.h, figure_art.h), every unit type once per realm in the
// realm's colours with its portrait (portrait_art.h) and sounds (sound_art.h), the colour banks
// those pictures use, and the levels of demo_levels.h; laid out
// under $GH2_HOME/drive_c/gh2 as the game finds its data:
//
//   gh2lib/      the archives ("art_grf", "grf", "patch", "obj", "new_unit", "sfx_grf", "snd", "menu")
//   gh2level/    the levels (compiled by the editor's compiler from map/), the campaign's map and the
//                data folder's "modelle"
//   Scripts/     "Sounds.txt", the menu script "gh2_1024.srp", the language tables "deu.lng",
//                "deu1.lng", "deu2.lng", the campaign "imperium1.kmp" with its story and the
//                library's books, found by a game started in this folder
//   savegames/   empty, for the game's saves
//   map/         each level's map document (demo_maps.h)
//   the editor's text tables, record files and "GrimEd.ini" (editor_files.h)
//   demodata.version
//
// with the registry values "GH2_GRF", "GH2_ART", "GH2_SND", "GH2_MENU" (gh2lib), "GH2_SAVE" (gh2level) and
// "GH2_SAVEGAMES" (savegames) as game paths on drive c, and the player's battle-group formations
// "KGR4".."KGR7". The same version gives the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "testdata/editor_dataset.h"

namespace demodata {

constexpr int kDemoDataVersion = 19;

// A battle-group formation as the registry holds it: six places of column and row offset,
// formation bits and a spare byte.
using GroupLayout = std::array<uint8_t, 24>;
// The layouts of group formations 4..7: a wedge, a broad line, a column, a box.
std::array<GroupLayout, 4> battle_group_layouts();

// The files by path relative to $GH2_HOME/drive_c/gh2, the levels as their map documents only.
testdata::DatasetFiles build_demo_dataset();

// Stores the set's registry values (its game paths and group formations) in the settings store of
// the current GH2_HOME; false when one cannot be written.
bool store_demo_settings();

// Writes the set under `home` (a GH2_HOME folder) and its registry values into the settings store
// of the current GH2_HOME (store_demo_settings), then compiles the levels from their map documents
// (compile_demo_levels); false, with the failing path or program in `failed`, when a file cannot be
// written or a level not compiled. The second form writes a set built before (build_demo_dataset).
bool write_demo_dataset(const std::string& home, std::string* failed = nullptr);
bool write_demo_dataset(const std::string& home, const testdata::DatasetFiles& files, std::string* failed = nullptr);

}  // namespace demodata
