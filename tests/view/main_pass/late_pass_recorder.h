// Recorders of the late passes', the debug labels' and the debug overlay's own drawing calls
// (late_pass_calls.h): every call in order with its arguments and, for text, the first texture
// font's state as the call met it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mainpasstest {

struct LateCall {
  std::string what;  // open pass, close pass, text, model, particles, begin sparks, spark, remove
  int32_t x = 0, y = 0;
  std::string text;
  uint32_t colour = 0, back = 0;
  int32_t blend = 0;
  float scaleX = 0, scaleY = 0;
  float z = 0, scale = 0;
  int model = -1, variant = -1;
  const void* data = nullptr;
  int count = 0;
  float corners[4][2] = {};  // a spark's four corners
  float cornerZ = 0;
  int col = 0, row = 0, index = 0;
};

struct LateRecorder {
  std::vector<LateCall> calls;
  bool sparkDevice = true;  // what call_begin_sparks answers

  std::vector<LateCall> of(const std::string& what) const;
  std::vector<std::string> texts() const;
};
extern LateRecorder late;
void reset_late_recorder();

}  // namespace mainpasstest
