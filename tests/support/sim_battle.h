// The generated battle of the simulation benchmark and of the replay test: two armies of N troops
// (5..20 figures each, fewer when the figure table would overflow) on a 128 x 128 map with woods, a
// third of them shooting, ordered at the nearest enemy, fighting hand to hand and shooting with the
// missiles flown by the effect-slot tick; the referee books every loss. A pass is one battle-loop
// pass of 2 game ticks (20 ms of battle time) on the headless harness.
//
// `world_digest` sums up the whole state of the active world after a pass: troop, path, figure and
// motion records, cell slots, sight maps, timed troop effects, effect slots, the referee's books and
// the number of dice thrown. Two builds that play the same battle show the same digest after every
// pass; addresses in the records (animation tables, event code) count only as "set".
#pragma once

#include <cstdint>
#include <memory>

#include "support/battle_harness.h"

namespace gh2test {

constexpr int kSimMapSize = 128;
constexpr int kSimTicksPerPass = 2;
// Figures in a battle at most: a little below the figure table's regiment range.
constexpr int kSimFigureBudget = 3900;

// A fresh battle of `perSide` troops a side with the troop and referee state reset, the dice and
// the run-time generator seeded; it is the active world. `figureCount` receives its figures. The
// armies stand in lines of 20 troops from the northern and southern edges inwards; with a
// `frontGap` they stand nearer, that many rows between their front ranks.
std::unique_ptr<BattleWorld> make_sim_battle(int perSide, int* figureCount, int frontGap = 0);

// The digest of the active world as it stands.
uint64_t world_digest();

}  // namespace gh2test
