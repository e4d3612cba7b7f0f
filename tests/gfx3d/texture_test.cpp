/*
 * Checks how a texture request is matched against the formats a device offers, and what CTexture
 * then creates, fills, keys and releases. The format tests pass a FormatListDevice, so the offered
 * list and its order decide the outcome; other tests pass a null device and still get a texture.
 * The bitmap tests build a small BMP in memory, write it to disk and load it by path, then compare
 * texels and colour keys. A key argument of -1 asks for no colour key.
 */
#include "gfx3d/texture.h"

#include <gtest/gtest.h>

#include "platform/sys/paths.h"
#include "support/testsupport.h"
#include "testdata/testdata.h"
#include "texture_fixture.h"

namespace {

using plat::d3d::PixelFormat;
using plat::d3d::TexFormat;

PixelFormat fmt(TexFormat f) { return plat::d3d::pixel_format_of(f); }

struct FormatCase {
  const char* name;
  std::vector<PixelFormat> offered;
  int32_t request;  // 17, a depth, or 0 for the bitmap choice of an 8-bit bitmap
  PixelFormat expected;
};

TEST(TextureFormat, TheChooserTakesWhatEachRequestAsksForInAnyOrder) {
  const PixelFormat a4444 = fmt(TexFormat::Argb4444), r565 = fmt(TexFormat::Rgb565);
  const PixelFormat a1555 = fmt(TexFormat::Argb1555), r555 = fmt(TexFormat::Rgb555), p8 = fmt(TexFormat::Pal8);
  const FormatCase cases[] = {
      {"4444 listed last", {a1555, r565, a4444}, 17, a4444},
      {"4444 listed first", {a4444, a1555}, 17, a4444},
      {"no 4444: the first 16-bit format", {a1555, r565}, 17, a1555},
      {"depth 16 skips alpha", {a4444, a1555, r555, r565}, 16, r555},
      {"bitmap choice: 5-6-5 before palette", {r555, r565, p8}, 0, r565},
      {"bitmap choice: palette before 5-6-5", {r555, p8, r565}, 0, p8},
  };
  for (const FormatCase& c : cases) {
    gh2test::FormatListDevice device(c.offered);
    PixelFormat pf;
    uint32_t depth = 16;
    // 17 is not a bit depth but the request for 4-4-4-4, put into the record as alpha flags and an
    // alpha mask while the depth stays 16.
    if (c.request == 17) {
      pf.flags = plat::d3d::DDPF_ALPHAPIXELS | plat::d3d::DDPF_ALPHA;
      pf.aMask = 0xF000;
    } else if (c.request == 0) {
      pf.aMask = kBitmapFormatChoice;
      depth = 8;
    }
    pf.bitCount = depth;
    // pf goes in as the request and comes out as the format found, so it has to be filled before
    // the call.
    find_texture_format(&device, depth, &pf);
    // The red mask can't tell 5-5-5 from 1-5-5-5, as both have 0x7C00. The alpha mask can, and the
    // bit count sets the palette format apart.
    EXPECT_EQ(pf.rMask, c.expected.rMask) << c.name;
    EXPECT_EQ(pf.aMask, c.expected.aMask) << c.name;
    EXPECT_EQ(pf.bitCount, c.expected.bitCount) << c.name;
  }
}

TEST(TextureFormat, ARequestNothingMatchesLeavesTheRecordAndCreateFails) {
  gh2test::FormatListDevice device({fmt(TexFormat::Rgb565)});
  PixelFormat pf;
  pf.bitCount = 24;
  find_texture_format(&device, 24, &pf);
  EXPECT_EQ(pf.bitCount, 24u);
  EXPECT_EQ(pf.rMask, 0u);
  CTexture t;
  EXPECT_EQ(t.Create(nullptr, &device, 8, 8, 24, -1, 0), 1);
  EXPECT_EQ(t.GetTexture(), nullptr);
}

class TextureHolder : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{plat::reset_d3d_state};
  CTexture tex;
  // Runs after the test body, so a device made there is already gone when the texture is released.
  // state is declared first and so destroyed last.
  ~TextureHolder() override { tex.Release(); }
};

TEST_F(TextureHolder, KeyPureGreenFillsAndKeysTheWholeTextureWithTheFormatsGreen) {
  gh2test::FormatListDevice device({fmt(TexFormat::Rgb565)});
  ASSERT_EQ(tex.Create(nullptr, &device, 5, 3, 16, kKeyPureGreen, 0), 0);
  plat::d3d::Texture* t = tex.GetTexture();
  ASSERT_NE(t, nullptr);
  uint32_t low = 0, high = 0;
  ASSERT_EQ(t->GetColorKey(&low, &high), 0);
  // 0x07E0 is the six green bits above the five blue ones, 0x3F << 5.
  EXPECT_EQ(low, 0x07E0u);
  EXPECT_EQ(high, 0x07E0u);
  plat::d3d::TextureLock lk;
  ASSERT_EQ(t->Lock(&lk), 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(reinterpret_cast<uint16_t*>(lk.pixels + y * lk.pitch)[x], 0x07E0) << x << y;
  t->Unlock();
  tex.Release();
  EXPECT_EQ(tex.GetTexture(), nullptr);
  EXPECT_EQ(tex.surface, nullptr);
}

TEST_F(TextureHolder, Request17MakesA4444TextureWithAKeyOnlyWhenAsked) {
  ASSERT_EQ(tex.Create(nullptr, nullptr, 4, 4, kTextureRequest4444, 0x10, 0x20), 0);
  EXPECT_EQ(tex.surface->format(), TexFormat::Argb4444);
  uint32_t low = 0, high = 0;
  tex.surface->GetColorKey(&low, &high);
  EXPECT_EQ(low, 0x10u);
  EXPECT_EQ(high, 0x20u);
  CTexture plain;
  ASSERT_EQ(plain.Create(nullptr, nullptr, 4, 4, kTextureRequest4444, -1, 0), 0);
  EXPECT_FALSE(plain.surface->has_color_key());
  plain.Release();
}

// An 8-bit bottom-up BMP file whose stored first pixel has palette index 1.
std::vector<uint8_t> bmp8(int w, int h, const std::vector<plat::gdi::RGBQUAD>& colours) {
  // BMP rows are padded to a multiple of four bytes: a width of 6 gives (6 + 3) & ~3 = 8.
  const int stride = (w + 3) & ~3;
  // The pixels follow a 14-byte file header, a 40-byte info header and four bytes per colour, so
  // two colours put them at 62.
  const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(colours.size());
  std::vector<uint8_t> b(offset + static_cast<size_t>(stride) * h, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, offset);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  // A positive height marks the rows as stored bottom first.
  put32(22, static_cast<uint32_t>(h));
  b[26] = 1;
  b[28] = 8;
  put32(46, static_cast<uint32_t>(colours.size()));
  for (size_t i = 0; i < colours.size(); ++i) {
    b[54 + 4 * i] = colours[i].rgbBlue;
    b[55 + 4 * i] = colours[i].rgbGreen;
    b[56 + 4 * i] = colours[i].rgbRed;
  }
  b[offset] = 1;
  return b;
}

TEST_F(TextureHolder, LoadBitmapConvertsAn8BitBitmapTo565AndKeysOnTheLowByteOfItsFirstPixel) {
  ASSERT_TRUE(plat::create_dirs("c:\\pics"));
  plat::gdi::RGBQUAD black{}, c1;
  c1.rgbRed = 0x12;
  c1.rgbGreen = 0x34;
  c1.rgbBlue = 0x56;
  ASSERT_TRUE(testdata::write_bytes("c:\\pics\\key.bmp", bmp8(6, 2, {black, c1})));
  ASSERT_EQ(tex.LoadBitmap(nullptr, nullptr, "c:\\pics\\key.bmp", kKeyFromFirstByte, 0x1234), 0);
  ASSERT_NE(tex.GetTexture(), nullptr);
  EXPECT_EQ(tex.surface->format(), TexFormat::Rgb565);  // the 4-4-4-4 format is skipped: it has alpha
  plat::d3d::TextureLock lk;
  ASSERT_EQ(tex.surface->Lock(&lk), 0);
  // Row 0 of the texture is the first stored row, the bottom of this picture, so the pixel with
  // index 1 is found there.
  const uint16_t first = reinterpret_cast<uint16_t*>(lk.pixels)[0];
  const uint16_t second = reinterpret_cast<uint16_t*>(lk.pixels)[1];
  tex.surface->Unlock();
  EXPECT_EQ(first, 0x11AA);  // 5-6-5 of (0x12, 0x34, 0x56)
  EXPECT_EQ(second, 0);
  uint32_t low = 0, high = 0;
  tex.surface->GetColorKey(&low, &high);
  // The low end is the low byte of the first texel, 0x11AA & 0xFF, while the high end is the
  // argument as passed.
  EXPECT_EQ(low, 0xAAu);
  EXPECT_EQ(high, 0x1234u);
}

TEST_F(TextureHolder, LoadBitmapOfAnUnknownNameSucceedsAndLeavesTheHolder) {
  ASSERT_EQ(tex.Create(nullptr, nullptr, 4, 4, 16, -1, 0), 0);
  plat::d3d::Texture* before = tex.GetTexture();
  // The result 0 covers a name that isn't found, so a caller can't take it as proof of a new
  // texture.
  EXPECT_EQ(tex.LoadBitmap(nullptr, nullptr, "no such picture", -1, 0), 0);
  EXPECT_EQ(tex.GetTexture(), before);
  plat::d3d::Texture* surface = nullptr;
  EXPECT_EQ(load_bitmap_surface(nullptr, &surface, "no such picture", -1, 0), 0);
  EXPECT_EQ(surface, nullptr);
}

TEST_F(TextureHolder, APalettisedChoiceKeepsTheIndicesAndGetsThePalette) {
  // A bitmap takes whichever of Pal8 and 5-6-5 is listed first, so Pal8 has to lead here.
  gh2test::FormatListDevice device({fmt(TexFormat::Pal8), fmt(TexFormat::Rgb565)});
  ASSERT_TRUE(plat::create_dirs("c:\\pics"));
  plat::gdi::RGBQUAD black{}, c1;
  c1.rgbRed = 0xFF;
  ASSERT_TRUE(testdata::write_bytes("c:\\pics\\pal.bmp", bmp8(4, 1, {black, c1})));
  ASSERT_EQ(tex.LoadBitmap(nullptr, &device, "c:\\pics\\pal.bmp", -1, 0), 0);
  ASSERT_NE(tex.surface, nullptr);
  EXPECT_EQ(tex.surface->format(), TexFormat::Pal8);
  const plat::d3d::TexelView v = tex.surface->view(false);
  // The view gives colours looked up in the palette: index 1 is red and index 0 black. The mask
  // leaves the top byte out of the comparison.
  EXPECT_EQ(v.texels[0] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(v.texels[1] & 0xFFFFFF, 0u);
}

}  // namespace
