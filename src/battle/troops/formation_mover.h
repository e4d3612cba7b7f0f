// Movement in formation: every tick of a moving formation troop (`move_troop_in_formation`,
// declared with the other state handlers) its leader walks its own route, and each other member
// walks toward its slot around the leader's cell, or follows the figure ahead of it in file when the
// shape does not fit (a narrow place ahead). Members that walk a route of their own (asked of the
// path worker when blocked) walk it like the leader. When every member has arrived the troop takes
// its target facing and shape and stops; a troop whose members all stand idle re-forms on the spot.
// Timer thread only.
#pragma once

#include "battle/troops/hex_cell.h"
#include "battle/troops/troop_records.h"

constexpr int kArrivedTicks = 3;      // ticks on the goal after which a member is done
constexpr int kBlockedWait = 5;       // ticks a refused step waits
constexpr int kRouteRetryAfter = 24;  // refused own-route steps before a new route is asked for
constexpr int kLongWait = 25;         // waiting ticks after which a walker stands still
constexpr int kCloseUpWait = 10;
constexpr int kWeatherEveryCalls = 10;
constexpr int kCatchUpPixels = 33;  // a member farther than this from its goal walks faster
constexpr int kCatchUpMaxPixels = 136;
constexpr uint32_t kBlockedSlotMask = 0xfffff;  // leader's `delay`: member i's slot is blocked

// Leader `motionFlags`.
enum : int {
  MF_FILE = 0x1,
  MF_SQUEEZE = 0x2,
  MF_NEW_TARGET = 0x4,
  MF_GROUP_TARGET = 0x8,
  MF_CATCH_UP = 0x10,
};
// `stepFlags`.
enum : int {
  SF_BLOCKED = 0x10,
  SF_OWN_ROUTE = 0x20,
  SF_STEPPED = 0x40,
  SF_TURNED = 0x80,
};

// One decision of member `member` (figure `figure`) that walks toward its slot or in file; the
// figures it adds to the troop's count of moving figures.
int step_figure_toward_slot(int troop, int figure, int member);

// Refreshes every member's target from the leader's cell; the slots that are free (the blocked
// mask in the leader's `delay`, inverted in its low 20 bits).
int update_member_slots(int troop);

// Whether a leader stepping in direction d turns the troop (never near the end of the move).
bool leader_should_turn(int troop, int figure, int d);
// A troop turning about exchanges members so that its ranks keep their order.
void turn_troop_ranks(int troop, int figure, int d);

// The member that member m follows in file mode: figureCount / 2 the leader, the last the one
// before figureCount / 2, any other the one before it (member 1 walks beside the leader).
int followed_member(int figureCount, int member);

// The weather word and the call count that refreshes it back to their start values.
void reset_formation_movement();

// A figure standing in mid-step (its pixel line still being walked).
inline bool in_mid_step(const FigureMotion& m) { return m.animTicks != 0 && m.animTicks != 255; }
