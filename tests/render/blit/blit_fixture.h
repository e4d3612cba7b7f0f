// Test fixture of the sprite drawers: a render target framed by guard pixels, the colour words and
// level tables of one pixel format, and paletteBanks filled with known colours.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/blit/reset.h"
#include "render/blit/rle_sprite.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace blittest {

// Pixels of a target surrounded by kGuard pixels on every side, all set to a random pattern; the
// render target's pixel (0, 0) is the first pixel inside the frame.
class FramedTarget {
 public:
  static constexpr int kGuard = 8;
  FramedTarget(int width, int height, uint32_t seed = 1);
  // Makes this the render target, clipped to [left, right) x [top, bottom).
  void install(int left, int top, int right, int bottom);
  void install() { install(0, 0, width_, height_); }
  uint16_t& at(int x, int y) { return pixels_[index(x, y)]; }
  uint16_t at(int x, int y) const { return pixels_[index(x, y)]; }
  void fill(uint16_t value);
  uint8_t* origin() { return reinterpret_cast<uint8_t*>(&pixels_[index(0, 0)]); }
  int pitch_bytes() const { return 2 * stride_; }
  const std::vector<uint16_t>& all() const { return pixels_; }
  std::vector<uint16_t>& all() { return pixels_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  size_t index(int x, int y) const { return static_cast<size_t>((y + kGuard) * stride_ + x + kGuard); }
  int width_, height_, stride_;
  std::vector<uint16_t> pixels_;
};

// The sprite bytes held exactly (no slack behind them), so that the address sanitizer sees any read
// past their end.
class ExactBytes {
 public:
  explicit ExactBytes(const std::vector<uint8_t>& bytes);
  const RleSprite* sprite() const { return as_sprite(data_.get()); }
  const uint8_t* data() const { return data_.get(); }

 private:
  std::unique_ptr<uint8_t[]> data_;
};

// Sets up one pixel format (GetParam(): true for 5-6-5) with paletteBanks filled by a fixed pattern.
class BlitTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override;
  bool is565() const { return GetParam(); }
  uint16_t white() const { return is565() ? 0xffff : 0x7fff; }
  // Draws through the default drawer of the format.
  void draw(int x, int y, const std::vector<uint8_t>& bytes, uint32_t param = 0);
  static void set_colour(int bank, int slice, int byteOffset, uint16_t value);
  static uint16_t colour(int bank, int slice, int byteOffset);

  gh2test::ResetState state{reset_blit_state, reset_primitives_state};
};

// Name of the format parameter for test names.
std::string format_name(const ::testing::TestParamInfo<bool>& info);

}  // namespace blittest
