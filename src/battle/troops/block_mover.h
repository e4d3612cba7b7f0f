// A troop that moves as one block (heroes, single figures, machines: `moveFlags` not 0) walks the
// TroopPath of its slot: `move_troop_on_path` (declared in state_handlers.h) is its handler in the
// moving states. Per pass it advances all figures pixel by pixel with the leader's motion record,
// starts the next step when one is done, turns or wheels the block when the path bends, waits when
// the way is blocked, asks the path worker for a new path when the path is used up and ends the
// move at the target.
#pragma once

#include "battle/troops/troop_records.h"

constexpr int kNormalDivisor = 100;
constexpr int kBlockedPasses = 9;  // a blocked step waits this many passes, then re-plans
constexpr int kGiveUpPasses = 20;  // a request no longer queued is given up after this many
constexpr int kArrivalReach = 3;   // within 3 columns and 3 rows of the target a move ends

// Terrain divisor of a step onto the cell (100 normal; larger is slower) for a ground or airborne
// leader.
int step_divisor(int cell, bool airborne);

// Speed budget of a pass: ticks x speed x 5 / divisor, with the running speed while the troop runs
// or flees.
int move_budget(const Troop& t, int ticks, int divisor);

// The wheel of a block whose path turns against its facing: the troop is turned in slot 801 under
// `formationLock`, every figure takes the cell of its turned copy and is drawn where it stood, and
// the troop goes into `B_ROTUNIT` to slide them there. False (nothing changes) when a turned figure
// would stand off the map or find no free slot.
bool wheel_block(int troop, int facing);
