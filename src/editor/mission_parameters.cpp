/*
 * Both parameter sets build on one shared base; the start-up set then adds gold, troop limits and
 * a side for party 0.
 */
#include "editor/mission_parameters.h"

#include <cstring>

namespace {

// What both sets share: cleared, sunshine, every troop kind allowed, no condition values.
void set_common(MissionParameters& m, int16_t startTime) {
  // Has to come first: it zeroes the whole record, reserved bytes included, and the lines after it
  // write only the non-zero defaults.
  std::memset(&m, 0, sizeof m);
  m.startTime = startTime;
  m.weather = 3;
  for (int p = 0; p < kMissionParties; ++p) m.troopKinds[p] = 255;
  for (int s = 0; s < kConditionSlots; ++s) {
    for (int e = 0; e < kConditionEntries; ++e) {
      m.conditionValue1[s][e] = -1;
      m.conditionValue2[s][e] = -1;
    }
  }
}

}  // namespace

void set_startup_mission_parameters(MissionParameters& m) {
  set_common(m, 1000);
  for (int p = 0; p < kMissionParties; ++p) {
    m.gold[p] = 3000;
    m.maxTroops[p] = 1000;
  }
  m.partySide[0] = 1;
}

void set_new_mission_parameters(MissionParameters& m) { set_common(m, 700); }
