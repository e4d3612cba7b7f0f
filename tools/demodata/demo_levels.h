// The demo data set's levels: two armies of the two realms (each troop in its realm's colours) on
// ground laid out like land: grass and meadow, forest patches, a road, hills and rock, ponds, a
// river with a ford and a bridge where the level has one, boulders, bushes and a house or a ruined
// tower off the armies' cells. Both sides are computer players that hunt each other, so each
// battle ends when one side is gone. Every troop stands at its unit type's full strength in the wedge
// the level editor lays it out in, so that the set's map documents (demo_maps.h) compile to these
// levels.
#pragma once

#include <string>
#include <vector>

#include "testdata/level_files.h"

namespace demodata {

struct DemoLevel {
  std::string file;  // e.g. "Grenzland.gh2"
  std::string name;  // the level's own name
  int width = 32;
  int height = 32;
  bool river = false;  // a river down the middle, with a ford and a bridge
  int troopsPerSide = 3;
  uint32_t seed = 1;
};

// A troop's formation in the map documents: the wedge, turned to the troop's facing.
constexpr int kDemoTroopFormation = 4;

std::vector<DemoLevel> demo_levels();
// The level as the game gets it: cells, objects and troops (figures on the cells the editor's
// layout and the game's loader give them); the compiled level's tile and object lists, preview and
// event code are the editor compiler's own.
testdata::LevelRecipe demo_level_recipe(const DemoLevel& level);

}  // namespace demodata
