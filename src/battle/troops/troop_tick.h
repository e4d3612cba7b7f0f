// The troop tick: one pass over the 800 regiment slots on the timer thread, once a battle-loop pass
// unless paused, with the pass's 10-ms ticks (1..50, scaled by the game speed). Every troop on the
// map with figures runs the handler of its state and then its upkeep; the effects of half the
// troops (index parity = frame count parity) are checked for expiry; the pass ends with the effect
// slots. The whole pass holds the world lock.
//
// The tick itself handles idling (states 0 and 27: flying troops circle, class 112 attacks a
// neighbouring structure, class 111 climbs the first neighbouring wall once, others tidy their
// figures), casting (5), take-off (6) and landing (7), and rewrites the transient order states
// 10 -> 1, 13 -> 11 and 21, 22, 25 -> 15 directly (no order history, no message).
#pragma once

#include <cstdint>

constexpr int kTakeOffStep = 6;  // altitude gained or lost a pass
constexpr int kLandedAltitude = 10;
constexpr int kClassStructureAttacker = 112;
constexpr int kClassWallClimber = 111;

extern int upkeepTicks;          // ticks toward the next 20-tick upkeep step (0..19 between passes)
extern uint16_t troopPassCount;  // passes so far (wraps)
extern int scriptMovesThisPass;  // move orders issued by troop event code in this pass

// One pass of the troop tick.
void update_troops(int ticks);
// Back to the start values (tests; the program never resets them).
void reset_troop_tick();
