/*
 * Drives the display driver against the fixture's fake DirectDraw: locking, presenting with flip,
 * clearing, device contexts and drawing. make() gives a driver without surfaces, open(1) a
 * full-screen one and open(0) a windowed one. Tests inject trouble through simulate_lost,
 * fake.fail and fake.restoreHeals, then compare return codes, call counters and marker pixels. A
 * surface's lock_count shows whether locks and unlocks balance.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "dxdriver_fixture.h"
#include "platform/window/present.h"
#include "render/primitives/render_target.h"

using namespace dxtest;
using plat::dd::DDERR_SURFACELOST;
using plat::dd::LockInfo;

namespace {

// The pitch counts bytes, so the offset is y * pitch + x * 2. memcpy reads the 16-bit value from
// byte storage without an alignment or aliasing problem. Nothing checks the coordinates; callers
// must stay inside the surface.
uint16_t pixel(plat::dd::Surface* s, int x, int y) {
  uint16_t v;
  std::memcpy(&v, s->pixels() + y * s->pitch() + x * 2, 2);
  return v;
}
void put(plat::dd::Surface* s, int x, int y, uint16_t v) { std::memcpy(s->pixels() + y * s->pitch() + x * 2, &v, 2); }

class LockTest : public DriverTest {};

// The driver answers -1 itself: lockCalls stays 0 through the failed locks and the unlocks that
// follow them.
TEST_F(LockTest, EveryLockOfAMissingSurfaceFailsCleanly) {
  dx3DDriver& d = make();  // no mode: no surfaces
  LockInfo li;
  li.pitch = 77;
  EXPECT_EQ(d.lockBack(&li), -1);
  EXPECT_EQ(d.lockFront(&li), -1);
  EXPECT_EQ(d.lockOffscreen(&li), -1);
  EXPECT_EQ(d.lockSurface(nullptr, &li), -1);
  EXPECT_EQ(li.pitch, 77);  // untouched
  d.unlockBack();
  d.unlockFront();
  d.unlockOffscreen();
  d.unlockSurface(nullptr);
  EXPECT_EQ(fake.lockCalls, 0);
}

// Every failed lock is followed by one restore. As nothing heals the surface, this makes ten locks
// and ten restores, and the last lock's error is returned with no lock left behind.
TEST_F(LockTest, ASurfaceThatStaysLostFailsAfterTenAttempts) {
  dx3DDriver& d = open(1);
  d.getBackBuffer()->simulate_lost(true);
  // Counting starts here, so locks made while opening the display don't spoil the number.
  fake.lockCalls = 0;
  LockInfo li;
  EXPECT_EQ(d.lockBack(&li), DDERR_SURFACELOST);
  EXPECT_EQ(fake.lockCalls, 10);
  EXPECT_EQ(fake.restoreCalls, 10);
  EXPECT_EQ(d.getBackBuffer()->lock_count(), 0);
}

TEST_F(LockTest, ASurfaceRestoredOnTheThirdTryLocks) {
  dx3DDriver& d = open(1);
  d.getBackBuffer()->simulate_lost(true);
  fake.lockCalls = 0;
  // The third restore heals the surface. Three locks fail, each followed by a restore, and the
  // fourth succeeds, hence four lock calls.
  fake.restoreHeals = 3;
  LockInfo li;
  ASSERT_EQ(d.lockBack(&li), 0);
  EXPECT_EQ(fake.lockCalls, 4);
  EXPECT_EQ(li.pixels, d.getBackBuffer()->pixels());
  EXPECT_EQ(li.pitch, d.getBackBuffer()->pitch());
  EXPECT_EQ(d.getBackBuffer()->lock_count(), 1);
  d.unlockBack();
  EXPECT_EQ(d.getBackBuffer()->lock_count(), 0);
}

// lockFront tries again only for a lost surface, so this error ends it after one call. lockSurface
// repeats the same error up to ten times, yet restores nothing because the surface isn't lost.
TEST_F(LockTest, OtherErrorsEndAMemberLockAtOnceButAreRetriedByLockSurface) {
  dx3DDriver& d = open(1);
  fake.fail["LockSurface"] = plat::dd::DDERR_GENERIC;
  fake.lockCalls = 0;
  LockInfo li;
  EXPECT_EQ(d.lockFront(&li), plat::dd::DDERR_GENERIC);
  EXPECT_EQ(fake.lockCalls, 1);
  fake.lockCalls = 0;
  EXPECT_EQ(d.lockSurface(d.getOffscreen(), &li), plat::dd::DDERR_GENERIC);
  EXPECT_EQ(fake.lockCalls, 10);
  EXPECT_EQ(fake.restoreCalls, 0);
}

TEST_F(LockTest, TheLockOptionReleasesTheLockAtOnce) {
  dx3DDriver& d = open(1);
  // With this flag a lock still fills in LockInfo but is given back before the call returns. The
  // later unlock must therefore not push the count below zero.
  controlFlags.fetch_or(CF_LOCK_OPTION);
  LockInfo li;
  ASSERT_EQ(d.lockOffscreen(&li), 0);
  EXPECT_EQ(li.pixels, d.getOffscreen()->pixels());
  EXPECT_EQ(d.getOffscreen()->lock_count(), 0);
  d.unlockOffscreen();  // harmless
  EXPECT_EQ(d.getOffscreen()->lock_count(), 0);
  // This surface comes straight from the DirectDraw object, so the test owns it and has to release
  // it.
  plat::dd::Surface* s = nullptr;
  ASSERT_EQ(d.GetDirectDraw()->CreateSurface(plat::dd::SurfaceDesc{plat::dd::DDSCAPS_SYSTEMMEMORY, 64, 64}, &s), 0);
  ASSERT_EQ(d.lockSurface(s, &li), 0);
  EXPECT_EQ(li.width, 64);
  EXPECT_EQ(s->lock_count(), 0);
  plat::dd::release_surface(s);
}

// ---- Presentation ----

class FlipTest : public DriverTest {};

// flip answers 0 here as well, so a zero result alone doesn't prove that a frame was shown; the
// other tests look at pixels for that.
TEST_F(FlipTest, WithoutABackBufferNothingIsPresented) {
  dx3DDriver& d = make();
  EXPECT_EQ(d.flip(), 0);
  ASSERT_EQ(d.chooseDevice(0x10, 800, 600, 16, 1, hwnd), 1);  // no back buffer, no Direct3D
  EXPECT_EQ(d.getBackBuffer(), nullptr);
  EXPECT_EQ(d.flip(), 0);
}

TEST_F(FlipTest, FullScreenFlipRestoresALostPrimary) {
  dx3DDriver& d = open(1);
  put(d.getBackBuffer(), 3, 4, 0xBEEF);
  d.getFront()->simulate_lost(true);
  // The first restore heals the primary. The marker on the front surface then shows that the flip
  // was carried out after the repair.
  fake.restoreHeals = 1;
  EXPECT_EQ(d.flip(), 0);
  EXPECT_EQ(pixel(d.getFront(), 3, 4), 0xBEEF);
}

TEST_F(FlipTest, WindowedBlitCopiesTheBackBufferToTheClientArea) {
  dx3DDriver& d = open(0);
  // Markers in opposite corners of the 800 x 600 frame catch a wrong offset as well as a wrong
  // size.
  put(d.getBackBuffer(), 0, 0, 0x1111);
  put(d.getBackBuffer(), 799, 599, 0x2222);
  ASSERT_EQ(d.flip(), 0);
  plat::POINT o;
  plat::ClientToScreen(hwnd, &o);
  EXPECT_EQ(pixel(d.getFront(), o.x, o.y), 0x1111);
  EXPECT_EQ(pixel(d.getFront(), o.x + 799, o.y + 599), 0x2222);
  EXPECT_EQ(plat::presented_frame().width, 800);
}

TEST_F(FlipTest, AClientAreaLargerThanTheBackBufferStillShowsTheFrame) {
  dx3DDriver& d = open(0);
  // The frame is copied unscaled: its last pixel lands 799, 599 from the client origin although
  // the client area is 900 x 700.
  plat::set_window_style(hwnd, false, 900, 700);
  put(d.getBackBuffer(), 799, 599, 0x3333);
  ASSERT_EQ(d.flip(), 0);
  plat::POINT o;
  plat::ClientToScreen(hwnd, &o);
  EXPECT_EQ(pixel(d.getFront(), o.x + 799, o.y + 599), 0x3333);
}

TEST_F(FlipTest, WindowedBlitRestoresLostSurfacesOnce) {
  dx3DDriver& d = open(0);
  put(d.getBackBuffer(), 1, 1, 0x4444);
  d.getFront()->simulate_lost(true);
  d.getBackBuffer()->simulate_lost(true);
  fake.restoreHeals = 1;
  ASSERT_EQ(d.flip(), 0);
  // Two surfaces are lost and each is restored once.
  EXPECT_EQ(fake.restoreCalls, 2);
  plat::POINT o;
  plat::ClientToScreen(hwnd, &o);
  EXPECT_EQ(pixel(d.getFront(), o.x + 1, o.y + 1), 0x4444);
}

// ---- Clears ----

TEST_F(DriverTest, ClearZBufferResetsDepthToFar) {
  dx3DDriver& d = open(1);
  plat::d3d::ZBuffer* z = d.getZBuffer();
  ASSERT_NE(z, nullptr);
  // The index counts depth values, not bytes: row 10 times the width plus column 10. The 5 only
  // has to differ from the far value 0xFFFF.
  z->data()[10 * z->width() + 10] = 5;
  EXPECT_EQ(d.clearZBuffer(), 1);
  EXPECT_EQ(z->data()[10 * z->width() + 10], 0xFFFF);
  put(d.getBackBuffer(), 2, 2, 0xFFFF);
  EXPECT_TRUE(d.clearViewport());
  EXPECT_EQ(pixel(d.getBackBuffer(), 2, 2), 0);
}

// ---- Device contexts ----

TEST_F(DriverTest, SurfaceDeviceContextsOnlyForSurfacesThatHaveOne) {
  dx3DDriver& d = open(1);
  // A non-null dummy, so that the null found afterwards proves the failing call wrote the output.
  plat::gdi::HDC dc = reinterpret_cast<plat::gdi::HDC>(1);
  EXPECT_EQ(d.getSurfaceDC(nullptr, &dc), -1);
  EXPECT_EQ(dc, nullptr);
  d.releaseSurfaceDC(nullptr, dc);

  ASSERT_EQ(d.getSurfaceDC(d.getBackBuffer(), &dc), 0);
  EXPECT_NE(dc, nullptr);
  d.releaseSurfaceDC(d.getBackBuffer(), dc);

  // The paletted surface is made without the driver and has no device context. The test fixes only
  // that the result is non-zero, not which error it is.
  plat::dd::SurfaceDesc desc;
  desc.width = 8;
  desc.height = 8;
  desc.format = plat::dd::Format::Pal8;
  plat::dd::Surface* pal = nullptr;
  ASSERT_EQ(plat::dd::create_surface(desc, &pal), 0);
  dc = reinterpret_cast<plat::gdi::HDC>(1);
  EXPECT_NE(d.getSurfaceDC(pal, &dc), 0);
  EXPECT_EQ(dc, nullptr);
  plat::dd::release_surface(pal);
}

// ---- Drawing into the render target ----

class DrawTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    // 32 x 16 pixels of two bytes, which matches the pitch of 64 bytes given to the render target.
    buffer.assign(32 * 16, 0);
    set_render_target(reinterpret_cast<uint8_t*>(buffer.data()), 64, 32, 16);
  }
  void TearDown() override {
    // The render target points into buffer, so it is reset before the fixture and the vector go
    // away.
    reset_render_target();
    DriverTest::TearDown();
  }
  int count() const {
    int n = 0;
    for (uint16_t v : buffer) n += v != 0;
    return n;
  }
  uint16_t at(int x, int y) const { return buffer[static_cast<size_t>(y) * 32 + x]; }
  std::vector<uint16_t> buffer;
};

TEST_F(DrawTest, LineAlternatesDiagonalAndStraightSteps) {
  dx3DDriver& d = make();
  // Each x from 0 to 10 gets one pixel, at y = (x + 1) / 2 in whole numbers: x = 1 and 2 give 1, x
  // = 3 gives 2, x = 10 gives 5.
  d.drawLine(0, 0, 10, 5, 0x7);
  EXPECT_EQ(count(), 11);
  for (int x = 0; x <= 10; ++x) EXPECT_EQ(at(x, (x + 1) / 2), 0x7) << x;
  buffer.assign(buffer.size(), 0);
  // Of x = -5 to 40 the target keeps 0 to 31, which is 32 pixels.
  d.drawLine(-5, 3, 40, 3, 0x9);  // only the inside pixels
  EXPECT_EQ(count(), 32);
}

TEST_F(DrawTest, SetPixelStaysInsideTheModeAndTheTarget) {
  dx3DDriver& d = open(1);
  // dxDispDev is a global, so it goes back to null before the test ends; the driver belongs to
  // this test's fixture.
  dxDispDev = &d;
  d.setPixel(5, 6, 0x55);
  d.setPixel(-1, 0, 0x55);
  d.setPixel(0, 16, 0x55);  // inside the mode, below the target
  d.setPixel(40, 0, 0x55);  // inside the mode, right of the target
  dxDispDev = nullptr;
  EXPECT_EQ(at(5, 6), 0x55);
  EXPECT_EQ(count(), 1);
}

}  // namespace
