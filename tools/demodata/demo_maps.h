// The demo levels as the level editor's documents: a `.MAP` document per level in the set's "map"
// folder (its tiles, objects, troops by unit type, names, sides and computer players as
// demo_levels.h lays them out), and the levels the set ships, which are those documents compiled by
// the editor's own compiler. The compiler runs in a program of its own (`gh2_demolevels`), since
// the editor's tables share names with the game's and a program linking the game cannot hold it.
#pragma once

#include <string>

#include "demodata/demo_levels.h"
#include "testdata/map_document.h"

namespace demodata {

// "Grenzland.gh2" -> "Grenzland.map".
std::string map_document_name(const DemoLevel& level);
testdata::MapDescription demo_map_document(const DemoLevel& level);

// Compiles every demo level's document "map/<name>.map" of the set written under `home` (a GH2_HOME
// folder, with its registry values) into "gh2level/<name>.gh2" by running `gh2_demolevels` on it;
// false, naming the program in `failed`, when a level could not be compiled (the program says why
// on standard error).
bool compile_demo_levels(const std::string& home, std::string* failed);

}  // namespace demodata
