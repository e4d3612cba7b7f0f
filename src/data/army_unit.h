// One unit of a campaign army or of the army camp's roster (108 bytes), as the level load creates
// troops from it and the level unload writes the battle's outcome back into it. The army itself
// (its unit list, gold and item pool) belongs to the campaign and is reached through dataHooks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sys/byte_order.h"

constexpr uint16_t kArmyUnitAbsent = 0xffff;  // troopSlot of a unit that does not take part
constexpr int kArmyUnitItems = 5;

struct ArmyUnit {
  char name[80];                  // +0
  uint8_t fullStrength;           // +80 0 = has not fought yet
  uint8_t alive;                  // +81
  uint8_t items[kArmyUnitItems];  // +82 0 empty, bit 7 used up
  uint8_t reserved87;             // +87
  le16 troopSlot;                 // +88 slot in the current battle, kArmyUnitAbsent none
  le16 experience;                // +90
  le16 value;                     // +92
  le16 category;                  // +94
  le16 level;                     // +96 at most 5
  le16 meleeTotal;                // +98 at most 30
  le16 rangedTotal;               // +100 at most 30
  le16 initiative;                // +102 at most 15
  le16 unitTypeId;                // +104
  uint8_t side;                   // +106
  uint8_t fearless;               // +107
};
static_assert(sizeof(ArmyUnit) == 108 && alignof(ArmyUnit) == 1);
static_assert(offsetof(ArmyUnit, items) == 82 && offsetof(ArmyUnit, troopSlot) == 88);
static_assert(offsetof(ArmyUnit, experience) == 90 && offsetof(ArmyUnit, unitTypeId) == 104);
static_assert(offsetof(ArmyUnit, side) == 106 && offsetof(ArmyUnit, fearless) == 107);

// The caps a unit's values keep between battles.
constexpr int kArmyMeleeCap = 30;
constexpr int kArmyRangedCap = 30;
constexpr int kArmyInitiativeCap = 15;
constexpr int kArmyLevelCap = 5;
