// Taking a troop off the battlefield for an "all reach the area" goal, or at a peer's request.
#include <cstring>

#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/player_table.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/troop_state.h"

void withdraw_troop(int troop) {
  if (controlHooks.networkGame()) {
    if (troop < 0) {
      troop = -1 - troop;  // a peer's request: applied as it stands
    } else {
      if (troop_in_use(troop) && troops[troop]->controller > kLastComputerId) return;
      controlHooks.sendRunterNehmen(troop);
    }
  }
  if (!troop_alive_now(troop) || troop >= kTroopSlots) return;
  Troop& t = *troops[troop];
  t.mapFlags |= kTroopWithdrawn;
  set_troop_state(troop, B_NIX, -1);
  for (int m = 0; m < kMaxTroopFigures; ++m) {
    const int f = t.figureList[m];
    if (f <= 0 || f >= kFigureSlots || !figures[f]) continue;
    if (FigureMotion* motion = figureMotions[f]) {
      const uint16_t areas = motion->areaMask;
      std::memset(static_cast<void*>(motion), 0, sizeof *motion);
      motion->pathStatus = kPathNone;
      motion->areaMask = areas;
    }
    leave_cell(f);
  }
}
