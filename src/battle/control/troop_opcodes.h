// The instructions of troop scripts and map events that act on a troop or a figure, handed on by
// the interpreter: the moves (`move_opcodes.h`: GOTO, GEHEZU, PATROUILLE, FORMATION, DIR), the
// behaviours (`behaviour_opcodes.h`), the map-event instructions (`map_event_opcodes.h`) and the
// game's worker and attack orders (`game_orders.h`). An instruction that none of them knows moves
// on unchanged.
#pragma once

#include "battle/control/microcode_types.h"

MicrocodeStep run_troop_opcode(MicrocodeRun& run);
