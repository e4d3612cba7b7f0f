#include "view/debug_overlay_inputs.h"

std::atomic<int32_t> cpuSpeed{0};
std::atomic<int32_t> soundWord{0};
std::atomic<int32_t> pathStatFormationSteps{0};
TrafficStats trafficStats;

void reset_debug_overlay_inputs() {
  cpuSpeed = 0;
  soundWord = 0;
  pathStatFormationSteps = 0;
  trafficStats = {};
  for (int i = 0; i < kTrafficRing; ++i) trafficStats.received.type[i] = trafficStats.sent.type[i] = -1;
}
