// The referee: the one object that decides when a battle is over and who has won. The mission
// program gives each player up to eight goals; game code reports what happens as referee events
// 0..11 (each caller first tests the presence flag of its event); after every change of a goal the
// victory check runs. The referee also keeps the deployment rules, the force counts, the loss
// book-keeping and its statistics, all inside the goal block. No lock: events arrive from the timer,
// control and network threads, and bad indices or events are ignored silently.
#pragma once

#include <cstdint>
#include <cstdio>

#include "battle/control/referee_data.h"
#include "battle/troops/troop_tables.h"

struct PlayerEntry;

// Referee events (the troop and argument of each are listed at `CReferee::HandleEvent`).
enum RefereeEvent : int {
  RE_LOSS = 0,
  RE_CARRIER_MOVED = 1,
  RE_ITEM = 2,
  RE_AREA_CHANGE = 3,
  RE_CLOCK = 4,
  RE_STRUCTURE_DESTROYED = 5,
  RE_EXPLOSION = 6,
  RE_FORMATION = 7,
  RE_ABILITY = 8,
  RE_DOOR = 9,
  RE_WORKER_TASK = 10,
  RE_BATTLE_GROUP = 11,
};

// The troop marks of the second flag byte (`Troop::mapFlags`) that take a troop out of the counts.
constexpr uint8_t kTroopRemoved = 1;
constexpr uint8_t kTroopWithdrawn = 2;
// The killed mark of a figure: bit 0 of `Figure::figureFlags`, which `kill_figure` sets (a body left
// lying) and a troop's escape off the map sets, right before the loss is booked. (Bit 0 of
// `figureMarks` is a casting phase, not a mark of death.)
constexpr uint8_t kFigureKilledMark = 0x01;
constexpr int kWorkerClass = 113;
constexpr int kCavalryGroupClass = 162;
// Window message that tells the main window the battle has ended: (1, 1 won / 0 lost).
constexpr uint32_t kBattleEndMessage = 1034;

// One line of the battle view's goal progress.
struct GoalProgressItem {
  int32_t active;
  int32_t reserved;
  int32_t elapsed;
  int32_t total;
  int32_t step;  // 0..7
};

constexpr int kInfoLines = 3;
constexpr int kInfoTextSize = 256;

class CReferee {
 public:
  CReferee();
  ~CReferee();
  CReferee(const CReferee&) = delete;
  CReferee& operator=(const CReferee&) = delete;

  // ---- Goals and events ----
  // section 0 primary, 1 secondary; the extra operands in the order of the kind (see the source).
  // A ninth goal of one player's section is refused.
  void AddGoal(int player, int section, int kind, int subject, ...);
  // Events 0..11: troop index or -1 (for event 9 a structure index) and an event argument.
  void HandleEvent(int event, int troop, int argument);
  bool OpponentsBeaten(int player, int threshold);
  int PlayerCount() const;
  // Fills up to 8 items for the battle view; whether any was filled.
  bool ListGoalProgress(int player, GoalProgressItem items[kGoalSlots]);
  RefereeData* GetData() { return &data; }

  // ---- Deployment rules, forces and losses ----
  void SetDeploymentLimit(int player, int rule, ...);
  bool CanDeploy(int troop, int player);
  // The player's deploy-the-whole-army rule; false for a player outside the table.
  bool MustDeployAll(int player) const;
  void CountDeployed(int troop, int player);
  void UncountDeployed(int troop, int player);
  uint16_t GetDeployMask(int player) const;
  uint16_t GetPlayerWord(int player) const;
  void SetSideOwner(int side, int player);
  // 0 hero, 1 mage, 2 other, 3 war engine, 4 cavalry.
  int TroopCategory(int troop) const;
  void PrepareBattle();
  void CountForces();
  // Books one lost figure once; killer -1 when none.
  void CountLoss(int killer, int troop, int figure);
  // Adds `delta` to counter 0..12 (0: no area, k: area k) of the area record of the troop's
  // player; nothing for a troop without a player or a counter outside the record.
  void AddAreaCount(int troop, int counter, int delta);
  void AddTroop(int troop);

  // ---- Victory, texts and the save block ----
  // Whether the battle is decided; writes each player's won flag to the non-null outputs.
  bool Evaluate(uint8_t* out0, uint8_t* out1, uint8_t* out2, uint8_t* out3);
  void CheckVictory();
  // 0 won, 1 lost for player 0.
  void ForceResult(int index);
  void SetInfoText(int player, int slot, int line, const char* text);
  void ShowInfoText(int number);
  const char* DumpState();
  void Reset();
  // "SCHIRI" and 30626 bytes after it; true when all of it was written.
  bool Save(std::FILE* file) const;
  // False, with the referee and the position unchanged, when the block is not there or is short
  // (`*refused` set for a short one). With `apply` false a whole block is only read: the position
  // ends behind it and the referee stays as it was.
  bool Load(std::FILE* file, bool* refused = nullptr, bool apply = true);

  RefereeData data;
  char infoText[kRefereePlayers][kGoalSlots][kInfoLines][kInfoTextSize];
  int32_t currentInfoLine = -1;
  int32_t infoTextDuration = 10;
  uint8_t reserved[64] = {};
  uint8_t figureCounted[kFigureSlots];
  PlayerEntry* players[kRefereePlayers] = {};

 private:
  bool Active(int p) const;
  int Relation(int p, int q) const;
  int OwnerOf(int troop) const;
  void SetMet(int p, int j, bool withText);
  void SetUnmet(int p, int j);
  void SetFailed(int p, int j, bool withText);
  void EventLoss(int p, int troop);
  void EventArea(int p, int troop, int argument);
  void EventClock(int p);
  void WithdrawToArea(int p, int j);
  bool NoTroopLeft(int p) const;
  void CountIntoAreas(int p, int troop);

  bool changed_ = false;
};

extern CReferee referee;

extern uint8_t lossEventsOn;
extern uint8_t itemGoalsOn;
extern uint8_t areaGoalsOn;
extern uint8_t carryGoalsOn;
extern uint8_t timeGoalsOn;
extern uint8_t killAllOff;
extern uint8_t objectGoalsOn;
extern uint8_t tutorialGoals;
extern uint8_t infoTextOn;

// The area number of a set of area bits: 1 + the lowest set bit among bits 0..10, else 12.
int area_number(unsigned bits);
// Takes a troop off the battlefield (withdrawal mark, state 0, figures off their cells). In a
// network game a complemented index (-1 - t) is a peer's request, applied without sending.
void withdraw_troop(int troop);

// Puts the referee back to its battle-start state.
void reset_referee();
