// The referee's goal block: 1869 bytes, written to save games and sent to network peers as it
// stands, so every field sits at a fixed offset and integers are little-endian. Players are the
// player table's indices 0..3; areas are the 13 map areas, area n being bit n - 1 of a cell's area
// bits; the area counters cover "no area" (0) and areas 1..12.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sys/byte_order.h"

constexpr int kRefereePlayers = 4;
constexpr int kGoalSlots = 8;
constexpr int kAreaCounters = 13;
constexpr int kStatCategories = 8;
constexpr int kSideGroups = 4;
constexpr int kSideOwners = 12;
constexpr int kGoalKinds = 27;

// The goal kinds (their debug names in `kGoalKindNames`).
enum GoalKind : uint8_t {
  G_KILL_ALL = 0,
  G_KILL_PERCENT = 1,
  G_FIND_ITEM = 2,
  G_CARRY_ITEM = 3,
  G_REACH_AREA = 4,
  G_KILL_TROOP = 5,
  G_TIME_LIMIT = 6,
  G_TROOP_MUST_LIVE = 7,
  G_TROOP_REACH_AREA = 8,
  G_ALL_REACH_AREA = 9,
  G_DESTROY_OBJECT = 10,
  G_PROTECT_OBJECT = 11,
  G_PERCENT_MUST_LIVE = 12,
  G_ENTER_AREA = 13,
  G_MIN_TIME = 14,
  G_KILL_PLAYER = 15,
  G_PROTECT_WORKERS = 16,
  G_POWDER_BLAST = 17,
  G_TUT_AREA_FORMATION = 18,
  G_TUT_FORMATION = 19,
  G_TUT_AREA_MAGIC = 20,
  G_TUT_TROOP_MAGIC = 21,
  G_TUT_DOOR = 22,
  G_TUT_WORKER_TASK = 23,
  G_TUT_BATTLE_GROUP = 24,
  G_DOMINATION = 25,
  G_PROTECT_PLAYER = 26,
};

extern const char* const kGoalKindNames[kGoalKinds];

// One goal (13 bytes); `subject` names what the kind is about: an item, area bits, a troop or minutes. `param2` of a
// carry goal holds the carrying troop, 0xffff for none.
struct RefereeGoal {
  uint8_t kind;
  le16 subject;
  le16 param1;
  le16 param2;
  le16 param3;
  le16 param4;
  le16 reserved;
};

// One player's deployment rules and placement counters (38 bytes).
struct DeploymentRules {
  uint8_t deployMax;
  uint8_t noArtilleryFire;
  uint8_t noMortarFire;
  uint8_t noMagic;
  le16 deployAreaMask;
  le16 maxUnits;
  le16 maxHeroes;
  le16 maxMages;
  le16 maxCavalry;
  le16 maxFoot;
  le16 maxArtillery;
  le16 maxLargeEngines;
  le16 maxWorkers;
  le16 deployedUnits;
  le16 deployedHeroes;
  le16 deployedMages;
  le16 deployedCavalry;
  le16 deployedFoot;
  le16 deployedArtillery;
  le16 deployedLargeEngines;
  le16 deployedWorkers;
};

using StatTable = les16[kStatCategories][kSideGroups];

struct RefereeData {
  le16 goalMask[kRefereePlayers];                           // +0    primary goal j exists
  le16 doneMask[kRefereePlayers];                           // +8    primary goal j is met
  le16 secondaryMask[kRefereePlayers];                      // +16
  le16 secondaryDoneMask[kRefereePlayers];                  // +24
  uint8_t goalCount[kRefereePlayers];                       // +32
  uint8_t secondaryCount[kRefereePlayers];                  // +36
  RefereeGoal P_Ziele[kRefereePlayers][kGoalSlots];         // +40
  RefereeGoal secondaryGoals[kRefereePlayers][kGoalSlots];  // +456
  uint8_t failed[kRefereePlayers];                          // +872
  uint8_t reserved876[4];
  les16 strengthTotal[kRefereePlayers];             // +880
  les16 strengthLeft[kRefereePlayers];              // +888
  les16 remainingPercent[kRefereePlayers];          // +896
  les16 troopCount[kRefereePlayers];                // +904
  les16 areaCount[kRefereePlayers][kAreaCounters];  // +912  troops, not figures
  DeploymentRules rules[kRefereePlayers];           // +1016
  les16 workersAtStart[kRefereePlayers];            // +1168
  les16 workersAlive[kRefereePlayers];              // +1176
  le16 goalAreaBits[kRefereePlayers];               // +1184
  uint8_t sideOwner[kSideOwners];                   // +1192
  uint8_t reserved1204[36];
  StatTable presentCount;                 // +1240
  StatTable presentValue;                 // +1304
  StatTable killedCount;                  // +1368
  StatTable lostCount;                    // +1432
  StatTable fledCount;                    // +1496
  StatTable killedValue;                  // +1560
  StatTable lostValue;                    // +1624
  StatTable fledValue;                    // +1688
  les16 presentValueBySide[kSideGroups];  // +1752
  les16 killedValueBySide[kSideGroups];   // +1760
  les16 lostValueBySide[kSideGroups];     // +1768
  les16 fledValueBySide[kSideGroups];     // +1776
  les16 valueBalanceBySide[kSideGroups];  // +1784
  les32 startSeconds;                     // +1792
  uint8_t decided;                        // +1796
  uint8_t result[kRefereePlayers];        // +1797
  uint8_t reserved1801[68];
};

static_assert(sizeof(RefereeGoal) == 13 && alignof(RefereeGoal) == 1);
static_assert(sizeof(DeploymentRules) == 38 && alignof(DeploymentRules) == 1);
static_assert(offsetof(DeploymentRules, deployedUnits) == 22);
static_assert(sizeof(RefereeData) == 1869 && alignof(RefereeData) == 1);
static_assert(offsetof(RefereeData, P_Ziele) == 40);
static_assert(offsetof(RefereeData, failed) == 872);
static_assert(offsetof(RefereeData, areaCount) == 912);
static_assert(offsetof(RefereeData, rules) == 1016);
static_assert(offsetof(RefereeData, goalAreaBits) == 1184);
static_assert(offsetof(RefereeData, presentCount) == 1240);
static_assert(offsetof(RefereeData, presentValueBySide) == 1752);
static_assert(offsetof(RefereeData, startSeconds) == 1792);
static_assert(offsetof(RefereeData, result) == 1797);
