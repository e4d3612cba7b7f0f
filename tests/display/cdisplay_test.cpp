/*
 * Drives the global display object through creation, mode change, release and shutdown on a
 * scripted DirectDraw system, and checks the shared words, surfaces, fonts and palette it leaves
 * behind. The fixture's create() writes the size and the screen mode into the shared words and
 * then calls Create, so hooks, injected failures and gameMode have to be set before the call they
 * are meant to affect. Failures are chosen by step name in fake.fail. The fixture's teardown
 * resets the display state between tests.
 */
#include <cstdint>
#include <filesystem>

#include <gtest/gtest.h>

#include "data/data_location.h"
#include "display_fixture.h"
#include "platform/sys/dialog.h"

using namespace dxtest;

namespace {

class CDisplayTest : public DisplayTest {};

// The mode goes from 1024 x 768 to 800 x 600, so sizes left over from Create would fail here. At 2
// bytes a pixel a row takes 1600 bytes and a screen 1600 * 600 = 960000. The block holds two such
// halves plus 32 bytes, with groundCache at the first half and frameBuffer at the second.
TEST_F(CDisplayTest, ModeSetBuildsTheModeResources) {
  int32_t minimap[2] = {128, 96};
  displayHooks.minimapSize = minimap;
  ASSERT_EQ(create(1024, 768, 1), 1);
  ASSERT_EQ(display.SetMode(800, 600, 1), 1);

  EXPECT_EQ(screenWidth, 800);
  EXPECT_EQ(screenHeight, 600);
  EXPECT_EQ(offscreenBlockExists, 1);
  EXPECT_EQ(offscreenBlockBytes, 2u * 960000u + 32u);
  EXPECT_EQ(offscreenHalfBytes, 960000);
  EXPECT_EQ(offscreenPitch, 1600);
  ASSERT_NE(groundCache, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(groundCache) & 32u, 0u);
  EXPECT_EQ(frameBuffer, groundCache + 960000);
  EXPECT_EQ(*displayHooks.groundDirty, 2);

  // Left, top, right, bottom: a 128 x 96 minimap in the lower right corner runs from (672, 504) to
  // (800, 600).
  const int32_t* r = displayHooks.minimapRect;
  EXPECT_EQ(r[0], 800 - 128);
  EXPECT_EQ(r[1], 600 - 96);
  EXPECT_EQ(r[2], 800);
  EXPECT_EQ(r[3], 600);

  EXPECT_EQ(d3dMode, 4);  // the software RGB device
  EXPECT_EQ(primitiveClip.right, 800);
  EXPECT_EQ(primitiveClip.bottom, 600);
  EXPECT_EQ(clientOriginX, 0);
  EXPECT_EQ(videoDisplay.offscreen, dxDispDev->getOffscreen());
}

TEST_F(CDisplayTest, PaletteOfEightBitSurfaces) {
  ASSERT_EQ(create(800, 600, 1), 1);
  ASSERT_NE(palette8, nullptr);
  struct Entry {
    int index;
    uint8_t r, g, b;
  };
  // Entries 0 to 15 are checked at both ends of a grey ramp. From 16 on comes a 6 x 6 x 6 cube at
  // 16 + 36r + 6g + b, where level n has the value 10 + 49n: levels 1, 2, 3 give index 67 and the
  // colour 59, 108, 157, and 5, 5, 5 gives 231 and white.
  for (const Entry& e : {Entry{0, 0, 0, 0}, Entry{15, 240, 240, 240}, Entry{16, 10, 10, 10},
                         Entry{16 + 36 * 1 + 6 * 2 + 3, 59, 108, 157}, Entry{231, 255, 255, 255}}) {
    SCOPED_TRACE(e.index);
    const plat::dd::PaletteEntry& p = palette8->entries[e.index];
    EXPECT_EQ(p.red, e.r);
    EXPECT_EQ(p.green, e.g);
    EXPECT_EQ(p.blue, e.b);
    EXPECT_EQ(p.flags, 0);
  }
}

TEST_F(CDisplayTest, WithoutTheFontFileFontsFiveToNineAreNull) {
  ASSERT_EQ(create(800, 600, 1), 1);
  for (int i = 0; i < kFontCount; ++i) {
    SCOPED_TRACE(i);
    if (i >= 5 && i <= 9)
      EXPECT_EQ(fonts[i], nullptr);
    else
      EXPECT_NE(fonts[i], nullptr);
  }
  // Font 10 carries the game's face name even though the file is absent, so a non-null font does
  // not prove that the file was found.
  EXPECT_EQ(plat::gdi::font_face_name(fonts[10]), kGameFontFace);
  EXPECT_EQ(plat::gdi::font_face_name(fonts[1]), "Arial");
}

TEST_F(CDisplayTest, WithTheFontFileEveryFontExists) {
  std::filesystem::path source;
  for (const char* candidate : {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                                "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"})
    if (std::filesystem::exists(candidate)) source = candidate;
  // Any real font will do, since the test checks that the fonts exist and not how they look; a
  // machine without one skips.
  if (source.empty()) GTEST_SKIP() << "no font file to stand in for the game font";
  std::filesystem::create_directories(home.drive_c());
  std::filesystem::copy_file(source, home.drive_c() / kGameFontFile);
  // Reset once the file is in place and before create() looks for it, and again at the end so that
  // later tests do not inherit this location.
  reset_data_location();
  ASSERT_EQ(create(800, 600, 1), 1);
  for (int i = 0; i < kFontCount; ++i) EXPECT_NE(fonts[i], nullptr) << i;
  display.FreeModels();
  for (int i = 0; i < kFontCount; ++i) EXPECT_EQ(fonts[i], nullptr) << i;
  reset_data_location();
}

TEST_F(CDisplayTest, WorkSurfacesKeepTheirPixelsAfterTheUnlock) {
  ASSERT_EQ(create(800, 600, 0), 1);
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(cursorSurfaces[i], nullptr);
    EXPECT_EQ(cursorSurfaces[i]->width(), 64);
    // The recorded pointer and pitch must still match the surface although its lock count is back
    // to 0, because drawing code uses them without a lock of its own.
    EXPECT_EQ(cursorPixels[i], cursorSurfaces[i]->pixels());
    EXPECT_EQ(cursorPitch[i], cursorSurfaces[i]->pitch());
    EXPECT_EQ(cursorSurfaces[i]->lock_count(), 0);
  }
  ASSERT_NE(commandBarSurface, nullptr);
  EXPECT_EQ(commandBarSurface->width(), 1024);
  EXPECT_EQ(commandBarSurface->height(), 128);
  EXPECT_EQ(commandBarPixels, commandBarSurface->pixels());
}

// A failed device step costs Direct3D alone: d3dMode drops to 0 while the off-screen block and the
// fonts are still made.
TEST_F(CDisplayTest, NoDirect3DDeviceLeavesTheSoftwarePath) {
  fake.fail["CreateDevice"] = plat::dd::DDERR_GENERIC;
  create(800, 600, 1);
  EXPECT_EQ(d3dMode, 0);
  EXPECT_EQ(offscreenBlockExists, 1);
  EXPECT_NE(fonts[0], nullptr);
}

TEST_F(CDisplayTest, FailedDeviceChoiceIsReportedAndCreateFails) {
  // This step is reached in full screen, hence the 1 passed to create().
  fake.fail["SetDisplayMode"] = plat::dd::DDERR_INVALIDMODE;
  plat::dialog_clear();
  EXPECT_EQ(create(800, 600, 1), 0);
  EXPECT_FALSE(plat::flags_test(controlFlags, CF_DISPLAY_CREATE));
  bool reported = false;
  // All boxes are searched because the driver shows a report of its own for the same failure.
  for (const plat::MessageBoxCall& box : plat::dialog_message_boxes())
    if (box.text.find("CDisplay::Create") != std::string::npos) reported = true;
  EXPECT_TRUE(reported);
  EXPECT_EQ(offscreenBlockExists, 0);
  EXPECT_EQ(d3dMode, 0);
}

TEST_F(CDisplayTest, SecondCreateReleasesTheOldDriver) {
  ASSERT_EQ(create(800, 600, 1), 1);
  // The count is taken after the first Create, so the releases done while listing drivers are
  // already in it.
  const int released = fake.ddReleased;
  ASSERT_EQ(display.Create(hwnd, nullptr), 1);
  EXPECT_NE(dxDispDev, nullptr);
  // The old driver's DirectDraw object went with it. (The new driver may reuse the old one's
  // address, so the pointers themselves tell nothing.)
  EXPECT_GT(fake.ddReleased, released);
}

TEST_F(CDisplayTest, NullWindowShutsDownAndEnds) {
  // The hooks are lambdas without captures, so they can reach these counters because they are
  // static. Statics outlive the test body, which is why they are set again before use; -1 lets an
  // exit code of 0 prove that the hook ran.
  static int shutdowns, unloads, exitCode;
  shutdowns = unloads = 0;
  exitCode = -1;
  displayHooks.shutdownGame = [] { ++shutdowns; };
  displayHooks.exitProcess = [](int code) { exitCode = code; };
  displayHooks.unloadLevel = [] { ++unloads; };
  gameMode.store(GM_BATTLE);
  display.Create(nullptr, nullptr);
  EXPECT_EQ(shutdowns, 1);
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(d3dMode, 0);
}

TEST_F(CDisplayTest, ReleaseShutdownAndFreeTwiceAreHarmless) {
  display.Shutdown();  // nothing allocated yet
  display.FreeModels();
  ASSERT_EQ(create(800, 600, 1), 1);
  // ReleaseDevice drops the surfaces, fonts and palette and takes the window out of its popup
  // style, but the driver and its DirectDraw object stay.
  display.ReleaseDevice();
  EXPECT_EQ(fonts[0], nullptr);
  EXPECT_EQ(cursorSurfaces[0], nullptr);
  EXPECT_EQ(palette8, nullptr);
  EXPECT_EQ(dxDispDev->getFront(), nullptr);
  EXPECT_NE(dxDispDev->GetDirectDraw(), nullptr);
  EXPECT_FALSE(plat::window_is_popup(hwnd));
  display.FreeModels();
  display.Shutdown();
  EXPECT_EQ(groundCache, nullptr);
  EXPECT_EQ(frameBuffer, nullptr);
}

TEST_F(CDisplayTest, BattleModeRebuildsMapSurfacesAndEffectColours) {
  static int maps, colours, models;
  maps = colours = models = 0;
  displayHooks.createMapSurfaces = [] { ++maps; };
  displayHooks.initEffectColours = [] { ++colours; };
  displayHooks.loadModels = [] { ++models; };
  ASSERT_EQ(create(800, 600, 1), 1);
  // Outside a battle neither hook may run; the same hooks run once each when the mode changes
  // during one.
  EXPECT_EQ(maps + colours, 0);
  gameMode.store(GM_BATTLE);
  ASSERT_EQ(display.ChangeMode(1024, 768, 1), 1);
  EXPECT_EQ(maps, 1);
  EXPECT_EQ(colours, 1);
  // Counted over both calls, Create and ChangeMode.
  EXPECT_EQ(models, 2);
}

}  // namespace
