// The demo data set's levels: two armies of the two realms (each troop in its realm's colours) on
// ground laid out like land: grass and meadow, forest patches, a road, hills and rock, ponds, a
// river with a ford and a bridge where the level has one, boulders, bushes and a house or a ruined
// tower off the armies' cells. Both sides are computer players that hunt each other, so each
// battle ends when one side is gone.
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
  int figuresPerTroop = 6;
  uint32_t seed = 1;
};

std::vector<DemoLevel> demo_levels();
testdata::LevelRecipe demo_level_recipe(const DemoLevel& level);

}  // namespace demodata
