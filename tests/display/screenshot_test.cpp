/*
 * Tests how frames are written as 16-bit TGA files. write_tga16 writes one image to a given path,
 * while capture_frame takes the size from the screen globals and picks the folder and number, for
 * a screenshot or for a movie. The tests build frames in memory, read the files back with a small
 * reader of their own and compare pixels, sizes and names. The globals are reset through the
 * fixture's state member.
 */
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "display/reset.h"
#include "display/screenshot.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace {

// A plain reader of uncompressed 16-bit true-colour TGA files: header fields and the pixels in
// top-down order.
struct TgaImage {
  // Stays false until all the pixels have been read, so a test must check it before using them.
  // The header fields may be filled in even when it is false.
  bool ok = false;
  int imageType = 0, width = 0, height = 0, depth = 0, descriptor = 0;
  size_t fileBytes = 0;
  std::vector<uint16_t> pixels;  // row 0 is the top row
};

TgaImage read_tga(const std::filesystem::path& path) {
  TgaImage img;
  std::ifstream in(path, std::ios::binary);
  if (!in) return img;
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  img.fileBytes = b.size();
  if (b.size() < 18) return img;
  // TGA stores numbers with the low byte first; the shift binds tighter than the or.
  auto u16 = [&](size_t at) { return static_cast<int>(b[at] | b[at + 1] << 8); };
  const size_t idLength = b[0];
  img.imageType = b[2];
  img.width = u16(12);
  img.height = u16(14);
  img.depth = b[16];
  img.descriptor = b[17];
  // Bit 0x20 of the descriptor marks a file whose first row is the top one. When it is clear, row
  // 0 of a 3-row file goes to y = 2.
  const bool bottomUp = (img.descriptor & 0x20) == 0;
  const size_t start = 18 + idLength;
  // The length is checked before any pixel is read, so a cut-off file can't lead the loops past
  // the end of b.
  if (img.depth != 16 || b.size() < start + size_t(img.width) * img.height * 2) return img;
  img.pixels.resize(size_t(img.width) * img.height);
  for (int row = 0; row < img.height; ++row) {
    const int y = bottomUp ? img.height - 1 - row : row;
    for (int x = 0; x < img.width; ++x) {
      const size_t at = start + (size_t(row) * img.width + x) * 2;
      img.pixels[size_t(y) * img.width + x] = static_cast<uint16_t>(u16(at));
    }
  }
  img.ok = true;
  return img;
}

class ScreenshotTest : public gh2test::PlatformTest {
 protected:
  // Masks for 5-6-5 pixels. A test that wants another format sets its own before writing.
  void SetUp() override { set_colour_format_words(0xF800, 0x07E0, 0x001F); }
  gh2test::ResetState state{reset_display_state, reset_primitives_state, reset_base_state};
  std::filesystem::path movie_dir(const std::string& name = "movie") const { return home.drive_c() / name; }

  // A frame of the screen's size, pitch one pixel wider than the row, with distinct rows.
  std::vector<uint16_t> frame(int32_t w, int32_t h, int32_t pitchPixels) {
    // Columns beyond the width keep 0xABCD, which would show up in the file if the writer ignored
    // the pitch.
    std::vector<uint16_t> f(size_t(pitchPixels) * h, 0xABCD);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) f[size_t(y) * pitchPixels + x] = static_cast<uint16_t>(y * 31 + x);
    return f;
  }
};

TEST_F(ScreenshotTest, FullScreenFrameIsWrittenBottomUpAsFiveFiveFive) {
  // The screen size isn't set here: the test relies on the globals starting at 1024 x 768.
  std::vector<uint16_t> f = frame(1024, 768, 1024);
  f[0] = 0xF800;           // top left: pure red
  f[1] = 0x07E0;           // pure green
  f[2] = 0xFFFF;           // white
  f[767 * 1024] = 0x001F;  // bottom left: pure blue
  uiFlags.store(UF_SCREENSHOT);
  capture_frame(reinterpret_cast<const uint8_t*>(f.data()), 2048);

  const TgaImage img = read_tga(movie_dir() / "test0000.tga");
  ASSERT_TRUE(img.ok);
  EXPECT_EQ(img.fileBytes, 18u + 1572864u);
  EXPECT_EQ(img.imageType, 2);
  EXPECT_EQ(img.width, 1024);
  EXPECT_EQ(img.height, 768);
  EXPECT_EQ(img.depth, 16);
  // Bit 0x20 is clear, so the rows run from bottom to top; the low bits name one attribute bit
  // beside the 15 colour bits.
  EXPECT_EQ(img.descriptor, 1);
  EXPECT_EQ(img.pixels[0], 0x7C00);
  EXPECT_EQ(img.pixels[1], 0x03E0);
  EXPECT_EQ(img.pixels[2], 0x7FFF);
  EXPECT_EQ(img.pixels[767 * 1024], 0x001F);
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    ASSERT_EQ(img.pixels[i] & 0x8000, 0) << i;
    const uint16_t p = f[i];
    // Red moves down one bit, green loses the lowest of its six bits and moves down as well, and
    // blue stays. So 0x07E0 becomes 0x03E0 and 0xFFFF becomes 0x7FFF, with the top bit clear.
    ASSERT_EQ(img.pixels[i], ((p & 0xF800) >> 1) | ((p & 0x07C0) >> 1) | (p & 0x1F)) << i;
  }
}

TEST_F(ScreenshotTest, FiveFiveFiveFrameIsWrittenUnchangedWithItsPitch) {
  set_colour_format_words(0x7C00, 0x03E0, 0x001F);
  const std::vector<uint16_t> f = frame(5, 3, 7);
  std::filesystem::create_directories(home.drive_c());
  const auto path = std::string("c:\\shot.tga");
  // The pitch of 14 bytes covers 7 pixels, of which 5 are written per row: 5 * 3 * 2 = 30 bytes
  // after the header. The masks are already 5-5-5, so the values pass through unchanged.
  ASSERT_TRUE(write_tga16(path.c_str(), reinterpret_cast<const uint8_t*>(f.data()), 5, 3, 14));
  const TgaImage img = read_tga(home.drive_c() / "shot.tga");
  ASSERT_TRUE(img.ok);
  EXPECT_EQ(img.fileBytes, 18u + 30u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(img.pixels[size_t(y) * 5 + x], f[size_t(y) * 7 + x]);
}

TEST_F(ScreenshotTest, WidthOfFourThousandNinetySixWritesNothing) {
  std::vector<uint16_t> f(4096, 0);
  std::filesystem::create_directories(home.drive_c());
  // 4096 is the first width refused, and it is refused before a file is created; 4095 still works
  // with the same buffer and pitch.
  EXPECT_FALSE(write_tga16("c:\\wide.tga", reinterpret_cast<const uint8_t*>(f.data()), 4096, 1, 8192));
  EXPECT_FALSE(std::filesystem::exists(home.drive_c() / "wide.tga"));
  EXPECT_TRUE(write_tga16("c:\\wide.tga", reinterpret_cast<const uint8_t*>(f.data()), 4095, 1, 8192));
}

TEST_F(ScreenshotTest, NumbersGoOnAndTheHundredthOverwritesNinetyNine) {
  screenWidth = 4;
  screenHeight = 2;
  std::vector<uint16_t> f = frame(4, 2, 4);
  // Each capture takes the next free number, so two calls leave 0000 and 0001.
  capture_frame(reinterpret_cast<const uint8_t*>(f.data()), 8);
  capture_frame(reinterpret_cast<const uint8_t*>(f.data()), 8);
  EXPECT_TRUE(std::filesystem::exists(movie_dir() / "test0001.tga"));

  for (int n = 2; n < 100; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "test%4.4d.tga", n);
    // The temporary stream closes at the end of the statement, so the three bytes are on disk
    // before the next capture.
    std::ofstream(movie_dir() / name) << "old";
  }
  capture_frame(reinterpret_cast<const uint8_t*>(f.data()), 8);
  // With no number free up to 99 the last file is replaced: it now holds 18 + 4 * 2 * 2 = 34 bytes
  // instead of three.
  EXPECT_EQ(std::filesystem::file_size(movie_dir() / "test0099.tga"), 18u + 16u);
  EXPECT_FALSE(std::filesystem::exists(movie_dir() / "test0100.tga"));
}

TEST_F(ScreenshotTest, MovieFramesGoIntoTheMovieFolder) {
  std::filesystem::create_directories(movie_dir("movie0"));
  // Must run before the first movie frame, as it fixes the folder: movie0 exists, so number 1 is
  // chosen.
  choose_movie_number();
  EXPECT_EQ(movieNumber, 1);
  screenWidth = 2;
  screenHeight = 2;
  runFlags.store(RF_MOVIE_CAPTURE);
  std::vector<uint16_t> f = frame(2, 2, 2);
  capture_frame(reinterpret_cast<const uint8_t*>(f.data()), 4);
  capture_frame(reinterpret_cast<const uint8_t*>(f.data()), 4);
  EXPECT_TRUE(std::filesystem::exists(movie_dir("movie1") / "testani0000.tga"));
  EXPECT_TRUE(std::filesystem::exists(movie_dir("movie1") / "testani0001.tga"));
  // movieFrame is the number of the next frame: 0 and 1 have been written.
  EXPECT_EQ(movieFrame, 2);
}

}  // namespace
