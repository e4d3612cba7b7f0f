// The demo set's game font: a free face renamed so the game finds it by its face name, drawing the
// evaluation's four-digit values narrower than its 50-pixel columns.
#include "demodata/game_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "display/display_fonts.h"
#include "platform/ddraw/ddraw.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window_backend.h"
#include "support/testsupport.h"

namespace {

namespace gdi = plat::gdi;

TEST(GameFont, UnreadableSourcesGiveNoFont) {
  // A bare 12-byte TrueType header: version 1.0, then a table count of 1. Used alone, it promises
  // a directory record that never comes.
  std::vector<uint8_t> header = {0, 1, 0, 0, 0, 1, 0, 16, 0, 0, 0, 0};
  // The 16-byte record added below makes the file 28 bytes long. The table's offset of 28 is thus
  // the very end, and its length of 0x1000 reaches 4096 bytes beyond it.
  std::vector<uint8_t> pastEnd = header;
  // One "head" table whose length runs past the file.
  for (int b : {int{'h'}, int{'e'}, int{'a'}, int{'d'}, 0, 0, 0, 0, 0, 0, 0, 28, 0, 0, 0x10, 0})
    pastEnd.push_back(static_cast<uint8_t>(b));
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"not a TrueType file", {'O', 'T', 'T', 'O', 0, 0, 0, 0, 0, 0, 0, 0}},
      {"directory cut short", header},
      {"table past the end", pastEnd},
      {"no head table", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_FALSE(demodata::renamed_font(c.bytes, "X", 4, 3)) << c.what;
}

TEST(GameFont, TheGameFindsItByItsFaceAndItsNumbersFitTheColumns) {
  testdata::DatasetFiles files;
  demodata::add_game_font(files);
  // The font is made from one installed on the machine, so a machine without any skips the test
  // instead of failing it.
  if (files.empty()) GTEST_SKIP() << "none of the free fonts is installed";
  const auto it = files.find(std::string("gh2lib/") + kGameFontFile);
  ASSERT_NE(it, files.end());

  gh2test::TempHome home;
  // The font is registered by path further down, so its bytes must first be a file on disk.
  const std::filesystem::path file = home.write(kGameFontFile, std::string(it->second.begin(), it->second.end()));
  plat::set_window_backend(plat::headless_window_backend());
  plat::dd::set_mode_pixel_format(plat::dd::Format::Rgb565);
  plat::dd::SurfaceDesc d;
  d.width = 200;
  d.height = 60;
  plat::dd::Surface* surface = nullptr;
  ASSERT_EQ(plat::dd::create_surface(d, &surface), plat::dd::DD_OK);
  gdi::HDC dc = gdi::get_surface_dc(surface);
  ASSERT_NE(dc, nullptr);

  // Measures "1600" at 16 points and also returns the family of the font file really used, which
  // shows whether the face was found or replaced.
  auto width_of = [dc](const char* face) {
    gdi::HFONT font = gdi::create_font(face, gdi::font_height_for_points(16), 500);
    gdi::SelectObject(dc, font);
    gdi::SIZE size{};
    gdi::GetTextExtentPoint32(dc, "1600", 4, &size);
    std::string family = gdi::font_file_family(font);
    gdi::DeleteObject(font);
    return std::make_pair(family, static_cast<int>(size.cx));
  };
  // Must be measured before the font is added; afterwards the same face name would find the demo
  // font and there would be no fallback width to compare.
  const int fallback = width_of(kGameFontFace).second;
  ASSERT_EQ(gdi::AddFontResource(file.string()), 1);
  const auto [family, width] = width_of(kGameFontFace);
  EXPECT_EQ(family, kGameFontFace);
  // The evaluation's value columns lie 50 pixels apart; the fallback face fills them.
  EXPECT_LE(width, 40);
  // Shows that the measurement can tell the two apart: a fallback as narrow as the demo font would
  // make the width check above meaningless.
  EXPECT_GT(fallback, 44);
  // The device context was taken from the surface, so it is released first.
  gdi::release_dc(dc);
  plat::dd::release_surface(surface);
  gdi::RemoveFontResource(file.string());
}

}  // namespace
