// A generated battle of plain cells (terrain 0), every cell seen, with its troops: the ground the
// view's unit and cursor tests stand on. The caller drops any earlier battle first, since an old
// battle forgets the map tables when it goes.
#pragma once

#include <memory>

#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battlegen/battle_builder.h"
#include "battlegen/battle_units.h"

namespace viewtest {

inline void make_plain_battle(int width, int height, std::unique_ptr<battlegen::GeneratedBattle>& battle,
                              std::unique_ptr<battlegen::BattleUnits>& units) {
  battlegen::BattleRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.animatedPerMille = 0;
  recipe.seenPercent = 100;
  battle = std::make_unique<battlegen::GeneratedBattle>(recipe);
  fill_hex_neighbour_delta(width);
  for (int i = 0; i < mapCellCount; ++i) mapCells[i].terrain = 0;
  units = std::make_unique<battlegen::BattleUnits>();
}

}  // namespace viewtest
