// Recorders of the frame end's own calls (frame_end_calls.h): every call in order with its
// arguments, the world clock's words and the goal items the tests give, and a back buffer whose
// lock can fail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/control/gh2_schiri.h"
#include "platform/d3d/d3d_types.h"

namespace frameendtest {

struct EndCall {
  std::string what;
  int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
  uint32_t colour = 0;
  const void* data = nullptr;
  std::string text;
  int32_t blend = 0;
  float scaleX = 0, scaleY = 0;
};

struct EndRecorder {
  std::vector<EndCall> calls;
  uint32_t weatherFlags = 0;
  int32_t shade = 0;
  uint32_t ambient = 0xFFFFFFFF;
  bool goalsListed = false;
  GoalProgressItem goals[kGoalSlots] = {};
  bool lockFails = false;
  int locks = 0;  // successful locks so far; each gives its own stand-in pixels
  std::vector<uint8_t> back = std::vector<uint8_t>(64);

  std::vector<EndCall> of(const std::string& what) const;
  // The names of the calls, in order.
  std::vector<std::string> names() const;
};
extern EndRecorder ends;
void reset_end_recorder();

}  // namespace frameendtest
