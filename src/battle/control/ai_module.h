// A computer player's AI module: the troops it commands, the picture its decisions start from
// (the centre and front direction of the visible enemy and of its own army), and the goal
// structures of its own side and of the other sides. One step per control pass refreshes the
// picture and turns the commanded troops toward the goal; the per-troop decisions follow later.
// The module is saved as a "KI_MODUL" block inside the player table's block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/sys/byte_order.h"

// A commanded troop (6 bytes in the save block).
struct AiTroopEntry {
  les16 troop;
  uint8_t zero[4];
};
static_assert(sizeof(AiTroopEntry) == 6 && alignof(AiTroopEntry) == 1);

// A structure the AI may go for (8 bytes in the save block).
struct GoalTile {
  les16 structure;  // +0 index of the structure table
  uint8_t mark;     // +2 set by the siege decisions
  uint8_t status;   // +3 0 free, 1 a troop on its way, 2 in place or bombarding, 3 a breach held
  le16 troopA;      // +4 0xffff none
  le16 troopB;      // +6 0xffff none
};
static_assert(sizeof(GoalTile) == 8 && alignof(GoalTile) == 1);
static_assert(offsetof(GoalTile, mark) == 2 && offsetof(GoalTile, status) == 3);
static_assert(offsetof(GoalTile, troopA) == 4 && offsetof(GoalTile, troopB) == 6);

constexpr uint16_t kNoGoalTroop = 0xffff;
constexpr int kAiModeLeftAlone = 150;  // a troop's own AI mode from here on: the step leaves it alone
// The most entries a stored list may hold: every troop slot, every structure index.
constexpr int kMaxAiTroopEntries = 810;
constexpr int kMaxGoalTiles = 8190;

class CAiModule {
 public:
  explicit CAiModule(int player);
  ~CAiModule();

  // Empties the troop list and zeroes mode, status, player and the picture.
  void Clear();
  // A new mode makes the next step refresh the picture.
  void SetMode(int mode);
  int GetMode() const { return mode; }
  // Mode and status stored as given, without SetMode's refresh (the AI type debug dialog).
  void PutMode(int m) { mode = m; }
  void PutStatus(int s) { status = s; }

  void AddTroop(int troop);
  // Removes the first entry of that troop, if any.
  void RemoveTroop(int troop);

  // One AI step (see the source for the order of its parts).
  void Step();
  // Recomputes the enemy and own centres and front directions from the player's sight map.
  void UpdateFronts();
  // Rebuilds ownTiles (own) or otherTiles (!own) for the side of `troop`.
  void ScanGoalTiles(int troop, bool own);

  // The "KI_MODUL" block. Save: true when all of it was written. Load: true when the block was
  // read; a missing tag leaves the module unchanged (position back by 8); a damaged block (bad
  // count, short read) is refused: the module stays unchanged, the position goes back to where the
  // block began, and the result is false with `*refused` set.
  bool Save(std::FILE* file) const;
  bool Load(std::FILE* file, bool* refused = nullptr);

  std::vector<AiTroopEntry> troops;
  int32_t mode = 0;
  int32_t status = 0;  // 0 or 2: the next step refreshes the picture; 1 refreshed
  int32_t player = 0;
  int32_t goalCol = 0, goalRow = 0;
  int32_t enemyFrontDir = 0;
  int32_t ownCol = 0, ownRow = 0;
  int32_t ownFrontDir = 0;
  std::vector<GoalTile> ownTiles;
  std::vector<GoalTile> otherTiles;
};

// A structure's AI value when it counts for the own (or other) list of `troop`'s side, else 0.
int goal_tile_value(int structure, int troop, bool own);
