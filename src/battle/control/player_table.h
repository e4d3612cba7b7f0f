// The players of a battle (at most four): who controls each one (1 the local human, 2..4 a
// computer player with an AI module, above 4 a player on another machine), the relation between
// every two players (1 hostile, 2 allied), which troops belong to whom, and door access. One
// global object, `playerTable`; each battle start resets it (players and modules go, AI modes and
// relations stay). Saved as the "PLAYERDATA" block with one "KI_MODUL" block per AI module.
#pragma once

#include <cstdint>
#include <cstdio>

#include "battle/control/player_loot.h"

class CAiModule;

struct PlayerEntry {
  int32_t value;  // the caller's value for the player
  int32_t index;  // its own index
  int32_t controllerId;
};

constexpr int kRelationHostile = 1;
constexpr int kRelationAllied = 2;
constexpr int kControllerLocal = 1;
constexpr int kFirstComputerId = 2;
constexpr int kLastComputerId = 4;
constexpr uint8_t kNoOwner = 255;
constexpr int kDefaultAiMode = 9;

class CPlayerTable {
 public:
  CPlayerTable();
  // Also the reset at a battle start: no players, every AI module deleted.
  ~CPlayerTable();
  void Clear();
  // 2 between a player and itself, 1 (hostile) between any two others.
  void ResetRelations();
  CPlayerTable(const CPlayerTable&) = delete;
  CPlayerTable& operator=(const CPlayerTable&) = delete;

  // The new player's index; -2 when four players exist, -1 when the controller id is taken.
  int AddPlayer(int value, int controllerId);
  void RemovePlayer(int p);
  PlayerEntry* GetPlayer(int p);
  PlayerEntry* FindPlayer(int controllerId);
  int IndexOf(int controllerId) const;

  void SetRelation(int i, int j, int relation);
  int GetRelation(int i, int j) const;
  void SetRelationById(int idA, int idB, int relation);
  bool IsHostile(int troopA, int troopB) const;
  bool IsHostileToPlayer(int p, int troop) const;
  bool IsHostileToId(int controllerId, int troop) const;

  void AssignTroop(int p, int troop);
  void ReleaseTroop(int p, int troop);
  void AssignSide(int p, int side);
  void ReleaseSide(int p, int side);
  void AssignSideById(int controllerId, int side);
  void ReleaseSideById(int controllerId, int side);
  void AssignTroopById(int controllerId, int troop);
  void ReleaseTroopById(int controllerId, int troop);
  bool OwnsTroop(int p, int troop) const;
  bool OwnsTroopById(int controllerId, int troop) const;
  // The troop's state after its AI decision; 0 for a troop that is not alive or has no module.
  int RunTroopAi(int troop);

  // 0 no passage, 1 an open door of a friendly (or no) owner, 2 anything else (see the source).
  int DoorAccess(int side, int structure) const;

  // The "PLAYERDATA" block. Save: true when all of it was written. Load: true when read; a
  // missing tag changes nothing (position back by 10); a damaged block (a count outside 0..4, a
  // short read, a refused module block) changes nothing, puts the position back to the block's
  // start and returns false with `*refused` set. With `apply` false a sound block is only read and
  // checked: the position ends behind it and the table keeps its players and modules.
  bool Save(std::FILE* file) const;
  bool Load(std::FILE* file, bool* refused = nullptr, bool apply = true);

  CAiModule* aiModules[kPlayerSlots] = {};
  int32_t aiMode[kPlayerSlots];
  int32_t count = 0;
  PlayerEntry players[kPlayerSlots] = {};
  int32_t relation[kPlayerSlots][kPlayerSlots];
};

extern CPlayerTable playerTable;

// Whether `troop` names a troop slot 0..809 that holds a record.
bool troop_in_use(int troop);
// Whether the troop is in use and has figures.
bool troop_alive_now(int troop);

// Deletes players and modules, and puts the AI modes and relations back to their start values.
void reset_player_table();
