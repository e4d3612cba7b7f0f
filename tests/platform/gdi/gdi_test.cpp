/*
 * Draws text, shapes and bitmaps through a device context on a 320 x 200 surface and judges the
 * result by reading the surface's pixels back. Text calls are also recorded, so tests can compare
 * what was asked for with what was drawn. The fixture starts each test with a white surface, a
 * selected 12-point font and an empty record; the box of non-white pixels is the main measure of
 * where text landed. Bitmap tests build their own small file images in memory.
 */
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/reset.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/reset.h"
#include "platform/sys/resources.h"
#include "platform/testing/text_recorder.h"
#include "platform/window/window_backend.h"
#include "support/testsupport.h"

using namespace plat;
using namespace plat::gdi;

namespace {

class GdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_window_backend(headless_window_backend());
    text_record(true);
    // Must come before the surface is created: the description names no format, and the pixel
    // constants in these tests are 5-6-5 values.
    dd::set_mode_pixel_format(dd::Format::Rgb565);
    dd::SurfaceDesc d;
    d.width = 320;
    d.height = 200;
    ASSERT_EQ(dd::create_surface(d, &surface), dd::DD_OK);
    dc = get_surface_dc(surface);
    ASSERT_NE(dc, nullptr);
    RECT all{0, 0, 320, 200};
    FillRect(dc, &all, RGB(255, 255, 255));
    font = create_font("Arial", font_height_for_points(12), FW_MEDIUM);
    ASSERT_NE(font, nullptr);
    SelectObject(dc, font);
    // Tests compare exact call counts, so the record has to start empty.
    clear_text_calls();
  }
  void TearDown() override {
    // The context belongs to the fixture. A test that swaps it must leave a live one in dc for
    // this call.
    release_dc(dc);
    text_record(false);
  }
  // Runs before the set-up and after the tear-down.
  gh2test::ResetState state{reset_gdi_state, reset_ddraw_state};
  uint16_t px(int x, int y) const {
    uint16_t v;
    std::memcpy(&v, surface->pixels() + y * surface->pitch() + x * 2, 2);
    return v;
  }
  // The box of pixels that are not white; empty (right <= left) when there are none.
  RECT ink(RECT in) const {
    // Starts inside out, so the first inked pixel sets all four sides; a single one at (5, 7)
    // gives {5, 7, 6, 8}, with right and bottom exclusive. Without ink, right stays at in.left.
    // The area must lie within the surface, since pixels are read unchecked.
    RECT box{in.right, in.bottom, in.left, in.top};
    for (int y = in.top; y < in.bottom; ++y)
      for (int x = in.left; x < in.right; ++x)
        if (px(x, y) != 0xFFFF) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
  }
  // Measures with the font currently selected in dc; the length -1 means the string ends at its
  // zero byte.
  int width_of(const std::string& s) {
    SIZE sz;
    GetTextExtentPoint32(dc, s.c_str(), -1, &sz);
    return sz.cx;
  }
  dd::Surface* surface = nullptr;
  HDC dc = nullptr;
  HFONT font = nullptr;
};

TEST_F(GdiTest, ArialIsServedByLiberationSansAt96Dpi) {
  EXPECT_EQ(font_file_family(font), "Liberation Sans");
  // 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels. The minus sign asks for character height,
  // not cell height, which is why the cell measured below is a little taller than 16.
  EXPECT_EQ(font_height_for_points(12), -16);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_GE(tm.tmHeight, 17);
  EXPECT_LE(tm.tmHeight, 19);
  EXPECT_EQ(font_file_family(create_font("No Such Face", -12)), "Liberation Sans");
}

TEST_F(GdiTest, WordBreakFollowsWordByWordMeasurement) {
  const std::string text = "Die Truppen des Imperiums ziehen durch den dunklen Wald nach Norden.";
  const int width = 150;
  // Greedy wrap by measuring the growing line word by word.
  std::vector<std::string> expected;
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    std::string candidate = line.empty() ? word : line + " " + word;
    // A word too wide by itself still gets its own line; without the test for an empty line, an
    // empty one would be pushed before it.
    if (!line.empty() && width_of(candidate) > width) {
      expected.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
  }
  // The loop stores a line only when the next word overflows it, so the last one is still pending
  // here.
  expected.push_back(line);
  // Guards the comparison: a text that fitted on one or two lines would hardly test the wrapping.
  ASSERT_GE(expected.size(), 3u);
  EXPECT_EQ(layout_text_lines(dc, text, width, DT_WORDBREAK), expected);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  // Begins with no height. DT_CALCRECT moves the bottom to fit the lines, hence 10 + h, and the
  // right edge may not grow past the given width.
  RECT r{10, 10, 10 + width, 10};
  int h = DrawText(dc, text.c_str(), -1, &r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(h, static_cast<int>(expected.size()) * tm.tmHeight);
  EXPECT_EQ(r.bottom, 10 + h);
  EXPECT_LE(r.right, 10 + width);
  EXPECT_TRUE(recorded_text_calls().empty());  // measuring draws and records nothing
  RECT all{0, 0, 320, 200};
  EXPECT_EQ(ink(all).right, 0);
}

TEST_F(GdiTest, UmlautsDrawGlyphs) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  int x = 10;
  // Single bytes in the Western code page: capital A, O and U with umlaut, then sharp s. The
  // strings are not UTF-8, so each letter has length 1.
  for (const char* ch : {"\xC4", "\xD6", "\xDC", "\xDF"}) {
    TextOut(dc, x, 10, ch, 1);
    RECT box = ink(RECT{x, 0, x + width_of(ch), 40});
    EXPECT_GT(box.right - box.left, 2) << static_cast<int>(static_cast<unsigned char>(*ch));
    EXPECT_GT(box.bottom - box.top, 5);
    // A step of 30 is wider than a letter at this size, so each box holds the ink of one glyph.
    x += 30;
  }
  auto calls = recorded_text_calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].text, "\xC4");
  // The record keeps the face name that was asked for, not the family of the font file that serves
  // it.
  EXPECT_EQ(calls[0].face, "Arial");
  EXPECT_EQ(calls[0].bkMode, TRANSPARENT);
}

// Text composed over a colour key (pure green) and copied without the key: a blended edge would
// leave green-tinted pixels round every letter.
TEST_F(GdiTest, TextWithoutSmoothingLeavesOnlyTheKeyAndTheTextColour) {
  const uint16_t key = 0x07E0, black = 0;
  RECT all{0, 0, 320, 200};
  for (const int smooth : {1, 0}) {
    FillRect(dc, &all, RGB(0, 255, 0));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // SetTextSmoothing returns the previous setting. Both passes expect 1 because each starts with
    // a fresh context.
    EXPECT_EQ(SetTextSmoothing(dc, smooth), 1) << "a new device context smooths";
    TextOut(dc, 10, 10, "Magische Waffen", -1);
    int inked = 0, mixed = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x) {
        // Text and key are the two pure colours; a blended edge pixel equals neither and counts as
        // mixed.
        if (px(x, y) == black)
          ++inked;
        else if (px(x, y) != key)
          ++mixed;
      }
    EXPECT_GT(inked, 50) << smooth;
    if (smooth)
      EXPECT_GT(mixed, 0) << "blended edges";
    else
      EXPECT_EQ(mixed, 0) << "no pixel between key and text";
    // A new context proves that the setting belongs to the context and not to the surface. It
    // comes without the test's font, which must be selected again, and the last one is left for
    // TearDown to release.
    release_dc(dc);
    dc = get_surface_dc(surface);
    SelectObject(dc, font);
  }
}

// The menus' small face without smoothing: an umlaut's dots are fainter than half a pixel, yet
// must be drawn ("Gerät", not "Gerat").
TEST_F(GdiTest, TextWithoutSmoothingKeepsTheUmlautsDots) {
  const struct {
    const char *plain, *umlaut;
  } pairs[] = {{"a", "\xE4"}, {"o", "\xF6"}, {"u", "\xFC"}, {"A", "\xC4"}, {"O", "\xD6"}, {"U", "\xDC"}};
  for (const int points : {8, 12}) {
    const HFONT small = create_font("Arial", font_height_for_points(points), FW_MEDIUM);
    ASSERT_NE(small, nullptr);
    SelectObject(dc, small);
    SetTextSmoothing(dc, 0);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (const auto& p : pairs) {
      RECT all{0, 0, 320, 200};
      FillRect(dc, &all, RGB(255, 255, 255));
      TextOut(dc, 10, 10, p.plain, 1);
      TextOut(dc, 60, 10, p.umlaut, 1);
      // Both letters are drawn at the same height in separate 50-pixel columns, so their tops and
      // bottoms can be compared directly.
      const RECT plain = ink(RECT{0, 0, 50, 60}), umlaut = ink(RECT{50, 0, 100, 60});
      // An empty box would have its top at the lower edge of the area and make the next comparison
      // meaningless.
      ASSERT_GT(plain.right, plain.left) << p.plain << " " << points;
      // The dots must reach at least two rows above the plain letter; one row could come from
      // rounding of the letter's own shape.
      EXPECT_LT(umlaut.top, plain.top - 1) << "dots above " << p.plain << " at " << points << " points";
      EXPECT_EQ(umlaut.bottom, plain.bottom) << p.plain << " " << points;
    }
    // The small font has to leave the context before it is deleted, as a selected GDI object must
    // not be destroyed.
    SelectObject(dc, font);
    DeleteObject(small);
  }
}

TEST_F(GdiTest, DrawTextPlacesLinesByItsFlags) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  struct Case {
    uint32_t flags;
    const char* what;
  } cases[] = {{DT_CENTER | DT_VCENTER | DT_SINGLELINE, "centre"}, {DT_RIGHT | DT_SINGLELINE, "right"}};
  for (const auto& c : cases) {
    RECT all{0, 0, 320, 200};
    FillRect(dc, &all, RGB(255, 255, 255));
    // The middle is ((20 + 220) / 2, (20 + 120) / 2) = (120, 70). The vertical tolerance is wider
    // because the cell is what gets centred, and "OK" leaves its descent empty.
    RECT r{20, 20, 220, 120};
    DrawText(dc, "OK", -1, &r, c.flags);
    RECT box = ink(all);
    if (c.flags & DT_CENTER) {
      EXPECT_NEAR((box.left + box.right) / 2, 120, 2) << c.what;
      EXPECT_NEAR((box.top + box.bottom) / 2, 70, 4) << c.what;
    } else {
      EXPECT_NEAR(box.right, 220, 2) << c.what;
      // Without DT_VCENTER the line stays at the top of the rectangle, which begins at 20.
      EXPECT_LT(box.bottom, 45) << c.what;
    }
  }
  auto calls = recorded_text_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].flags, static_cast<uint32_t>(DT_RIGHT | DT_SINGLELINE));
  EXPECT_EQ(calls[1].rect.right, 220);
}

TEST_F(GdiTest, ClippingAndEllipsis) {
  SetBkMode(dc, TRANSPARENT);
  // Has no space to break at, so word wrapping cannot make it fit in 50 pixels.
  const char* longWord = "Donaudampfschifffahrtsgesellschaft";
  RECT r{10, 10, 60, 60};
  DrawText(dc, longWord, -1, &r, DT_WORDBREAK);
  EXPECT_LE(ink(RECT{0, 0, 320, 200}).right, 60);  // clipped to the rectangle
  RECT all{0, 0, 320, 200};
  FillRect(dc, &all, RGB(255, 255, 255));
  // DT_NOCLIP is set so that only the ellipsis can hold the text within the rectangle.
  DrawText(dc, longWord, -1, &r, DT_WORDBREAK | DT_NOCLIP | DT_END_ELLIPSIS);
  RECT box = ink(all);
  EXPECT_LE(box.right, 60);  // the ellipsis keeps it inside
  EXPECT_GT(box.right - box.left, 20);
  FillRect(dc, &all, RGB(255, 255, 255));
  DrawText(dc, longWord, -1, &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(ink(all).right, 100);  // no clip: it runs on
}

TEST_F(GdiTest, OpaqueBackgroundAndAlignmentSavedAndRestored) {
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 0, 255));
  SetTextColor(dc, RGB(255, 255, 255));
  uint32_t old = SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
  EXPECT_EQ(old, static_cast<uint32_t>(TA_LEFT | TA_TOP));
  // With this alignment (200, 100) is the lower right corner of the text cell, so the cell ends
  // just before column 200 and row 100. Row 98 lies below the baseline of "ab" and shows plain
  // background.
  TextOut(dc, 200, 100, "ab", 2);
  EXPECT_EQ(px(198, 98), 0x001F);  // inside the cell, left of and above (200, 100)
  EXPECT_EQ(px(201, 98), 0xFFFF);
  EXPECT_EQ(SetTextAlign(dc, old), static_cast<uint32_t>(TA_RIGHT | TA_BOTTOM));
  EXPECT_EQ(GetTextAlign(dc), old);
}

TEST_F(GdiTest, RectanglesAndLines) {
  SetDCPenColor(dc, RGB(255, 0, 0));
  SetDCBrushColor(dc, RGB(0, 255, 0));
  // Right and bottom are exclusive: the pen's border runs through column 19 and column 20 stays
  // white, while the brush fills the inside.
  Rectangle(dc, 10, 10, 20, 20);
  EXPECT_EQ(px(10, 10), 0xF800);
  EXPECT_EQ(px(19, 15), 0xF800);
  EXPECT_EQ(px(15, 15), 0x07E0);
  EXPECT_EQ(px(20, 15), 0xFFFF);
  MoveToEx(dc, 30, 30, nullptr);
  LineTo(dc, 40, 35);
  EXPECT_EQ(px(30, 30), 0xF800);
  EXPECT_EQ(px(40, 35), 0xFFFF);  // the end point is left out
  int n = 0;
  for (int x = 30; x <= 40; ++x)
    for (int y = 30; y <= 35; ++y) n += px(x, y) == 0xF800;
  // The line is flatter than 45 degrees, so it sets one pixel per column: 30 to 39, without the
  // end point.
  EXPECT_EQ(n, 10);
}

TEST_F(GdiTest, StretchDIBitsOfEachDepth) {
  // 2 x 1 pictures: red, blue; stretched to 4 x 2 at (0, 0).
  struct Case {
    int bpp;
    uint32_t compression;
    std::vector<uint8_t> bits;
  } cases[] = {
      {24, BI_RGB, {0, 0, 255, 255, 0, 0, 0, 0}},
      {32, BI_RGB, {0, 0, 255, 0, 255, 0, 0, 0}},
      {16, BI_RGB, {0x00, 0x7C, 0x1F, 0x00}},  // 5-5-5
      {16, BI_BITFIELDS, {0x00, 0xF8, 0x1F, 0x00}},
  };
  for (const auto& c : cases) {
    BITMAPINFO bi;
    bi.bmiHeader.biWidth = 2;
    // A negative height marks the rows as running from top to bottom.
    bi.bmiHeader.biHeight = -1;
    bi.bmiHeader.biBitCount = static_cast<uint16_t>(c.bpp);
    bi.bmiHeader.biCompression = c.compression;
    // Set in every case but meant for BI_BITFIELDS only. Applied to the 5-5-5 case they would
    // misread 0x7C00, and the red check would fail.
    bi.masks[0] = 0xF800;
    bi.masks[1] = 0x07E0;
    bi.masks[2] = 0x001F;
    // Without blending, the edge between red and blue stays sharp: columns 0 and 1 are red, 2 and
    // 3 blue.
    SetStretchBltMode(dc, COLORONCOLOR);
    // The result counts the source rows, 1, not the 2 rows drawn.
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 2, 0, 0, 2, 1, c.bits.data(), &bi, DIB_RGB_COLORS, SRCCOPY), 1);
    EXPECT_EQ(px(1, 1), 0xF800) << c.bpp;
    EXPECT_EQ(px(2, 0), 0x001F) << c.bpp;
    EXPECT_EQ(px(4, 0), 0xFFFF) << c.bpp;
  }
}

// A BMP file image with the given depth: 2 x 2 pixels, colours red, green / blue, white (top row first).
std::vector<uint8_t> make_bmp(int bpp) {
  std::vector<uint8_t> pal;   // B G R 0
  std::vector<uint8_t> rows;  // bottom row first
  const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  if (bpp <= 8) {
    for (auto& c : colours) pal.insert(pal.end(), {c[2], c[1], c[0], 0});
    // Values are palette indices. Blue and white, 2 and 3, form the bottom row, packed as 0x23 in
    // one byte at 4 bits or as two bytes at 8 bits; each row is padded to 4 bytes.
    if (bpp == 4)
      rows = {0x23, 0, 0, 0, 0x01, 0, 0, 0};
    else
      rows = {2, 3, 0, 0, 0, 1, 0, 0};
  } else {
    for (int row : {1, 0}) {
      for (int col = 0; col < 2; ++col) {
        auto& c = colours[row * 2 + col];
        rows.insert(rows.end(), {c[2], c[1], c[0]});
      }
      // Two pixels take 6 bytes, and the padding brings the row to 8.
      rows.insert(rows.end(), {0, 0});
    }
  }
  // A 14-byte file header and a 40-byte info header. The pixels follow the palette, so their
  // offset is 54 + 16 = 70 with four colours and 54 without a palette.
  std::vector<uint8_t> out(14 + 40);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
  out[0] = 'B';
  out[1] = 'M';
  put32(10, static_cast<uint32_t>(54 + pal.size()));
  put32(14, 40);
  put32(18, 2);
  put32(22, 2);
  out[26] = 1;
  out[28] = static_cast<uint8_t>(bpp);
  // The number of colours used. Zero would mean a full table of 16 or 256 entries, which the image
  // does not hold.
  put32(46, bpp <= 8 ? 4 : 0);
  out.insert(out.end(), pal.begin(), pal.end());
  out.insert(out.end(), rows.begin(), rows.end());
  // Written last because it needs the finished length: 54 + 16 + 8 = 78 bytes for the 8-bit image.
  put32(2, static_cast<uint32_t>(out.size()));
  return out;
}

TEST_F(GdiTest, NumberedBitmapResourcesOfEachDepth) {
  // Static because the table points into these vectors and the registration outlasts the test
  // body; it also keeps a repeated run from registering them twice.
  static const std::vector<uint8_t> b4 = make_bmp(4), b8 = make_bmp(8), b24 = make_bmp(24);
  static const ResourceEntry table[] = {{"BITMAP", "9101", b4.data(), b4.size()},
                                        {"BITMAP", "9102", b8.data(), b8.size()},
                                        {"BITMAP", "9103", b24.data(), b24.size()}};
  static const bool registered = register_resources(table, 3);
  ASSERT_TRUE(registered);
  for (int number : {9101, 9102, 9103}) {
    Bitmap* bmp = LoadBitmap(number);
    ASSERT_NE(bmp, nullptr) << number;
    EXPECT_EQ(bmp->width(), 2);
    EXPECT_EQ(bmp->colours().size(), number == 9103 ? 0u : 4u);
    uint8_t r, g, b;
    // Rows are counted from the top here although the file stores them bottom first; an
    // upside-down reading would give green.
    ASSERT_TRUE(bmp->pixel_rgb(1, 1, r, g, b));
    EXPECT_EQ(r + g + b, 255 * 3) << number;  // white, bottom right
    ASSERT_TRUE(BitBlt(dc, 50, 50, 2, 2, bmp, 0, 0));
    EXPECT_EQ(px(50, 50), 0xF800) << number;
    EXPECT_EQ(px(51, 50), 0x07E0) << number;
    EXPECT_EQ(px(50, 51), 0x001F) << number;
    delete_bitmap(bmp);
  }
  EXPECT_EQ(LoadBitmap(9999), nullptr);
}

TEST_F(GdiTest, MalformedBitmapsAreRefused) {
  std::vector<uint8_t> good = make_bmp(8);
  Bitmap bmp;
  ASSERT_TRUE(parse_bitmap(good.data(), good.size(), bmp));
  EXPECT_FALSE(parse_bitmap(good.data(), good.size() - 1, bmp));  // rows cut short
  std::vector<uint8_t> huge = good;
  // Far more than the 256 colours an 8-bit image can index, and more than the file has bytes for.
  uint32_t colours = 100000;
  std::memcpy(&huge[46], &colours, 4);
  EXPECT_FALSE(parse_bitmap(huge.data(), huge.size(), bmp));
  std::vector<uint8_t> rle = good;
  rle[30] = 1;  // BI_RLE8
  EXPECT_FALSE(parse_bitmap(rle.data(), rle.size(), bmp));
}

TEST_F(GdiTest, FontFileAddedByPathIsFoundByItsFaceName) {
  gh2test::TempHome home;
  auto path = home.path() / "fnt133.ttf";
  // Works on a copy in the temporary home, so the installed font is left alone. The system font
  // must exist, as copy_file throws otherwise.
  std::filesystem::copy_file("/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf", path);
  EXPECT_EQ(AddFontResource(path.string()), 1);
  HFONT f = create_font("Liberation Mono", -12);
  EXPECT_EQ(font_file_family(f), "Liberation Mono");
  // Removal is refused while a font made from the file exists and succeeds once that font is
  // deleted, so the order of these calls matters.
  EXPECT_FALSE(RemoveFontResource(path.string()));  // still used by a font
  DeleteObject(f);
  EXPECT_TRUE(RemoveFontResource(path.string()));
  auto junk = home.write("junk.ttf", "not a font");
  // The result is the number of fonts added, so a file that cannot be read as a font gives 0.
  EXPECT_EQ(AddFontResource(junk.string()), 0);
}

}  // namespace
