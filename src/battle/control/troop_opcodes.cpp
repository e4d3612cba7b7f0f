/*
 * Routes the instruction at the run's current position: five move opcodes are matched directly,
 * the rest is offered to three handlers in turn, and the first to accept it decides the step
 * returned.
 */
#include "battle/control/troop_opcodes.h"

#include "battle/control/behaviour_opcodes.h"
#include "battle/control/game_orders.h"
#include "battle/control/map_event_opcodes.h"
#include "battle/control/microcode_ops.h"
#include "battle/control/move_opcodes.h"

MicrocodeStep run_troop_opcode(MicrocodeRun& run) {
  MicrocodeStep step = MicrocodeStep::Next;
  switch (run.code[run.pos]) {
    case OP_GOTO: return run_goto(run);
    case OP_GEHEZU: return run_gehezu(run);
    case OP_PATROUILLE: return run_patrol(run);
    case OP_FORMATION: return run_formation(run, false);
    case OP_DIR: return run_formation(run, true);
    default: break;
  }
  // A handler that returns true has set step.
  if (run_behaviour_opcode(run, &step)) return step;
  if (run_map_event_opcode(run, &step)) return step;
  if (run_game_order(run, &step)) return step;
  return run.next();
}
