// EINHEIT_VERSTECKEN and TRIGGER_EHT: a troop of computer player 2 made around a cell.
#include <cstdint>

#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/map_event_opcodes.h"
#include "battle/control/order_troop_fields.h"
#include "battle/control/player_table.h"
#include "battle/control/random_draw.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_placement.h"

namespace {

// List entry 0 and numbers outside the figure table mean no figure and give null.
Figure* member_figure_at(const Troop& t, int m) {
  const int f = t.figureList[m];
  return f > 0 && f < kFigureSlots ? figures[f] : nullptr;
}

// The cell index must change together with column and row: on a map 100 wide, column 5 of row 3 is
// cell 305.
void stand(Figure& f, int col, int row) {
  f.col = static_cast<int16_t>(col);
  f.row = static_cast<int16_t>(row);
  f.cell = row * mapWidth + col;
}

// Puts every member after the leader on a random neighbour cell of (col, row) that it may stand
// on; a member that finds none in 11 tries ends the troop there.
void place_members(int troop, int col, int row, bool randomFacing) {
  Troop& t = *troops[troop];
  // The cap keeps the loop inside the figure list, whatever count the troop carries.
  const int count = t.figureCount < kMaxTroopFigures ? t.figureCount : kMaxTroopFigures;
  for (int m = 1; m < count; ++m) {
    Figure* f = member_figure_at(t, m);
    if (f == nullptr) {
      // Members before m are already standing, so the count becomes m: if member 4 fails, members
      // 0 to 3 remain.
      t.figureCount = static_cast<uint8_t>(m);
      return;
    }
    bool placed = false;
    for (int attempt = 0; attempt < kMemberPlacementTries && !placed; ++attempt) {
      // The neighbour offsets differ between even and odd rows, hence the lookup by the lowest bit
      // of the row.
      const HexStep step = hexNeighbours[row & 1][random_upto(kHexDirections - 1)];
      // The figure is moved before the test because the hook receives only indices and judges the
      // cell the member stands on.
      stand(*f, col + step.dx, row + step.dy);
      if (randomFacing) f->facing = static_cast<uint8_t>(random_upto(5));
      placed = controlHooks.memberPositionValid(troop, m, t.figureList[m]);
    }
    if (!placed) {
      t.figureCount = static_cast<uint8_t>(m);
      return;
    }
  }
}

// Without an owner the troop joins no player's list, but the referee still hears of it.
void give_to_owner(int troop, int owner) {
  if (owner >= 0) playerTable.AssignTroop(owner, troop);
  referee.AddTroop(troop);
}

}  // namespace

// The operand order differs: a trigger gives column, row and unit type, the other form unit type,
// column, row and facing. Both end the run with cut, even when no troop could be made.
MicrocodeStep run_hidden_troop(MicrocodeRun& run, bool trigger) {
  const int col = trigger ? run.operand(0) : run.operand(1);
  const int row = trigger ? run.operand(1) : run.operand(2);
  const int made = controlHooks.createTroop(trigger ? run.operand(2) : run.operand(0), 0);
  if (!troop_in_use(made)) return run.cut();
  Troop& t = *troops[made];
  Figure* leader = member_figure_at(t, 0);
  if (leader != nullptr) stand(*leader, col, row);
  set_appear_cell(t, col, row);
  const int owner = playerTable.IndexOf(kHiddenTroopController);
  t.owner = static_cast<uint8_t>(owner >= 0 ? owner : kNoOwner);
  t.formation = 0;
  if (trigger) {
    t.facing = static_cast<uint8_t>(random_upto(5));
    const int facing = random_upto(5);
    if (leader != nullptr) leader->facing = static_cast<uint8_t>(facing);
    t.facing = static_cast<uint8_t>(facing);
    give_to_owner(made, owner);
    place_members(made, col, row, true);
  } else {
    // The remainder keeps the sign of the operand, so 6 is added to bring it into 0..5: -1 becomes
    // 5 and 7 becomes 1.
    const int facing = ((run.operand(3) % 6) + 6) % 6;
    t.facing = static_cast<uint8_t>(facing);
    if (leader != nullptr) leader->facing = static_cast<uint8_t>(facing);
    // Placing may shorten the troop, so it is handed over afterwards, with its reduced figure
    // count.
    place_members(made, col, row, false);
    give_to_owner(made, owner);
  }
  place_troop_at(made, col, row);
  return run.cut();
}
