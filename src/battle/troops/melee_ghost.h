// Figures that end themselves on reaching an enemy: a ghost (class letter 240) takes over the
// figure it strikes, a wisp (241) vanishes. Both leave no corpse behind and clear their records; a
// troop left without figures is cleared whole.
#pragma once

#include <cstdint>

constexpr uint8_t kClassGhost = 240;
constexpr uint8_t kClassWisp = 241;
constexpr int kMsgGhostTakeover = 60;
constexpr int kGhostTakeoverBytes = 16;
constexpr int kPossessionTime = 250;

// Ghost `figure` of `troop` possesses figure `victim` of troop `owner`: the victim gets the
// possession mark and fights anyone for a while, its troop takes itself as its target, and the
// ghost is gone. 1 when the ghost's troop has figures left. Nothing is sent.
int take_over_figure(int troop, int figure, int owner, int victim);

// Removes a figure of `troop` as a peer's kill by that troop (no message, no corpse counted twice)
// and clears its record, and the troop's record when it has no figures left; 1 when figures are
// left.
int remove_self_ending_figure(int troop, int figure);

// GHOST_TAKEOVER to the peers: ghost troop, ghost figure, troop and figure taken over (int32 each).
void send_ghost_takeover(int troop, int figure, int owner, int victim);
