// Battle groups: chains of troops of one side that march and fight under a leader. A troop's
// `groupLink` holds its leader in the high 16 bits and the next member in the low 16 bits (0xffff
// ends the chain; 0: no group). The leader's own word starts the chain and every member carries
// the same leader half. Walks start at the leader and stop at 0xffff, at a member that is not alive
// or at a member whose word is 0. Every change of the links takes the world lock, so that the
// threads that join and leave groups never interleave their edits.
#pragma once

constexpr int kMsgAddUnitToGroup = 20;
constexpr int kMsgSubUnitFromGroup = 21;
constexpr int kGroupEnd = 0xffff;
constexpr int kGroupMaxFollowers = 5;  // a regiment joins a group of at most five troops
constexpr int kRefereeGroupEvent = 11;

// b joins a (a group or a troop). Answers the group leader, or -1 when refused. ~a is the peer's
// call: it changes the same links and sends nothing.
int join_battle_group(int a, int b);
// Takes t out of its group; the group dissolves when its leader leaves or only the leader would
// remain. ~t is the peer's call.
void leave_battle_group(int t);
// Every troop with t's leader half leaves the group (groupLink 0).
void dissolve_battle_group(int t);
// Gives t's group formation f (0..7) and sends every member to its place around the leader.
// Always 0.
int set_group_formation(int t, int f);
// The other members of a's group (led by `leader`) join the attack that a was just ordered to make.
void group_attack_leader_target(int a, int leader);
// The cell and facing of member t when its group marches to (col, row) in group formation 0.
void group_line_slot(int col, int row, int t, int facing, int* outCol, int* outRow, int* outFacing);
// Troops in t's group; *valueSum (when given) gets the sum of their values. 0 outside a group.
int group_strength(int t, int* valueSum);
// Order of two troops in a group: -1 a first, 1 b first, 0 either.
int compare_group_order(int a, int b);
// Writes f into the group formation of every troop on the chain from t's leader.
void store_group_formation(int t, int f);

// The members of the group that `leader` heads, in chain order from the leader itself, into
// `members` (room for kGroupChainLimit). The walk stops at the chain's end, at a slot outside
// 0..799 or empty, at a troop outside a group or with another leader half, and after
// kGroupChainLimit steps: the links come from level files and peers, so a cycle ends the walk.
// Answers the count, 0 when `leader` heads no group.
constexpr int kGroupChainLimit = 800;
int battle_group_chain(int leader, int* members);

// The troop's leader half; -1 when it is in no group or the slot is empty.
int group_leader_of(int t);
