// The control thread's service of one troop (`control_troop_step`), called for each troop a control
// pass serves:
//   1. a summoned troop whose summoner is gone turns against everybody (side 13) and stops;
//   2. a reinforcement waiting to appear is placed once the world clock shows its time (hours x 100
//      + minutes); it does nothing else until then;
//   3. a busy troop runs its script while it holds or waits (or a time test of it is timing), and a
//      troop that engages enemies on its way, or holds, attacks the nearest enemy within 12;
//   4. an idle troop attacks the nearest troop (side 13) or the nearest hostile troop (behaviour
//      bit 6), else runs its script (in a network game only a troop of this machine);
//   5. a still idle troop reacts to enemies (AI modes 150 and above) or gets its AI decision
//      (controller 1 without a category, controllers 2 and 3); a monster of the computer players
//      that fights keeps attacking the nearest hostile troop from then on.
#pragma once

constexpr int kEngageRange = 12;
constexpr int kNearestTroopRange = 1000;
constexpr int kReactionModes = 150;

void control_troop_step(int troop);
