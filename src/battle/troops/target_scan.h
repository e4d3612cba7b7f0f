// Finding enemies. The scan walks six rays from one figure of the troop, each with a widening
// sweep to its side, so together they cover a hex disc of the given range once. Every enemy figure
// seen on a ray earns its troop (range - steps) times the weight of the ray's direction (1 plus the
// number of the troop's figures facing that way); the troop with the highest sum wins, the one
// found first on equal sums. Only cells marked in the side's sight map count.
#pragma once

#include <cstdint>

constexpr int kScanMaxRange = 80;
constexpr int kScanCandidates = 100;  // troops a scan lists; further ones are ignored
constexpr int kScanOneDirection = -2;
constexpr uint8_t kFlagUntargetable = 0x40;
constexpr uint8_t kFlagAirborneLow = 0x04;
constexpr uint8_t kFlagAirborneHigh = 0x08;
constexpr uint8_t kPossessed = 0x04;  // figureMarks: strikes and is struck by anyone

// Whether `target` is an enemy `attacker` may attack: two different regiments of hostile players;
// unless `hostileOnly`, a high flyer attacks nobody and the others attack only their own level.
bool is_attackable_enemy(int attacker, int target, bool hostileOnly);

// The enemy troop to attack. `target` >= 0 is answered at once when one of its figures stands
// within `range` of one of the troop's figures and in sight; otherwise the scan runs over the
// troop's own reach with `target` as the answer when nobody is found. -1 scans plainly, -2 walks
// only the next ray of the troop's `scanDirection` (and advances it). An empty or dead troop gives
// -1. The range is clamped to 1..80.
int find_nearest_enemy(int troop, int range, int target);

// The side sweeps' stand-in for a line walk; always true.
bool may_target_troop(int troop, int other);

// The figure `figure` strikes at: the last acceptable figure among its own cell's slots and then
// the slots of its six neighbours (an enemy, or anyone when either carries the possession mark,
// whose hp * 4 / the enemy troop's hit points is below 110). `dir` gets the direction toward it
// (toward its front when it shares the cell), 0 with no answer. 0 when there is none.
int pick_target_figure(int figure, int troop, int enemy, int* dir);
