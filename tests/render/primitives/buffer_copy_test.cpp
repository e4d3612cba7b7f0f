/*
 * Checks the two byte movers that work on the render target: scroll_render_buffer shifts the
 * picture inside its own memory, and copy_render_buffer copies it out to another buffer.
 * Picture::make lays out random bytes between guard bytes and installs them as the target, so each
 * test must call it, directly or through SetUp, before it scrolls or copies. The scroll is
 * compared with a model that writes to a second buffer. The copy tests compare the whole
 * destination, so bytes that should stay untouched count too.
 */
#include "render/primitives/buffer_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "render/primitives/render_target.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace buffer_copy_test {

namespace {

constexpr uint8_t kGuard = 0xA5;
constexpr int kFrame = 16;  // guard bytes before and after the picture

// A picture of pitch x height bytes inside guard bytes, installed as the render target.
class Picture : public ::testing::Test {
 protected:
  // The pitch is in bytes and may exceed two bytes per pixel of width, as in a picture 20 pixels
  // wide with pitch 48. The target is installed anew on each call because assign may move the
  // memory. A fixed seed gives the same picture on every run.
  void make(int32_t width, int32_t pitch, int32_t height, uint32_t seed) {
    pitch_ = pitch;
    height_ = height;
    memory_.assign(static_cast<size_t>(pitch) * height + 2 * kFrame, kGuard);
    std::mt19937 rng(seed);
    for (int32_t i = 0; i < pitch * height; ++i) pixels()[i] = static_cast<uint8_t>(rng());
    set_render_target(pixels(), pitch, width, height);
  }
  gh2test::ResetState state{reset_primitives_state};

  uint8_t* pixels() { return memory_.data() + kFrame; }
  std::vector<uint8_t> picture() { return {pixels(), pixels() + static_cast<size_t>(pitch_) * height_}; }
  bool guards_intact() const {
    for (int i = 0; i < kFrame; ++i) {
      if (memory_[i] != kGuard || memory_[memory_.size() - 1 - i] != kGuard) return false;
    }
    return true;
  }

  std::vector<uint8_t> memory_;
  int32_t pitch_ = 0, height_ = 0;
};

// The scroll of a copy: each destination byte whose source lies inside the picture takes it; the
// others keep their old value.
std::vector<uint8_t> scrolled(const std::vector<uint8_t>& old, int32_t pitch, int32_t height, int direction, int32_t dx,
                              int32_t dy) {
  std::vector<uint8_t> out = old;
  // With a shift of the full pitch or height no byte has a source left, so the picture stays as it
  // is: dx 8 with pitch 16, or dy 6 with height 6.
  if (2 * dx >= pitch || dy >= height) return out;
  for (int32_t r = 0; r < height; ++r) {
    for (int32_t x = 0; x < pitch; ++x) {
      // The direction tells where the picture moves, so the source lies on the opposite side:
      // moving down by dy, row r takes row r - dy. With neither bit set the picture moves up and
      // left. Columns are counted in bytes over the full pitch, so any gap after the width moves
      // as well.
      const int32_t sr = (direction & SCROLL_DOWN) ? r - dy : r + dy;
      const int32_t sx = (direction & SCROLL_RIGHT) ? x - 2 * dx : x + 2 * dx;
      // Reads from old and not from out, so a byte that has already been moved is not moved again.
      if (sr >= 0 && sr < height && sx >= 0 && sx < pitch) out[r * pitch + x] = old[sr * pitch + sx];
    }
  }
  return out;
}

TEST_F(Picture, ScrollInPlaceEqualsACopyThroughATemporaryBuffer) {
  struct Case {
    int32_t width, pitch, height, dx, dy;
  } cases[] = {{13, 26, 7, 1, 0}, {13, 26, 7, 0, 1}, {13, 26, 7, 3, 2}, {20, 48, 9, 7, 5},  {20, 40, 9, 19, 8},
               {8, 16, 6, 0, 0},  {8, 16, 6, 8, 1},  {8, 16, 6, 1, 6},  {64, 128, 3, 31, 2}};
  uint32_t seed = 1;
  for (const Case& c : cases) {
    for (int direction = 0; direction < 4; ++direction) {
      make(c.width, c.pitch, c.height, seed++);
      // The model has to run before the scroll, while the target still holds the old picture.
      const std::vector<uint8_t> expected = scrolled(picture(), c.pitch, c.height, direction, c.dx, c.dy);
      scroll_render_buffer(direction, c.dx, c.dy);
      EXPECT_EQ(picture(), expected) << "direction " << direction << " pitch " << c.pitch << " dx " << c.dx << " dy "
                                     << c.dy;
      EXPECT_TRUE(guards_intact());
    }
  }
}

TEST_F(Picture, ScrollLeftByOnePixelKeepsTheLastColumn) {
  make(4, 8, 2, 0);
  const uint16_t start[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::memcpy(pixels(), start, sizeof start);
  scroll_render_buffer(0, 1, 0);
  uint16_t after[8];
  std::memcpy(after, pixels(), sizeof after);
  // The last pixel of each row has no source to its right and keeps its value, so 4 and 8 appear
  // twice.
  const uint16_t expected[8] = {2, 3, 4, 4, 6, 7, 8, 8};
  EXPECT_EQ(0, std::memcmp(after, expected, sizeof after));
}

TEST_F(Picture, ScrollWithNegativeDeltaOrWithoutTargetMovesNothing) {
  make(8, 16, 4, 3);
  const std::vector<uint8_t> before = picture();
  scroll_render_buffer(0, -1, 0);
  scroll_render_buffer(1, 0, -2);
  EXPECT_EQ(picture(), before);
  reset_render_target();
  scroll_render_buffer(0, 1, 1);  // no target: nothing to do, nothing touched
  EXPECT_EQ(picture(), before);
}

// Copies from a 6 x 4 target (pitch 12) into a destination of the given pitch.
class Copy : public Picture {
 protected:
  void SetUp() override {
    make(6, 12, 4, 7);
    // The copy applies this to the destination only: output starts one destination row down, while
    // reading starts at the first byte of the target.
    renderTarget.clipTop = 1;
  }
  std::vector<uint8_t> copy(int32_t dstPitch, uint32_t total) {
    // Six rows hold the one skipped for clipTop, the four of the target and a spare one that shows
    // writes past the end.
    std::vector<uint8_t> dst(static_cast<size_t>(dstPitch) * 6, 0);
    copy_render_buffer(dst.data(), dstPitch, total);
    return dst;
  }
};

TEST_F(Copy, DestinationNarrowerThanARowTakesNothing) {
  const std::vector<uint8_t> dst = copy(11, 48);
  EXPECT_EQ(dst, std::vector<uint8_t>(dst.size(), 0));
}

TEST_F(Copy, EqualPitchCopiesTheByteCountInOneBlockBelowClipTop) {
  // The count is in bytes and need not end on a row: 30 bytes are two and a half rows of 12.
  const std::vector<uint8_t> dst = copy(12, 30);
  std::vector<uint8_t> expected(dst.size(), 0);
  std::memcpy(expected.data() + 12, pixels(), 30);
  EXPECT_EQ(dst, expected);
}

TEST_F(Copy, EqualPitchNeverReadsPastTheTarget) {
  const std::vector<uint8_t> dst = copy(12, 1000);  // more than the 48 bytes of the target
  std::vector<uint8_t> expected(dst.size(), 0);
  std::memcpy(expected.data() + 12, pixels(), 48);
  EXPECT_EQ(dst, expected);
}

TEST_F(Copy, WiderPitchCopiesEveryRowAndLeavesTheGaps) {
  renderTarget.clipRight = 5;  // a row is 10 bytes; source rows follow each other without gaps
  // A total of 0 does not limit this path, which goes row by row. Row 1 of the copy reads source
  // bytes 10 to 19 and lands at destination byte 32.
  const std::vector<uint8_t> dst = copy(16, 0);
  std::vector<uint8_t> expected(dst.size(), 0);
  for (int r = 0; r < 4; ++r) std::memcpy(expected.data() + (r + 1) * 16, pixels() + r * 10, 10);
  EXPECT_EQ(dst, expected);
}

TEST_F(Copy, NullDestinationOrTargetCopiesNothing) {
  copy_render_buffer(nullptr, 12, 48);
  reset_render_target();
  EXPECT_EQ(copy(12, 48), std::vector<uint8_t>(72, 0));
}

}  // namespace
}  // namespace buffer_copy_test
