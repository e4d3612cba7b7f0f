/*
 * Checks display surfaces against a headless window backend: mode listing, flips, blits, locks,
 * loss and palettes. The tests write 16-bit pixels straight into surface memory, then read the
 * result back from that memory or, for a primary surface, from the presented frame. Window and
 * surface state outlives a single test, so the shared fixture resets both. Where a frame is
 * presented, the main window is created before the primary surface.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/reset.h"
#include "platform/window/present.h"
#include "platform/window/reset.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "support/testsupport.h"

using namespace plat;
using namespace plat::dd;

namespace {

class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { set_window_backend(headless_window_backend()); }
  // Built with the fixture object, so the reset comes before SetUp installs the headless backend;
  // in the other order the backend could be wiped again.
  gh2test::ResetState state{reset_window_state, reset_ddraw_state};
  // A failed creation is reported but does not end the test, so the caller may then hold a null
  // pointer. Nothing here releases the surface.
  static Surface* make(int w, int h, Format f = Format::Unknown) {
    SurfaceDesc d;
    d.width = w;
    d.height = h;
    d.format = f;
    Surface* s = nullptr;
    EXPECT_EQ(create_surface(d, &s), DD_OK);
    return s;
  }
  // Valid for 16-bit surfaces only, and without a bounds check. Rows are pitch bytes apart: with a
  // pitch of 32, pixel (5, 2) starts at byte 2 * 32 + 5 * 2 = 74.
  static uint16_t px(Surface* s, int x, int y) {
    uint16_t v;
    std::memcpy(&v, s->pixels() + y * s->pitch() + x * 2, 2);
    return v;
  }
  static void set(Surface* s, int x, int y, uint16_t v) { std::memcpy(s->pixels() + y * s->pitch() + x * 2, &v, 2); }
};

// 640 x 480 is not among the listed modes, so asking for it must fail rather than pick a near one.
TEST_F(SurfaceTest, TheDriverListsTheTwoModes) {
  auto drivers = enumerate_drivers();
  ASSERT_EQ(drivers.size(), 1u);
  EXPECT_FALSE(drivers[0].hasGuid);
  ASSERT_EQ(drivers[0].modes.size(), 2u);
  EXPECT_EQ(drivers[0].modes[0].width, 800);
  EXPECT_EQ(drivers[0].modes[1].height, 768);
  EXPECT_EQ(set_display_mode(640, 480, 16), DDERR_INVALIDMODE);
}

// Draw into the back buffer, flip, and the presented frame holds the same bytes, in both formats.
class FlipTest : public SurfaceTest, public ::testing::WithParamInterface<Format> {};

TEST_P(FlipTest, FlippedFrameIsPresentedByteForByte) {
  set_mode_pixel_format(GetParam());
  WindowDesc wd;
  wd.proc = DefWindowProc;
  ASSERT_NE(create_main_window(wd), nullptr);
  ASSERT_EQ(set_display_mode(800, 600, 16), DD_OK);
  SurfaceDesc d;
  d.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  d.backBufferCount = 1;
  Surface* front = nullptr;
  ASSERT_EQ(create_surface(d, &front), DD_OK);
  Surface* back = front->GetAttachedSurface();
  ASSERT_NE(back, nullptr);
  PixelFormat pf;
  back->GetPixelFormat(&pf);
  // Red takes the top five bits in both layouts: bits 15 to 11 in 5-6-5, bits 14 to 10 in 5-5-5.
  EXPECT_EQ(pf.rMask, GetParam() == Format::Rgb565 ? 0xF800u : 0x7C00u);
  LockInfo li;
  ASSERT_EQ(back->Lock(&li), DD_OK);
  uint8_t* before = li.pixels;
  // Neighbours differ by 31 and rows by 7, so a shifted or swapped row shows up. The largest value
  // is 799 * 31 + 599 * 7 = 28962, which leaves bit 15 clear as 5-5-5 needs.
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) set(back, x, y, static_cast<uint16_t>((x * 31 + y * 7) & 0x7FFF));
  back->Unlock();
  ASSERT_EQ(front->Flip(), DD_OK);
  PresentedFrame f = presented_frame();
  ASSERT_EQ(f.width, 800);
  ASSERT_EQ(f.height, 600);
  EXPECT_EQ(f.format == PresentFormat::Rgb565, GetParam() == Format::Rgb565);
  // Compared row by row, 800 pixels of two bytes, because the surface's pitch may be wider than
  // 1600. The back buffer must still hold the pattern after the flip for this to work.
  for (int y = 0; y < 600; ++y)
    ASSERT_EQ(std::memcmp(&f.pixels[y * 800], back->pixels() + y * back->pitch(), 1600), 0) << y;
  // The back buffer's memory stayed in place; the cursor drawn into the front reaches the next present.
  EXPECT_EQ(back->pixels(), before);
  ASSERT_EQ(front->Lock(&li), DD_OK);
  set(front, 5, 5, 0x1234);
  front->Unlock();
  EXPECT_EQ(presented_frame().pixels[5 * 800 + 5], 0x1234);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, FlipTest, ::testing::Values(Format::Rgb565, Format::Rgb555),
                         [](const auto& info) { return info.param == Format::Rgb565 ? "Rgb565" : "Rgb555"; });

// No display mode is set here, so the primary spans the whole 1280-pixel screen while the
// presented frame holds only the window's 800 x 600 client area.
TEST_F(SurfaceTest, WindowedPrimaryShowsTheClientArea) {
  set_screen_size(1280, 1024);
  WindowDesc wd;
  wd.proc = DefWindowProc;
  wd.popup = false;
  wd.width = 800;
  wd.height = 600;
  HWND w = create_main_window(wd);
  SurfaceDesc d;
  d.caps = DDSCAPS_PRIMARYSURFACE;
  Surface* primary = nullptr;
  ASSERT_EQ(create_surface(d, &primary), DD_OK);
  EXPECT_EQ(primary->width(), 1280);
  Surface* back = make(800, 600);
  set(back, 0, 0, 0x0F0F);
  // The primary is addressed in screen co-ordinates, so the blit must aim at the client area's
  // screen position for the marked pixel to arrive at frame pixel 0.
  POINT origin;
  ClientToScreen(w, &origin);
  Rect dst{origin.x, origin.y, origin.x + 800, origin.y + 600};
  ASSERT_EQ(primary->Blt(&dst, back, nullptr, DDBLT_WAIT), DD_OK);
  PresentedFrame f = presented_frame();
  EXPECT_EQ(f.width, 800);
  EXPECT_EQ(f.pixels[0], 0x0F0F);
}

// With the key on, 1111 key 2222 key over a row of AAAA gives 1111 AAAA 2222 AAAA.
TEST_F(SurfaceTest, ColourKeyedBlitLeavesTargetUnderKeyPixels) {
  Surface* src = make(4, 1);
  Surface* dst = make(4, 1);
  const uint16_t key = 0x07E0;
  uint16_t s[4] = {0x1111, key, 0x2222, key};
  for (int x = 0; x < 4; ++x) {
    set(src, x, 0, s[x]);
    set(dst, x, 0, 0xAAAA);
  }
  src->SetColorKey(key, key);
  ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
  EXPECT_EQ(px(dst, 0, 0), 0x1111);
  EXPECT_EQ(px(dst, 1, 0), 0xAAAA);
  EXPECT_EQ(px(dst, 2, 0), 0x2222);
  EXPECT_EQ(px(dst, 3, 0), 0xAAAA);
  // The source still has its key set; the flag of the call alone decides whether it applies, so
  // the key value itself is now copied.
  ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_NOCOLORKEY), DD_OK);
  EXPECT_EQ(px(dst, 1, 0), key);
}

TEST_F(SurfaceTest, StretchOfTwoByTwoToFourByFourDoublesEachPixel) {
  Surface* src = make(2, 2);
  Surface* dst = make(4, 4);
  const uint16_t v[2][2] = {{1, 2}, {3, 4}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) set(src, x, y, v[y][x]);
  // Null rectangles stand for the whole of each surface. Every source pixel becomes a 2 x 2 block
  // without blending: target (3, 2) takes v[1][1], which is 4.
  ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_WAIT), DD_OK);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(px(dst, x, y), v[y / 2][x / 2]) << x << "," << y;
}

TEST_F(SurfaceTest, BlitErrorsAndColourFill) {
  Surface* a = make(8, 8);
  Surface* b = make(8, 8, Format::Pal8);
  // Reaches to 12 on an 8 x 8 surface; the blit refuses such a rectangle instead of clipping it.
  Rect outside{4, 4, 12, 12};
  EXPECT_EQ(a->Blt(&outside, a, nullptr, 0), DDERR_INVALIDRECT);
  EXPECT_EQ(a->Blt(nullptr, b, nullptr, 0), DDERR_INVALIDPIXELFORMAT);
  // Right and bottom are exclusive: the fill covers x 2 and 3 on row 2 alone, so (4, 2) and (2, 3)
  // keep the zero of a new surface.
  Rect r{2, 2, 4, 3};
  ASSERT_EQ(a->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, 0xBEEF), DD_OK);
  EXPECT_EQ(px(a, 3, 2), 0xBEEF);
  EXPECT_EQ(px(a, 4, 2), 0);
  EXPECT_EQ(px(a, 2, 3), 0);
}

// Locks are counted, and each needs its own Unlock; one too many is an error. A lost surface
// refuses locks and fills alike until Restore, after which a pointer from an earlier lock still
// matches.
TEST_F(SurfaceTest, LocksNestAndLostSurfacesRefuseUntilRestored) {
  Surface* s = make(16, 4);
  LockInfo a, b;
  ASSERT_EQ(s->Lock(&a), DD_OK);
  ASSERT_EQ(s->Lock(&b), DD_OK);
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_EQ(a.pitch, 32);
  EXPECT_EQ(s->lock_count(), 2);
  s->Unlock();
  s->Unlock();
  EXPECT_EQ(s->Unlock(), DDERR_NOTLOCKED);
  lose_all_surfaces();
  EXPECT_EQ(s->Lock(&a), DDERR_SURFACELOST);
  EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, 0), DDERR_SURFACELOST);
  ASSERT_EQ(s->Restore(), DD_OK);
  ASSERT_EQ(s->Lock(&a), DD_OK);
  EXPECT_EQ(a.pixels, b.pixels);  // memory stays where it was
  s->Unlock();
}

TEST_F(SurfaceTest, EightBitSurfacesCarryTheirPalette) {
  Surface* s = make(4, 4, Format::Pal8);
  EXPECT_EQ(s->bits_per_pixel(), 8);
  // One byte per pixel, against the two of a 16-bit surface.
  EXPECT_EQ(s->pitch(), 4);
  PaletteEntry e[2] = {{10, 20, 30, 0}, {255, 255, 255, 0}};
  Palette* p = create_palette(e, 2);
  EXPECT_EQ(s->SetPalette(p), DD_OK);
  EXPECT_EQ(s->GetPalette()->entries[1].red, 255);
  EXPECT_EQ(make(4, 4)->SetPalette(p), DDERR_INVALIDPIXELFORMAT);
  // Releasing the palette also detaches it from the surface, which would otherwise keep a dangling
  // pointer.
  release_palette(p);
  EXPECT_EQ(s->GetPalette(), nullptr);
}

// A plain surface has no back buffer attached, so there is nothing to flip to.
TEST_F(SurfaceTest, FlipNeedsAChain) {
  Surface* s = make(8, 8);
  EXPECT_EQ(s->Flip(), DDERR_NOTFLIPPABLE);
}

}  // namespace
