// What the debug overlay prints that no landed library keeps yet, with stand-in storage until the
// owners take it over: the processor speed word, the sound set-up word and the formation step
// counter of the path statistics. Whether a network game runs, its traffic statistics and graphs
// and a sample's played position come through viewHooks.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> cpuSpeed;
extern std::atomic<int32_t> soundWord;
// Steps of the formation mover in the current pass ("NewStep").
extern std::atomic<int32_t> pathStatFormationSteps;

// The last message types in one direction: the type (-1 an empty place) and how often it came in a
// row.
constexpr int kTrafficRing = 10;
struct MessageTypeRing {
  int32_t type[kTrafficRing];
  int32_t repeats[kTrafficRing];
};
struct TrafficStats {
  int32_t bytesReceived, bytesSent;
  int32_t startSecond;  // game second at which counting started
  MessageTypeRing received, sent;
};
// Zero counters, every ring place empty.
TrafficStats empty_traffic_stats();

// Zero words.
void reset_debug_overlay_inputs();
