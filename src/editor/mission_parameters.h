// The mission settings of a level (1390 bytes): time of day, weather, the four parties' sides,
// deployment rules and victory conditions. The .MAP document stores the record byte for byte, so
// every offset is part of that format. Parties are numbered 0..3 here; a victory condition entry is
// [slot 0..7][list and party], entries 0..3 the primary list of parties 0..3, 4..7 the secondary.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sys/byte_order.h"

constexpr int kMissionParties = 4;
constexpr int kConditionSlots = 8;
constexpr int kConditionEntries = 8;  // list * 4 + party
constexpr size_t kMissionReservedSize = 1018;

struct MissionParameters {
  les16 startTime;                       // +0    hours * 100 + minutes
  uint8_t fogStrength;                   // +2    0..3
  uint8_t fogVariability;                // +3    0..3
  uint8_t windDirection;                 // +4    0..7 clockwise from the top
  uint8_t windStrength;                  // +5    0..4
  uint8_t windVariability;               // +6
  uint8_t weather;                       // +7    0 heavy rain .. 3 sunshine .. 6 heavy snow
  uint8_t weatherVariability;            // +8
  uint8_t partySide[kMissionParties];    // +9    side in the low 4 bits, deployment area in the high 4
  uint8_t specialArea[kMissionParties];  // +13
  uint8_t reserved17;                    // +17
  les16 gold[kMissionParties];           // +18
  les16 maxTroops[kMissionParties];      // +26
  uint8_t troopKinds[kMissionParties];   // +34   bits 0..6 kinds allowed, bit 7 magic unrestricted
  uint8_t conditionKind[kConditionSlots][kConditionEntries];  // +38
  les16 conditionValue1[kConditionSlots][kConditionEntries];  // +102
  les16 conditionValue2[kConditionSlots][kConditionEntries];  // +230
  uint8_t primaryCount[kMissionParties];                      // +358  0..8
  uint8_t secondaryCount[kMissionParties];                    // +362  0..8
  char reserved366[kMissionReservedSize];                     // +366  carried unchanged (old documents keep text here)
  uint8_t multiplayer;                                        // +1384 1: multiplayer level
  uint8_t mainVictoryCondition;                               // +1385 0..5
  uint8_t aiType[kMissionParties];                            // +1386 mode value of the computer player's AI type
};

// The values of the editor's first document: cleared, then start time 10:00, sunshine, 3000 gold
// and 1000 troops for every party, party 0 on side 1, every troop kind allowed, every condition value
// -1.
void set_startup_mission_parameters(MissionParameters& m);
// The values of a document made by "new": cleared, then start time 7:00, sunshine, every troop kind
// allowed, every condition value -1.
void set_new_mission_parameters(MissionParameters& m);

static_assert(sizeof(MissionParameters) == 1390 && alignof(MissionParameters) == 1);
static_assert(offsetof(MissionParameters, fogStrength) == 2 && offsetof(MissionParameters, windDirection) == 4);
static_assert(offsetof(MissionParameters, weather) == 7 && offsetof(MissionParameters, partySide) == 9);
static_assert(offsetof(MissionParameters, specialArea) == 13 && offsetof(MissionParameters, gold) == 18);
static_assert(offsetof(MissionParameters, maxTroops) == 26 && offsetof(MissionParameters, troopKinds) == 34);
static_assert(offsetof(MissionParameters, conditionKind) == 38);
static_assert(offsetof(MissionParameters, conditionValue1) == 102);
static_assert(offsetof(MissionParameters, conditionValue2) == 230);
static_assert(offsetof(MissionParameters, primaryCount) == 358);
static_assert(offsetof(MissionParameters, secondaryCount) == 362);
static_assert(offsetof(MissionParameters, reserved366) == 366);
static_assert(offsetof(MissionParameters, multiplayer) == 1384);
static_assert(offsetof(MissionParameters, mainVictoryCondition) == 1385);
static_assert(offsetof(MissionParameters, aiType) == 1386);
