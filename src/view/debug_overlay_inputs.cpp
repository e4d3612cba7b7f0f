/*
 * Holds three atomic counters the overlay prints, their reset, and an empty traffic record for the
 * hook to fill.
 */
#include "view/debug_overlay_inputs.h"

std::atomic<int32_t> cpuSpeed{0};
std::atomic<int32_t> soundWord{0};
std::atomic<int32_t> pathStatFormationSteps{0};

void reset_debug_overlay_inputs() {
  cpuSpeed = 0;
  soundWord = 0;
  pathStatFormationSteps = 0;
}

TrafficStats empty_traffic_stats() {
  TrafficStats t{};
  // Zero names a real message type, so an empty place needs -1.
  for (int i = 0; i < kTrafficRing; ++i) t.received.type[i] = t.sent.type[i] = -1;
  return t;
}
