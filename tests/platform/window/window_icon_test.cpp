/*
 * Checks how window icons are read from BMP resources, using pictures built in memory. They are
 * registered under the names 201 to 205 while the program's statics are initialised; each test
 * then sets icons by name on a new headless window and reads the pixels back. Two of the pictures
 * are usable and three are each unusable in a different way.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sys/byte_order.h"
#include "platform/sys/resources.h"
#include "platform/window/reset.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "support/testsupport.h"

using namespace plat;

namespace {

// A BMP picture: `bits` 24 or 32, rows bottom-up unless `topDown`; pixel (x, y) has blue x, green
// y and red 0x80 (alpha 0x40 at 32 bits).
std::vector<uint8_t> bmp(int w, int h, int bits, bool topDown = false, uint32_t compression = 0) {
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes and fill 12.
  const size_t stride = (static_cast<size_t>(w) * bits / 8 + 3) & ~size_t{3};
  std::vector<uint8_t> out(54 + stride * h, 0);
  out[0] = 'B';
  out[1] = 'M';
  store_le<uint32_t>(&out[2], static_cast<uint32_t>(out.size()));
  store_le<uint32_t>(&out[10], 54);
  store_le<uint32_t>(&out[14], 40);
  store_le<int32_t>(&out[18], w);
  // A negative height is how BMP marks rows stored from the top down.
  store_le<int32_t>(&out[22], topDown ? -h : h);
  store_le<uint16_t>(&out[26], 1);
  store_le<uint16_t>(&out[28], static_cast<uint16_t>(bits));
  store_le<uint32_t>(&out[30], compression);
  for (int y = 0; y < h; ++y) {
    // Bottom-up files hold the top row last: with h = 2, row y = 0 goes to stored row 1.
    uint8_t* row = &out[54 + stride * (topDown ? y : h - 1 - y)];
    for (int x = 0; x < w; ++x) {
      uint8_t* p = row + x * bits / 8;
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 0x80;
      if (bits == 32) p[3] = 0x40;
    }
  }
  return out;
}

// These must stay above kIcons, and kIcons above kRegistered: statics in one file are initialised
// in order, and the entries keep pointers into these vectors.
const std::vector<uint8_t> kBottomUp24 = bmp(3, 2, 24);
const std::vector<uint8_t> kTopDown32 = bmp(2, 3, 32, true);
const std::vector<uint8_t> kRle = bmp(2, 2, 24, false, 1);
const std::vector<uint8_t> kTooLarge = bmp(300, 1, 24);
const std::vector<uint8_t> kShort = [] {
  std::vector<uint8_t> b = bmp(4, 4, 24);
  // One byte short: the header still gives 54 + 4 * 12 = 102 bytes, but only 101 are there.
  b.resize(b.size() - 1);
  return b;
}();

const ResourceEntry kIcons[] = {
    {"ICON", "201", kBottomUp24.data(), kBottomUp24.size()},
    {"ICON", "202", kTopDown32.data(), kTopDown32.size()},
    {"ICON", "203", kRle.data(), kRle.size()},
    {"ICON", "204", kTooLarge.data(), kTooLarge.size()},
    {"ICON", "205", kShort.data(), kShort.size()},
};
const bool kRegistered = register_resources(kIcons, sizeof kIcons / sizeof kIcons[0]);

class WindowIcon : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_window_state};
  void SetUp() override {
    ASSERT_TRUE(kRegistered);
    set_window_backend(headless_window_backend());
    WindowDesc d;
    d.title = "GH2_MAIN";
    hwnd = create_main_window(d);
    ASSERT_NE(hwnd, nullptr);
  }
  HWND hwnd = nullptr;
};

TEST_F(WindowIcon, PicturesAreReadTopRowFirstWhateverTheirRowOrder) {
  struct Case {
    const char* name;
    int w, h;
    uint32_t alpha;
  };
  for (const Case& c : {Case{"201", 3, 2, 0xFF}, Case{"202", 2, 3, 0x40}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(set_window_icon(hwnd, c.name));
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(get_window_icon(hwnd, &pixels, &w, &h));
    ASSERT_EQ(w, c.w);
    ASSERT_EQ(h, c.h);
    // Pixels come back as alpha, red, green, blue from the top bits down: (2, 1) of 201 is
    // 0xFF800102 and (1, 2) of 202 is 0x40800201. A 24-bit picture counts as opaque.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(pixels[static_cast<size_t>(y) * w + x], c.alpha << 24 | 0x800000u | uint32_t(y) << 8 | uint32_t(x));
  }
}

TEST_F(WindowIcon, AnUnusablePictureLeavesTheIconAsItWas) {
  ASSERT_TRUE(set_window_icon(hwnd, "201"));
  // In turn: marked as compressed, 300 pixels wide, one byte short, and not among the icons
  // registered here.
  for (const char* name : {"203", "204", "205", "999"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(set_window_icon(hwnd, name));
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(get_window_icon(hwnd, &pixels, &w, &h));
    // Still the 3 by 2 size of 201, so a failed call has not replaced the icon.
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
  }
}

TEST_F(WindowIcon, ANewWindowHasNone) {
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  EXPECT_FALSE(get_window_icon(hwnd, &pixels, &w, &h));
}

}  // namespace
