/*
 * Checks loading a library entry either as a texture or as raw bytes. The fixture writes a
 * two-entry archive to the test file system, opens it, and gives the tests one texture to load
 * into. A positive index builds a keyed texture from a sprite; a negative one copies the entry of
 * that number into the scratch buffer, whose address and size are the globals groundCache and
 * offscreenHalfBytes.
 */
#include <vector>

#include <gtest/gtest.h>

#include "data/ghlib.h"
#include "data/reset.h"
#include "display/cdisplay.h"
#include "display/reset.h"
#include "gfx3d/texture_load.h"
#include "platform/d3d/reset.h"
#include "platform/sys/paths.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"
#include "testdata/sprite_encoder.h"
#include "testdata/testdata.h"

namespace {

class LibraryTexture : public gh2test::PlatformTest {
 protected:
  LibraryTexture() {
    // A 20 x 10 sprite of transparent rows only: the texture keeps its key colour.
    testdata::SpriteBuilder sprite(20, 10, 3, 4);
    for (int r = 0; r < 10; ++r) sprite.row().skip(20);
    // Entry 0 stays empty; the sprite is entry 1.
    entries.resize(2);
    entries[1].payload = sprite.bytes();
    EXPECT_TRUE(plat::create_dirs("c:\\lib"));
    EXPECT_TRUE(testdata::write_archive("c:\\lib\\art.dat", "c:\\lib\\art.key", entries, true));
    lib = open_lib(&artLib, "c:\\lib\\art.dat", "c:\\lib\\art.key", 1);
    EXPECT_NE(lib, nullptr);
    renderFlags = 0;  // 5-5-5 screen: the 4-4-4-4 texture is left as drawn
  }
  ~LibraryTexture() override {
    tex.Release();
    // The scratch buffer is a local of the test and already destroyed here, so the global must not
    // keep its address.
    groundCache = nullptr;
    offscreenHalfBytes = 0;
  }
  gh2test::ResetState state{reset_data_state, reset_display_state, reset_primitives_state, plat::reset_d3d_state};
  std::vector<testdata::ArchiveEntry> entries;
  GHLibClass* lib = nullptr;
  CTexture tex;
};

TEST_F(LibraryTexture, AGraphicMakesAPureGreenKeyedTextureOfItsSide) {
  EXPECT_FALSE(load_library_texture(tex, lib, 7));
  EXPECT_EQ(tex.surface, nullptr);
  ASSERT_TRUE(load_library_texture(tex, lib, 1));
  ASSERT_NE(tex.surface, nullptr);
  // The 20 × 10 sprite gets a square texture with a side of 32.
  EXPECT_EQ(tex.surface->width(), 32);
  uint32_t low = 0, high = 0;
  tex.surface->GetColorKey(&low, &high);
  EXPECT_EQ(low, 0x00F0u);
  const plat::d3d::TexelView v = tex.surface->view(false);
  // With every sprite pixel transparent nothing covers the key colour, so the first and last
  // texels match.
  EXPECT_EQ(v.texels[0], v.texels[32 * 32 - 1]);
}

TEST_F(LibraryTexture, ARawEntryIsCopiedIntoTheScratchOnlyWhenItFits) {
  const size_t length = entries[1].payload.size();
  // Eight spare bytes of 0xEE follow the entry's length to show a copy that runs too far.
  std::vector<uint8_t> scratch(length + 8, 0xEE);
  groundCache = scratch.data();
  // One byte too small, so the load must fail without touching the buffer; the exact length below
  // is accepted.
  offscreenHalfBytes = static_cast<int32_t>(length - 1);
  EXPECT_FALSE(load_library_texture(tex, lib, -1));
  EXPECT_EQ(scratch[0], 0xEE);
  offscreenHalfBytes = static_cast<int32_t>(length);
  EXPECT_TRUE(load_library_texture(tex, lib, -1));
  EXPECT_EQ(scratch[0], entries[1].payload[0]);
  EXPECT_EQ(scratch[length], 0xEE);
  groundCache = nullptr;
  EXPECT_FALSE(load_library_texture(tex, lib, -1));
}

}  // namespace
