// A troop tick test that also records the hooks of damage, morale, items and structures: losses
// booked with the referee, referee events, loot, battle-group changes, effects and the battle
// window's wait for a target; and a small level object table, destructible table and structure
// definitions that tests fill.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tick_fixture.h"

struct Loss {
  int killer, troop, figure;
  bool operator==(const Loss&) const = default;
};

struct DamageFakes {
  std::vector<Loss> losses;
  std::vector<int> countAtLoss;    // the troop's figureCount when each loss was booked
  std::vector<std::string> calls;  // "referee 5 -1 0", "loot 1 7", "leave 3", "effect17 -80 1,1 ..."
  int structureGoals = 0;
  int inView = 0;
  std::map<int, int> scriptOpcode;  // event script id -> first byte
  std::vector<LevelObjectView> levelObjects;
  std::vector<DestructibleView> destructibles;
  // [definition][state]: picture and footprint entries (4 bytes each).
  std::map<int, std::map<int, std::pair<int, std::vector<uint8_t>>>> structures;
};
extern DamageFakes dmg;

class DamageTest : public TickTest {
 protected:
  void SetUp() override;
  // Whether the call log holds this entry.
  static bool called(const std::string& entry);
};
