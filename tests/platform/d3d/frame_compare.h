// Frames of 16-bit pixels or depths compared value for value, reporting how many differ and where
// the first one is rather than printing the frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace d3dtest {

inline ::testing::AssertionResult same_frame(const std::vector<uint16_t>& got, const std::vector<uint16_t>& want,
                                             int width) {
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << "sizes " << got.size() << " and " << want.size();
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i] && differ++ == 0) first = i;
  if (differ == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differ << " values differ, the first at (" << first % width << ", "
                                       << first / width << "): " << got[first] << " instead of " << want[first];
}

// Pixels and depths.
inline ::testing::AssertionResult same_frame(const std::pair<std::vector<uint16_t>, std::vector<uint16_t>>& got,
                                             const std::pair<std::vector<uint16_t>, std::vector<uint16_t>>& want,
                                             int width) {
  if (auto r = same_frame(got.first, want.first, width); !r) return r << " (pixels)";
  if (auto r = same_frame(got.second, want.second, width); !r) return r << " (depths)";
  return ::testing::AssertionSuccess();
}

}  // namespace d3dtest
