/*
 * Supplies the table of function pointers through which battle control calls the libraries above
 * it. It starts out filled with functions that do nothing or answer "none", so callers need no
 * null test before wiring. Hooks are replaced by assigning to the global table, and a reset undoes
 * all of that at once.
 */
#include "battle/control/hooks.h"

namespace {

bool no() { return false; }
void no_chat(int) {}
void no_send(const ClockMessage&) {}
void no_view(int32_t*, int32_t*) {}
const uint8_t* no_map(int) { return nullptr; }
int no_formation(int, int, int, int, int, int) { return -1; }
int no_decision(CAiModule*, int) { return 0; }
bool no_graphic(int, StructureGraphic*) { return false; }
int no_definitions() { return 0; }
void no_result(bool) {}
void no_count(int, int, int, int, int) {}
void no_block(const void*, int) {}
void no_withdraw(int) {}
int no_move(int, int, int, int, int) { return 0; }
void same_slot(int col, int row, int, int, int facing, int* outCol, int* outRow, int* outFacing) {
  *outCol = col, *outRow = row, *outFacing = facing;
}
int no_seat(int) { return -1; }
void no_gate(int, int, int) {}
void no_missile(int, int, int, int, int, int, int, int) {}
void no_barrier(int, int, int) {}
void no_flock(int) {}
constexpr BattleOrderInput kIdleInput{0, 1, false, -1, -1};
BattleOrderInput idleInput = kIdleInput;
BattleOrderInput* idle_input() { return &idleInput; }
int no_action(int, int, int, int) { return -1; }
int no_ability(int, int) { return 0; }
void no_goto(int, int) {}

// The entries are matched by position, and several hooks share a signature, so a swapped pair
// would still compile. Hooks after the last entry take the defaults written in the struct.
constexpr ControlHooks kDefaults{
    no,          no,         no_chat,        no_chat,     no_send,     no_view,    no_map,     no_formation,
    no_decision, no_graphic, no_definitions, no,          no_result,   no_count,   no_block,   no_withdraw,
    no_move,     same_slot,  no_seat,        no_withdraw, no_gate,     no_missile, no_barrier, no_flock,
    idle_input,  no_action,  no_ability,     no_withdraw, no_withdraw, no_goto,    no_goto};

}  // namespace

ControlHooks controlHooks = kDefaults;

void reset_control_hooks() {
  controlHooks = kDefaults;
  // Callers can write through the pointer that idle_input returns, so the order words need
  // restoring too.
  idleInput = kIdleInput;
}
