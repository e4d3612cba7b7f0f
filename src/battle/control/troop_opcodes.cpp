#include "battle/control/troop_opcodes.h"

#include "battle/control/hooks.h"
#include "battle/control/microcode_ops.h"
#include "battle/control/player_table.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/troop_tables.h"
#include "battle/troops/troop_tick.h"

namespace {

// GOTO c, r: a negative coordinate is the complement of a running target (the player's
// Ctrl-waypoints). The run ends in any case; the order is cut out once the move took.
MicrocodeStep go_to(MicrocodeRun& run) {
  if (run.troop < 0) return run.next();  // the mission program has no troop to move
  if (!take_script_move()) return MicrocodeStep::End;
  if (!troop_alive_now(run.troop)) return run.next();
  int col = run.operand(0), row = run.operand(1);
  int state = B_BEWEGEN;
  if (col < 0 || row < 0) {
    state = B_LAUFEN;
    if (col < 0) col = ~col;
    if (row < 0) row = ~row;
  }
  const int first = troops[run.troop]->figureList[0];
  const Figure* leader = first > 0 && first < kFigureSlots ? figures[first] : nullptr;
  const int facing = leader != nullptr ? direction_from_vector(leader->col, leader->row, col, row) : 0;
  controlHooks.setMoveTarget(run.troop, col, row, facing, state);
  if (move_took(run.troop)) {
    move_group_followers(run.troop, col, row, facing, state);
    run.cut();
  }
  return MicrocodeStep::End;
}

}  // namespace

MicrocodeStep run_troop_opcode(MicrocodeRun& run) {
  if (run.code[run.pos] == OP_GOTO) return go_to(run);
  return run.next();
}

bool take_script_move() {
  if (scriptMovesThisPass >= kScriptMovesPerTick) return false;
  ++scriptMovesThisPass;
  return true;
}

bool move_took(int troop) {
  if (!troop_in_use(troop)) return false;
  switch (troops[troop]->state) {
    case B_BEWEGEN:
    case B_FORM:
    case B_MOVEUNIT:
    case B_LAUFEN:
    case B_FASTUNIT: return true;
    default: return false;
  }
}

void move_group_followers(int leader, int col, int row, int facing, int state) {
  const uint32_t link = static_cast<uint32_t>(static_cast<int32_t>(troops[leader]->groupLink));
  if (link == 0 || static_cast<int>(link >> 16) != leader) return;
  int member = static_cast<int>(link & 0xffff);
  // A damaged chain that never returns to the leader stops after every slot was visited once.
  for (int visited = 0; visited < kRegimentSlots; ++visited) {
    if (member < 0 || member >= kRegimentSlots || member == leader || !troop_in_use(member)) return;
    int c = col, r = row, f = facing;
    controlHooks.groupMemberSlot(col, row, member, 0, facing, &c, &r, &f);
    controlHooks.setMoveTarget(member, c, r, f, state);
    const uint32_t next = static_cast<uint32_t>(static_cast<int32_t>(troops[member]->groupLink));
    if (next == 0) return;
    member = static_cast<int>(next & 0xffff);
  }
}
