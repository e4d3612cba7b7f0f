/*
 * Checks how picture files become square 4-4-4-4 textures, and how a converted copy with the
 * extension .4x4 is written beside the picture and read in its place later. A test writes a TGA or
 * raw bytes into c:\tex, loads it into a CTexture and reads the texels back under a lock. Because
 * a cache from one load decides the next load of that name, tests use a new name for each picture
 * unless the cache itself is under test.
 */
#include "gfx3d/texture_load.h"

#include <gtest/gtest.h>

#include "gfx3d/tga_reader.h"
#include "platform/d3d/reset.h"
#include "platform/sys/paths.h"
#include "support/testsupport.h"
#include "testdata/testdata.h"
#include "testdata/texture_files.h"

namespace {

using testdata::TestTga;

TEST(TextureLoadRules, SidesChannelsAndCacheNames) {
  // The side is the smallest power of two not below the larger dimension, so 100 by 50 gives 128
  // and 129 by 10 already gives 256.
  const struct {
    int w, h, side;
  } sides[] = {{1, 1, 1}, {3, 2, 4}, {100, 50, 128}, {128, 128, 128}, {129, 10, 256}, {10, 256, 256}};
  for (const auto& c : sides) EXPECT_EQ(texture_side(c.w, c.h), c.side) << c.w << "x" << c.h;

  // A channel is rounded to four bits and capped at 15: 0x17 + 8 = 31 gives 1, 0x18 + 8 = 32 gives
  // 2, and 0xF8 + 8 = 256 would give 16 without the cap.
  const struct {
    uint32_t c, n;
  } channels[] = {{0x00, 0},  {0x07, 0},  {0x08, 1},  {0x17, 1}, {0x18, 2},
                  {0xE8, 15}, {0xF7, 15}, {0xF8, 15}, {0xFF, 15}};
  for (const auto& c : channels) EXPECT_EQ(nibble_of(c.c), c.n) << c.c;
  EXPECT_EQ(texel_4444(0xFF18E807, false), 0xF2F0);
  EXPECT_EQ(texel_4444(0xFF000000, true), 0x5000);

  // The name is cut at its dot, even one in a directory name, before .4x4 is added.
  EXPECT_EQ(texture_cache_name("stone"), "stone.4x4");
  EXPECT_EQ(texture_cache_name("modelle\\rain.tga"), "modelle\\rain.4x4");
  EXPECT_EQ(texture_cache_name("c:\\my.dir\\stone"), "c:\\my.4x4");
}

class LoadTexture : public gh2test::PlatformTest {
 protected:
  LoadTexture() { EXPECT_TRUE(plat::create_dirs("c:\\tex")); }
  ~LoadTexture() override {
    a.Release();
    b.Release();
  }
  // Pixels are in file order, with row 0 at the bottom. At the default depth the file holds three
  // bytes a pixel and no alpha, so a test that needs alpha sets depth to 32.
  static TestTga solid(int w, int h, uint32_t argb) {
    TestTga t;
    t.width = w;
    t.height = h;
    t.pixels.assign(static_cast<size_t>(w) * h, argb);
    return t;
  }
  static uint16_t texel(CTexture& t, int x, int y) {
    plat::d3d::TextureLock lk;
    EXPECT_EQ(t.surface->Lock(&lk), 0);
    const uint16_t v = reinterpret_cast<const uint16_t*>(lk.pixels + y * lk.pitch)[x];
    t.surface->Unlock();
    return v;
  }
  // Packs the rows without pitch padding, so the result is indexed by y * width + x and two
  // textures compare directly.
  static std::vector<uint16_t> texels(CTexture& t) {
    plat::d3d::TextureLock lk;
    EXPECT_EQ(t.surface->Lock(&lk), 0);
    std::vector<uint16_t> out;
    for (int y = 0; y < lk.height; ++y)
      for (int x = 0; x < lk.width; ++x) out.push_back(reinterpret_cast<const uint16_t*>(lk.pixels + y * lk.pitch)[x]);
    t.surface->Unlock();
    return out;
  }
  static size_t file_size(const char* path) {
    std::vector<uint8_t> bytes;
    return plat::read_file(path, bytes) ? bytes.size() : 0;
  }
  gh2test::ResetState state{plat::reset_d3d_state};
  CTexture a, b;
};

TEST_F(LoadTexture, APictureIsCentredUprightInTheNextPowerOfTwo) {
  TestTga t = solid(100, 50, 0xFFFFFFFF);
  for (int x = 0; x < 100; ++x) {
    t.pixels[x] = 0xFF0000FF;             // file row 0: the bottom row, blue
    t.pixels[49 * 100 + x] = 0xFFFF0000;  // the top row, red
  }
  ASSERT_TRUE(testdata::write_tga("c:\\tex\\wide.tga", t));
  ASSERT_TRUE(load_texture(a, "c:\\tex\\wide.tga", kTexturePlain));
  ASSERT_NE(a.GetTexture(), nullptr);
  EXPECT_EQ(a.surface->width(), 128);
  EXPECT_EQ(a.surface->height(), 128);
  // The margins are (128 - 100) / 2 = 14 columns and (128 - 50) / 2 = 39 rows, so the picture
  // fills columns 14 to 113 and rows 39 to 88. File row 0 lands in row 88.
  EXPECT_EQ(texel(a, 14, 88), 0xF00F);
  EXPECT_EQ(texel(a, 113, 88), 0xF00F);
  EXPECT_EQ(texel(a, 14, 39), 0xFF00);
  EXPECT_EQ(texel(a, 60, 60), 0xFFFF);
  const std::vector<uint16_t> all = texels(a);
  int outside = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      if ((x < 14 || x > 113 || y < 39 || y > 88) && all[y * 128 + x] != 0) ++outside;
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(file_size("c:\\tex\\wide.4x4"), 4u + 128 * 128 * 2);
}

TEST_F(LoadTexture, RunLengthRowsDecodeLikeTheirUncompressedTwin) {
  TestTga t = solid(29, 7, 0xFF102030);
  // Breaks up the solid colour so that rows mix repeated and changing pixels. The largest index,
  // 202, times 0x010307 stays below 0x1000000, so the product can't spill into the alpha byte.
  for (size_t i = 0; i < t.pixels.size(); ++i)
    if (i % 3 == 0 || i % 7 == 1) t.pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010307u);
  ASSERT_TRUE(testdata::write_tga("c:\\tex\\raw.tga", t));
  t.runLength = true;
  ASSERT_TRUE(testdata::write_tga("c:\\tex\\rle.tga", t));
  ASSERT_TRUE(load_texture(a, "c:\\tex\\raw.tga", kTexturePlain));
  ASSERT_TRUE(load_texture(b, "c:\\tex\\rle.tga", kTexturePlain));
  EXPECT_EQ(texels(a), texels(b));
}

TEST_F(LoadTexture, ARunPastTheRowEndIsDroppedAndTheNextRowStartsWithTheNextPacket) {
  std::vector<uint8_t> f = testdata::tga_header(3, 2, 24, true);
  // A packet's first byte has the run flag in its top bit and the pixel count less one below it:
  // 0x83 is a run of 4, 0x00 one literal pixel and 0x81 a run of 2. Colours are stored blue,
  // green, red.
  const uint8_t packets[] = {0x83, 0xFF, 0x00, 0x00,                           // 4 blue; the row holds 3
                             0x00, 0x00, 0xFF, 0x00, 0x81, 0x00, 0x00, 0xFF};  // green, then 2 red
  f.insert(f.end(), std::begin(packets), std::end(packets));
  ASSERT_TRUE(testdata::write_bytes("c:\\tex\\cut.tga", f));
  ASSERT_TRUE(load_texture(a, "c:\\tex\\cut.tga", kTexturePlain));
  ASSERT_EQ(a.surface->width(), 4);
  // Side 4: columns 0..2; file row 0 in texture row 2, row 1 in row 1.
  EXPECT_EQ(texel(a, 2, 2), 0xF00F);
  EXPECT_EQ(texel(a, 0, 1), 0xF0F0);
  EXPECT_EQ(texel(a, 1, 1), 0xFF00);
  EXPECT_EQ(texel(a, 2, 1), 0xFF00);
  EXPECT_EQ(texel(a, 3, 1), 0);
}

TEST_F(LoadTexture, ASecondLoadReadsOnlyTheCache) {
  ASSERT_TRUE(testdata::write_tga("c:\\tex\\stone", solid(8, 8, 0xFF808080)));
  ASSERT_TRUE(load_texture(a, "c:\\tex\\stone", kTexturePlain));
  EXPECT_EQ(file_size("c:\\tex\\stone.4x4"), 4u + 8 * 8 * 2);
  // The picture turns black but its cache stays, so b must still come out grey.
  ASSERT_TRUE(testdata::write_tga("c:\\tex\\stone", solid(8, 8, 0xFF000000)));
  ASSERT_TRUE(load_texture(b, "c:\\tex\\stone", kTexturePlain));
  EXPECT_EQ(texels(a), texels(b));
  EXPECT_EQ(texel(b, 0, 0), 0xF888);
  ASSERT_TRUE(plat::delete_file("c:\\tex\\stone"));
  CTexture c;
  EXPECT_TRUE(load_texture(c, "c:\\tex\\stone", kTexturePlain));  // the cache alone
  EXPECT_EQ(texels(c), texels(a));
  c.Release();
}

TEST_F(LoadTexture, AnUnusableCacheIsReplacedFromThePicture) {
  ASSERT_TRUE(testdata::write_tga("c:\\tex\\leaf.tga", solid(16, 16, 0xFF00FF00)));
  // A cache starts with width and height as 16-bit little-endian values. The bad ones are a header
  // without texels, unequal sides, a side that is no power of two, one byte too many, and a file
  // shorter than the header.
  std::vector<uint8_t> header64 = {64, 0, 64, 0};
  std::vector<uint8_t> notSquare = {16, 0, 8, 0};
  notSquare.resize(4 + 16 * 8 * 2);
  std::vector<uint8_t> notPowerOfTwo = {12, 0, 12, 0};
  notPowerOfTwo.resize(4 + 12 * 12 * 2);
  std::vector<uint8_t> tooLong = {16, 0, 16, 0};
  tooLong.resize(4 + 16 * 16 * 2 + 1);
  for (const auto& cache : {header64, notSquare, notPowerOfTwo, tooLong, std::vector<uint8_t>{1}}) {
    ASSERT_TRUE(testdata::write_bytes("c:\\tex\\leaf.4x4", cache));
    CTexture t;
    ASSERT_TRUE(load_texture(t, "c:\\tex\\leaf.tga", kTexturePlain));
    ASSERT_NE(t.surface, nullptr);
    EXPECT_EQ(t.surface->width(), 16);
    EXPECT_EQ(texel(t, 3, 3), 0xF0F0);
    EXPECT_EQ(file_size("c:\\tex\\leaf.4x4"), 4u + 16 * 16 * 2);
    t.Release();
  }
  // A good cache of another size than the holder's texture is not used either.
  ASSERT_EQ(a.Create(nullptr, nullptr, 32, 32, kTextureRequest4444, -1, 0), 0);
  EXPECT_TRUE(load_texture(a, "c:\\tex\\leaf.tga", kTexturePlain));
  EXPECT_EQ(texel(a, 3, 3), 0);  // the picture needs 16: nothing is written into the 32 texture
}

TEST_F(LoadTexture, OversizedTruncatedAndMissingPicturesLeaveNoCache) {
  ASSERT_TRUE(testdata::write_tga("c:\\tex\\big.tga", solid(300, 10, 0xFFFFFFFF)));
  EXPECT_FALSE(load_texture(a, "c:\\tex\\big.tga", kTexturePlain));
  EXPECT_EQ(a.surface, nullptr);
  EXPECT_FALSE(plat::file_exists("c:\\tex\\big.4x4"));

  std::vector<uint8_t> f = testdata::tga_bytes(solid(20, 20, 0xFFFFFFFF));
  f.resize(18 + 20 * 3 * 5 + 7);  // five rows and a bit
  ASSERT_TRUE(testdata::write_bytes("c:\\tex\\cut.tga", f));
  EXPECT_TRUE(load_texture(a, "c:\\tex\\cut.tga", kTexturePlain));
  ASSERT_NE(a.surface, nullptr);
  EXPECT_EQ(texel(a, 6, 31 - 6), 0xFFFF);  // file row 0 in row 31 - (32 - 20) / 2
  // A cache made from a cut file would keep serving the partial picture even after the file was
  // replaced by a whole one.
  EXPECT_FALSE(plat::file_exists("c:\\tex\\cut.4x4"));

  // Ten bytes are less than the 18-byte header. The load still returns true but b stays empty, so
  // a caller must look at surface as well as the result.
  f.resize(10);
  ASSERT_TRUE(testdata::write_bytes("c:\\tex\\stub.tga", f));
  EXPECT_TRUE(load_texture(b, "c:\\tex\\stub.tga", kTexturePlain));
  EXPECT_EQ(b.surface, nullptr);
  CTexture none;
  EXPECT_FALSE(load_texture(none, "c:\\tex\\missing.tga", kTexturePlain));
  EXPECT_EQ(none.surface, nullptr);
}

TEST_F(LoadTexture, ModesKeyOnTheFirstPixelOrDivideTheAlpha) {
  TestTga t = solid(2, 2, 0x80FFFFFF);
  t.depth = 32;
  t.pixels[0] = 0xFF123456;  // the bottom-left pixel
  ASSERT_TRUE(testdata::write_tga("c:\\tex\\key.tga", t));
  ASSERT_TRUE(load_texture(a, "c:\\tex\\key.tga", kTextureKeyFirstPixel));
  uint32_t low = 0, high = 0;
  ASSERT_EQ(a.surface->GetColorKey(&low, &high), 0);
  // This is 0xFF123456 at four bits a channel: FF gives F, 12 gives 1, 34 gives 3 and 56 gives 5.
  EXPECT_EQ(low, 0xF135u);
  EXPECT_EQ(high, 0xF135u);
  // The same picture needs a second name, or this load could take a cache made for key.tga instead
  // of dividing the alpha.
  ASSERT_TRUE(testdata::write_tga("c:\\tex\\third.tga", t));
  ASSERT_TRUE(load_texture(b, "c:\\tex\\third.tga", kTextureAlphaThird));
  EXPECT_EQ(texel(b, 0, 1), 0x5135);  // alpha 15 / 3
  EXPECT_EQ(texel(b, 1, 0), 0x2FFF);  // alpha 0x80 -> 8 (+ bit 3 clear) / 3
}

TEST_F(LoadTexture, FlippingReversesTheRows) {
  TestTga t = solid(4, 4, 0xFF000000);
  t.pixels[0] = 0xFFFFFFFF;  // bottom-left
  ASSERT_TRUE(testdata::write_tga("c:\\tex\\flip.tga", t));
  ASSERT_TRUE(load_texture(a, "c:\\tex\\flip.tga", kTexturePlain));
  EXPECT_EQ(texel(a, 0, 3), 0xFFFF);
  flip_texture_rows(a);
  EXPECT_EQ(texel(a, 0, 0), 0xFFFF);
  EXPECT_EQ(texel(a, 0, 3), 0xF000);
  CTexture empty;
  flip_texture_rows(empty);  // nothing to flip
}

}  // namespace
