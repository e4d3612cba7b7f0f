// Video frames in the animation player: AVI items follow their time, Bink items advance a frame
// per call, and decoded AVI frames become 16-bit texels.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim_player_fixture.h"
#include "core/game_clock.h"
#include "gfx3d/texture.h"
#include "gfx3d/video_texture.h"
#include "platform/sys/byte_order.h"
#include "test_video.h"

namespace {

using gh2test::AnimPlayerTest;
using gh2test::texel;
using gh2test::write_video;
using plat::d3d::TexFormat;

// Packed as alpha, red, green, blue nibbles. The play tests expect the video's frames in this
// order: red, green, blue, white.
constexpr uint16_t kRed = 0xFF00, kGreen = 0xF0F0, kBlue = 0xF00F, kWhite = 0xFFFF;
// Negative, so it can't equal a 16-bit texel; that is why Step::texel is an int.
constexpr int kEnded = -1;

// Steps of an item: milliseconds to run, then the frame's colour it shows (or kEnded: reports 2).
struct Step {
  // Time since the previous step, not since the start: 1 then 149 means the item is at 150 ms.
  int32_t ms;
  int texel;
};

// Runs the steps in order on one item, so each depends on the time or frame the earlier ones left
// behind. A failed ASSERT leaves only this helper; the calling test goes on with its next case.
void play(CAnimItem& item, const std::vector<Step>& steps) {
  for (size_t i = 0; i < steps.size(); ++i) {
    const int result = item.Run(steps[i].ms);
    // A call that ends the item reports 2, and its texture is not looked at.
    if (steps[i].texel == kEnded) {
      EXPECT_EQ(result, 2) << "step " << i;
      continue;
    }
    ASSERT_EQ(result, 1) << "step " << i;
    ASSERT_NE(item.texture, nullptr);
    EXPECT_EQ(texel(item.texture, 5, 5), steps[i].texel) << "step " << i;
  }
}

// The expected colours follow from four frames of 100 ms. With a duration of 800 the steps reach
// 1, 150, 450, 650, 799 and 800 ms. The 400 ms video has started again by 450, which is 50 ms into
// it and so red; 650 falls at 250, blue, and 799 at 399, white. At exactly 800 the item is over,
// so the end of a duration is exclusive. A duration of 200 cuts the video off after green.
TEST_F(AnimPlayerTest, AnAviItemShowsTheFrameOfItsTimeAndLoopsTheVideoOnlyToFillALongerDuration) {
  write_video(host("v.avi"));
  const struct {
    const char* time;
    std::vector<Step> steps;
  } cases[] = {
      {"Time: 0,800", {{1, kRed}, {149, kGreen}, {300, kRed}, {200, kBlue}, {149, kWhite}, {1, kEnded}}},
      {"Time: 0,200", {{1, kRed}, {149, kGreen}, {50, kEnded}}},
      {"Time: 0", {{1, kRed}, {398, kWhite}, {1, kEnded}}},  // lasts as long as the video
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    ASSERT_EQ(load({"Avi: v.avi", c.time, "AviEnd:"}), 1);
    play(item(0), c.steps);
    clear_calls();
  }
}

// Elapsed time does not choose the frame here: a step of 1000 ms still moves only from red to
// green. With no duration the fifth call ends the item, after four frames. With a duration of 1000
// the frames start over after white, and the seven calls add up to 999 ms; the next 10 ms pass the
// limit and end it.
TEST_F(AnimPlayerTest, ABinkItemPlaysOneFramePerCallOnceOrLoopedUntilItsDurationIsOver) {
  write_video(host("v.bik"));
  const struct {
    const char* time;
    std::vector<Step> steps;
  } cases[] = {
      {"Time: 0", {{1, kRed}, {1000, kGreen}, {1, kBlue}, {1, kWhite}, {1, kEnded}}},
      {"Time: 0,1000",
       {{1, kRed}, {10, kGreen}, {10, kBlue}, {10, kWhite}, {10, kRed}, {10, kGreen}, {948, kBlue}, {10, kEnded}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    ASSERT_EQ(load({"Bink: v.bik", c.time, "BinkEnd:"}), 1);
    play(item(0), c.steps);
  }
}

// A packed bitmap of `rows` (bottom row first) of one pixel depth.
std::vector<uint8_t> frame(int width, int bits, const std::vector<std::vector<uint8_t>>& rows) {
  // Rows are padded to a multiple of 4 bytes, as in a Windows DIB: one 24-bit pixel takes 3 bytes,
  // and (3 + 3) & ~3 gives 4. A row passed in must not be longer than this stride, or the copy
  // below would run into the next row or past the buffer.
  const int stride = (width * bits / 8 + 3) & ~3;
  std::vector<uint8_t> out(40 + stride * rows.size(), 0);
  // The 40 header bytes are a BITMAPINFOHEADER: size, width, height, planes and bit count. The
  // fields left at zero include the compression, which means plain pixels.
  store_le<uint32_t>(&out[0], 40);
  store_le<int32_t>(&out[4], width);
  store_le<int32_t>(&out[8], static_cast<int32_t>(rows.size()));
  store_le<uint16_t>(&out[12], 1);
  store_le<uint16_t>(&out[14], static_cast<uint16_t>(bits));
  for (size_t r = 0; r < rows.size(); ++r) std::memcpy(&out[40 + r * stride], rows[r].data(), rows[r].size());
  return out;
}

class VideoTextureTest : public gh2test::PlatformTest {
 protected:
  // Runs before the base fixture's destructor, so the texture is given back while the platform
  // state still exists.
  ~VideoTextureTest() override { holder.Release(); }
  // A texture of the format, every byte 0xEE.
  CTexture& texture(TexFormat format, int width, int height) {
    // Each call replaces the texture of the one before, so one test can go through several formats
    // with the same holder.
    holder.Release();
    plat::d3d::Texture* t = nullptr;
    EXPECT_EQ(plat::d3d::create_texture(width, height, plat::d3d::pixel_format_of(format), &t), 0);
    holder.surface = holder.texture = t;
    plat::d3d::TextureLock lk;
    t->Lock(&lk);
    // The fill covers the whole pitch of every row. A texel that a copy leaves alone can then be
    // recognised by its 0xEE bytes.
    std::memset(lk.pixels, 0xEE, static_cast<size_t>(lk.pitch) * height);
    t->Unlock();
    return holder;
  }
  CTexture holder;
};

TEST_F(VideoTextureTest, TrueColourPixelsBecomeOpaqueNibblesWithNearBlackTransparent) {
  // Channels are in the stored order of a 24-bit pixel: blue, green, red. All three at 7 give a
  // fully transparent texel, while a single channel at 8 is enough for an opaque one. Only red is
  // rounded: 0x18 has nibble 1 and bit 3 set, giving 2, but blue 0x2F stays 2 and green 0x4F stays
  // 4.
  const struct {
    uint8_t b, g, r;
    uint16_t texel;
  } cases[] = {
      {7, 7, 7, 0x0000},          {8, 0, 0, 0xF000},    {0, 0, 8, 0xF100},  // bit 3 of red rounds its nibble up
      {0, 0, 0x18, 0xF200},       {0, 0, 0xF8, 0xFF00},                     // a full red nibble stays
      {0x2F, 0x4F, 0x60, 0xF642},
  };
  for (const auto& c : cases) {
    texture(TexFormat::Argb4444, 1, 1);
    copy_video_frame_to_texture(frame(1, 24, {{c.b, c.g, c.r}}).data(), &holder);
    EXPECT_EQ(texel(&holder, 0, 0), c.texel) << int{c.b} << " " << int{c.g} << " " << int{c.r};
  }
}

TEST_F(VideoTextureTest, RowsAreTurnedUpForTrueColourOnlyAndHighColourIsWidenedForA565Texture) {
  texture(TexFormat::Argb4444, 2, 2);
  // The first stored row is red and the second blue, so blue at y 0 shows that the 24-bit copy
  // reverses the rows.
  copy_video_frame_to_texture(frame(2, 24, {{0, 0, 255, 0, 0, 255}, {255, 0, 0, 255, 0, 0}}).data(), &holder);
  EXPECT_EQ(texel(&holder, 1, 0), 0xF00F) << "the top row was stored last";
  EXPECT_EQ(texel(&holder, 1, 1), 0xFF00);

  texture(TexFormat::Argb4444, 1, 2);
  // At 32 bits the fourth byte supplies the alpha nibble, 0x80 giving 8, and the first stored row
  // stays at y 0. The second pixel keeps alpha 0 although its blue is full.
  copy_video_frame_to_texture(frame(1, 32, {{0x10, 0x20, 0x30, 0x80}, {0xFF, 0, 0, 0}}).data(), &holder);
  EXPECT_EQ(texel(&holder, 0, 0), 0x8321);
  EXPECT_EQ(texel(&holder, 0, 1), 0x000F);

  // Little-endian 5-5-5 pixels, 0x7FFF and 0x0421. For a 5-6-5 texture red and green move up one
  // bit and blue stays: 0x0420 becomes 0x0840, plus 1 is 0x0841. Green's new lowest bit stays 0,
  // hence 0xFFDF for white. A 5-5-5 texture takes the values unchanged.
  const std::vector<uint8_t> highColour = frame(1, 16, {{0xFF, 0x7F}, {0x21, 0x04}});
  texture(TexFormat::Rgb565, 1, 2);
  copy_video_frame_to_texture(highColour.data(), &holder);
  EXPECT_EQ(texel(&holder, 0, 0), 0xFFDF);
  EXPECT_EQ(texel(&holder, 0, 1), 0x0841);
  texture(TexFormat::Rgb555, 1, 2);
  copy_video_frame_to_texture(highColour.data(), &holder);
  EXPECT_EQ(texel(&holder, 0, 0), 0x7FFF);
  EXPECT_EQ(texel(&holder, 0, 1), 0x0421);
}

TEST_F(VideoTextureTest, OnlyThePartOfAFrameThatTheTextureHoldsIsWritten) {
  texture(TexFormat::Argb4444, 2, 1);
  std::vector<uint8_t> row(4 * 3, 0xFF);
  copy_video_frame_to_texture(frame(4, 24, {row, row, row, row}).data(), &holder);
  EXPECT_EQ(texel(&holder, 0, 0), 0xFFFF);
  EXPECT_EQ(texel(&holder, 1, 0), 0xFFFF);

  texture(TexFormat::Pal8, 2, 1);
  copy_video_frame_to_texture(frame(4, 24, {row}).data(), &holder);
  plat::d3d::TextureLock lk;
  // Read as bytes through a lock, since a palette texel takes one byte and not two.
  holder.surface->Lock(&lk);
  EXPECT_EQ(lk.pixels[0], 0xEE) << "an 8-bit texture keeps its texels";
  EXPECT_EQ(lk.pixels[1], 0xEE);
  holder.surface->Unlock();
}

TEST_F(AnimPlayerTest, AScrollingQuadFlowsWithTheGameClockAndTakesOneAlphaPerCorner) {
  const struct {
    int ticks;
    uint32_t alphas;
  } cases[] = {{0, 0xAAAA0000}, {1000, 0xFFFFFFFF}, {37, 0x10203040}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ticks);
    gameClock.SetCounters(0, 0, 0, c.ticks);
    clear_calls();
    draw_scrolling_quad(0, 0, 64, 0, 0, 64, 64, 64, nullptr, c.alphas);
    const auto quads = primitives();
    ASSERT_EQ(quads.size(), 1u);
    // The u shift swings within 0.05 either way, while v falls steadily by one texture height per
    // 1000 ticks. At tick 37 dv is 0.037, so the lower corners have v 0.963.
    const float du = static_cast<float>(0.05 * std::sin(c.ticks * 0.1)), dv = c.ticks * 0.001f;
    for (int i = 0; i < 4; ++i) {
      const plat::d3d::D3DTLVERTEX& v = quads[0][i];
      // Corner 0 takes the highest byte and corner 3 the lowest: 0x10203040 gives corner 1 alpha
      // 0x20. The colour stays white.
      EXPECT_EQ(v.color, (c.alphas >> (24 - 8 * i) & 0xFF) << 24 | 0xFFFFFF) << i;
      EXPECT_NEAR(v.tu, (i & 1) + du, 1e-6) << i;
      EXPECT_NEAR(v.tv, (i >> 1) - dv, 1e-6) << i;
    }
    EXPECT_EQ(rec().last_render_state(plat::d3d::D3DRENDERSTATE_TEXTUREFACTOR), c.alphas);
  }
}

}  // namespace
