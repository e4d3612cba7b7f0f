// The fixed tables of the transition piece tool ("4er Übergänge"). Every piece of a set has two
// exits, 0 and 1; each exit owns a sector of compass bearings [low, high) in degrees (0 up, 90 right,
// 180 down, 270 left; the sector 330..30 wraps through 0) and up to five successor candidates: a
// piece and the cell offset (dx, dy) from the current piece's cell to the cell where that successor
// is painted (plain column and row differences, no row-parity correction).
//
// Pieces 0..31 share one sector table. Sets of size codes 0 and 1 use successor table variant 0
// (pieces 0..15), sets of size code 2 variant 1 (pieces 0..31). The entries are data and hold as
// listed, also where one differs from its neighbours (variant 1: candidate 2 of exit 1 of piece 26 is
// piece 6 at (1, 0); candidate 2 of exit 0 of piece 29 is piece 26 at (1, -2)).
#pragma once

#include <cstdint>

constexpr int kTransitionPieceCount = 32;
constexpr int kTransitionExits = 2;
constexpr int kTransitionCandidates = 5;

struct ExitSector {
  int16_t low;
  int16_t high;
};

struct PieceCandidate {
  int8_t piece;  // -1: an empty place
  int8_t dx;
  int8_t dy;
};

// The sector of exit e of piece p; null for a piece outside 0..31 or an exit other than 0 and 1.
const ExitSector* exit_sector(int32_t piece, int32_t exit);
// Whether a bearing lies in a sector: low <= bearing < high, or for a sector that wraps through 0
// (low > high) bearing >= low or bearing < high.
bool bearing_in_sector(double bearing, const ExitSector& sector);

// Candidate k (0..4) of exit e of piece p in successor table `variant`; null for an empty place and
// for any value outside the tables.
const PieceCandidate* successor_candidate(int32_t variant, int32_t piece, int32_t exit, int32_t k);
