// Re-forming a formation troop: `set_formation` lays the shape out on the planning copy (troop slot
// 800, figures from 4000), turns it to the wanted facing, looks for a nearby place where every
// figure can stand, and then hands the plan back or makes every member walk to its new place.
//
// Only one plan exists at a time: `formationLock` (re-entrant) guards the copy. A caller that asks
// for FORM_RETURN_PLAN holds the lock across the call and its own reads of the copy.
#pragma once

#include "platform/sys/thread.h"

enum FormationMode : int {
  FORM_KEEP_FACING = 1,  // the placement search does not turn the shape
  FORM_PLAN_ONLY = 2,    // search, but leave the real troop alone
  FORM_RETURN_PLAN = 4,  // search and answer the planning copy
  FORM_LAYOUT_ONLY = 8,  // lay out and turn only
};
constexpr int kMsgSetForm = 12;
constexpr int kSetFormBytes = 24;
constexpr int kPlacementTurns = 7;
constexpr int kPlacementCandidates = 19;
constexpr int kMaxStandCost = 24;

extern plat::CriticalSection formationLock;

// Offsets from a cell on an even row of the 19 places that the placement search tries, in order.
// (From an odd row the same moves land elsewhere: each step follows the parity of its start row.)
void placement_candidate(int col, int row, int index, int* outCol, int* outRow);

// Sets formation `code` (a bit, or an alias 23..29) with `facing` for `troop`, its leader placed
// on (col, row) (col -1: the leader's cell). ~troop applies without telling the peers; in a network
// game another machine's troop is refused with 0. Answers 800 with FORM_RETURN_PLAN, 0 when
// applied or planned, -1 when the shape or a place cannot be found. Applying puts the troop into
// B_FORM with every member walking to its planned cell.
int set_formation(int troop, int code, int facing, int col, int row, int mode);
