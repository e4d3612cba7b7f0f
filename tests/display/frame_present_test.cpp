/*
 * Tests the path of a frame: opening and closing 3D passes, render_frame with its one-shot
 * requests, mouse handling and view drawing, then present_frame and create_surface. Each test
 * opens a display, sets shared flags, hooks or the cursor, runs the call and reads the shared
 * state back. Hook lambdas capture nothing and report through static locals, which the tests reset
 * first because statics outlive a single run.
 */
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "display_fixture.h"
#include "platform/testing/text_recorder.h"
#include "platform/window/input.h"
#include "support/world_lock_probe.h"

using namespace dxtest;

namespace {

class FrameTest : public DisplayTest {
 protected:
  // ASSERT_EQ needs a function returning void. When it fails it leaves only this helper, not the
  // calling test.
  void open(int32_t width = 800, int32_t height = 600, int32_t full = 1) { ASSERT_EQ(create(width, height, full), 1); }
};

// In software mode no pass is opened, so begin answers false and RF_3D_PASS stays clear, but the
// render target is still renewed from the back buffer. Clearing the pointer in each round proves
// that it is refilled every time.
TEST_F(FrameTest, SoftwarePassesRelockAndReturnFalse) {
  open();
  d3dMode = 0;
  for (int i = 0; i < 2; ++i) {
    renderTarget.renderPixels = nullptr;
    EXPECT_FALSE(begin_3d_pass());
    EXPECT_NE(renderTarget.renderPixels, nullptr);
    EXPECT_EQ(renderTarget.pitch, dxDispDev->getBackBuffer()->pitch());
    EXPECT_FALSE(plat::flags_test(runFlags, RF_3D_PASS));
    EXPECT_TRUE(end_3d_pass());
  }
}

// RF_3D_PASS remembers an open pass, and there is no nesting depth: a second begin changes
// nothing, and the first end closes the pass however often begin was called.
TEST_F(FrameTest, Direct3DPassUnlocksAndNestsWithoutEffect) {
  open();
  ASSERT_EQ(d3dMode, 4);
  plat::dd::Surface* back = dxDispDev->getBackBuffer();
  plat::dd::LockInfo lock;
  // begin_3d_pass gives one lock of the back buffer back and end_3d_pass takes it again, so the
  // test must hold a lock before the pass starts. The counts are compared with this starting
  // value.
  ASSERT_EQ(dxDispDev->lockBack(&lock), 0);
  const int locked = back->lock_count();
  EXPECT_TRUE(begin_3d_pass());
  EXPECT_EQ(back->lock_count(), locked - 1);
  EXPECT_TRUE(plat::flags_test(runFlags, RF_3D_PASS));
  EXPECT_TRUE(begin_3d_pass());  // nested: nothing happens
  EXPECT_EQ(back->lock_count(), locked - 1);
  EXPECT_TRUE(end_3d_pass());
  EXPECT_EQ(back->lock_count(), locked);
  EXPECT_FALSE(plat::flags_test(runFlags, RF_3D_PASS));
  EXPECT_TRUE(end_3d_pass());  // no pass open: nothing happens
  EXPECT_EQ(back->lock_count(), locked);
  dxDispDev->unlockBack();
}

// Once RO_NO_3D is set, end_3d_pass answers false and doesn't close the pass: a false result must
// not be read as "no pass is open".
TEST_F(FrameTest, OpenPassStaysOpenWhenPassesWereSwitchedOff) {
  open();
  EXPECT_TRUE(begin_3d_pass());
  renderOptions.store(RO_NO_3D);
  EXPECT_FALSE(end_3d_pass());
  EXPECT_TRUE(plat::flags_test(runFlags, RF_3D_PASS));
}

TEST_F(FrameTest, BusyDisplaySkipsTheFrame) {
  open();
  static int views;
  views = 0;
  displayHooks.drawBattleView = [](int32_t, int32_t, int32_t, int32_t) { ++views; };
  plat::flags_set(controlFlags, CF_DISPLAY_CREATE);
  // Ten pixels right of the centre: a frame that ran would move the game mouse, so the 0 below
  // shows that mouse handling is skipped along with the drawing.
  plat::SetCursorPos(410, 300);
  render_frame();
  EXPECT_EQ(views, 0);
  EXPECT_EQ(displayHooks.gameMouse[0], 0);
  plat::flags_clear(controlFlags, CF_DISPLAY_CREATE);
  render_frame();
  EXPECT_EQ(views, 1);
}

TEST_F(FrameTest, TheViewIsDrawnUnderTheWorldLockButTheWaitForASaveLeavesItFree) {
  open();
  // A plain bool is enough here: the frame thread writes it and the test reads it only after join.
  // waiting is polled while the frame runs and so has to be atomic.
  static bool heldWhileDrawing;
  static std::atomic<bool> waiting;
  heldWhileDrawing = false;
  waiting = false;
  displayHooks.drawBattleView = [](int32_t, int32_t, int32_t, int32_t) {
    heldWhileDrawing = gh2test::world_lock_taken();
  };
  // The frame calls this hook while it waits for the save, which tells the test that the wait has
  // begun.
  displayHooks.showLoadProgress = [](const char*, int) { waiting = true; };
  // A save is running: the frame waits for it, and the save takes the world meanwhile.
  plat::flags_set(controlFlags, CF_SAVE_LOAD);
  std::thread frame(render_frame);
  while (!waiting) std::this_thread::yield();
  // The time limit turns a frame that keeps the world lock during its wait into a failed
  // expectation instead of a hang.
  const bool saveGotTheWorld = gh2test::take_world_lock_within(1.0);
  EXPECT_TRUE(saveGotTheWorld);
  // The save flag goes first and the lock second, so the frame can leave its wait but can't draw
  // until the test lets go of the world. The unlock depends on having got the lock, because a
  // mutex may be unlocked only by its holder.
  plat::flags_clear(controlFlags, CF_SAVE_LOAD);
  if (saveGotTheWorld) worldLock.unlock();
  frame.join();
  EXPECT_TRUE(heldWhileDrawing);
}

TEST_F(FrameTest, CursorOffsetMovesTheGameMouseAndReturnsToTheCentre) {
  open();
  displayHooks.gameMouse[0] = 500;
  displayHooks.gameMouse[1] = 400;
  displayHooks.viewScroll[0] = 100;
  displayHooks.viewScroll[1] = 50;
  // In full screen the distance from the centre (400, 300) is added to the game mouse: 500 + 10 =
  // 510, while y stays 400. The view's pointer is the game mouse less the scroll, 510 - 100 = 410,
  // and y loses the top offset too. The cursor then returns to the centre, so the next frame again
  // measures movement only.
  plat::SetCursorPos(410, 300);
  render_frame();
  EXPECT_EQ(displayHooks.gameMouse[0], 510);
  EXPECT_EQ(displayHooks.gameMouse[1], 400);
  EXPECT_EQ(displayHooks.dragAnchor[0], 510);
  EXPECT_EQ(displayHooks.viewMouse[0], 410);
  EXPECT_EQ(displayHooks.viewMouse[1], 400 - 50 - kViewMouseTopOffset);
  plat::POINT p;
  plat::GetCursorPos(&p);
  EXPECT_EQ(p.x, 400);
  EXPECT_EQ(p.y, 300);

  *displayHooks.heldButtons = 1;  // a held button keeps the drag anchor
  // Ten pixels above the centre: the game mouse goes from 400 to 390, while the anchor stays at
  // 400.
  plat::SetCursorPos(400, 290);
  render_frame();
  EXPECT_EQ(displayHooks.gameMouse[1], 390);
  EXPECT_EQ(displayHooks.dragAnchor[1], 400);
}

TEST_F(FrameTest, InAWindowTheGameMouseIsWhereTheCursorStandsOverTheViewAndTheCursorStays) {
  open(800, 600, 0);
  fullScreen = 0;
  clientOriginX = 100;
  clientOriginY = 50;
  displayHooks.gameMouse[0] = 500;
  displayHooks.gameMouse[1] = 400;
  displayHooks.viewScroll[0] = 100;
  displayHooks.viewScroll[1] = 50;
  // Absolute pointing: the same place twice gives the same game mouse, whatever it was before.
  for (int pass = 0; pass < 2; ++pass) {
    // The first number of each sum is the client origin. Cursor 330 less origin 100 gives 230 in
    // the view, and the scroll of 100 brings the game mouse to 330; y gives 170, then 170 + 50
    // plus the top offset.
    plat::SetCursorPos(100 + 230, 50 + 170);
    render_frame();
    EXPECT_EQ(displayHooks.gameMouse[0], 100 + 230);
    EXPECT_EQ(displayHooks.gameMouse[1], 50 + 170 + kViewMouseTopOffset);
    EXPECT_EQ(displayHooks.viewMouse[0], 230);
    EXPECT_EQ(displayHooks.viewMouse[1], 170);
    plat::POINT p;
    plat::GetCursorPos(&p);
    EXPECT_EQ(p.x, 100 + 230) << "the system cursor is not taken back to the centre";
  }
}

// The battle's interface (the command bar's rows, the minimap, the dialogs over the battle) reads
// the pointer from the shared words: in a battle each frame puts the view's pointer there, in the
// other modes their own pollers keep them.
TEST_F(FrameTest, InABattleThePointerWordsFollowTheViewsPointer) {
  open(800, 600, 0);
  fullScreen = 0;
  clientOriginX = 100;
  clientOriginY = 50;
  // A scroll other than zero tells view from map coordinates: the pointer words must take 127, not
  // 127 + 300.
  displayHooks.viewScroll[0] = 300;
  displayHooks.viewScroll[1] = 200;
  const struct {
    int32_t mode;
    int32_t x, y;  // the pointer words after the frame
  } cases[] = {{GM_BATTLE, 127, 95}, {GM_DEPLOYMENT, 979, 489}, {GM_MENUS, 979, 489}};
  for (const auto& c : cases) {
    gameMode = c.mode;
    mouseX = 979;  // where another screen's poller left them
    mouseY = 489;
    plat::SetCursorPos(100 + 127, 50 + 95);
    render_frame();
    EXPECT_EQ(mouseX.load(), c.x) << c.mode;
    EXPECT_EQ(mouseY.load(), c.y) << c.mode;
    EXPECT_EQ(displayHooks.viewMouse[0], 127) << c.mode;
  }
}

TEST_F(FrameTest, ResolutionToggleAlternatesAndWindowToggleFlips) {
  open(800, 600, 1);
  // store replaces the whole word, so each frame sees exactly one request. The frame clears the
  // request bit; otherwise the next frame would toggle again.
  runFlags.store(RUN_TOGGLE_RESOLUTION);
  render_frame();
  EXPECT_EQ(screenWidth, 1024);
  EXPECT_EQ(screenHeight, 768);
  EXPECT_FALSE(plat::flags_test(runFlags, RUN_TOGGLE_RESOLUTION));
  runFlags.store(RUN_TOGGLE_RESOLUTION);
  render_frame();
  EXPECT_EQ(screenWidth, 800);
  // The window toggle keeps the resolution: the screen is still 800 wide afterwards.
  runFlags.store(RUN_TOGGLE_WINDOW);
  render_frame();
  EXPECT_EQ(fullScreen, 0);
  EXPECT_EQ(screenWidth, 800);
  EXPECT_EQ(dxDispDev->isFullScreen(), 0u);
  EXPECT_EQ(runFlags.load() & (RUN_TOGGLE_RESOLUTION | RUN_TOGGLE_WINDOW), 0u);
}

TEST_F(FrameTest, SettingsAndRenderChoicesAreMirroredEachFrame) {
  open();
  // Bit 0x1 turns up in runFlags and 0x8 as RO_OPTION_BIT3. RO_NO_3D is derived from its choice
  // bit, while RO_FRAME_BUFFER is dropped because its own choice bit isn't set: the working bits
  // are rebuilt in each frame.
  settingsFlags.store(0x1 | 0x8);
  renderOptions.store(RO_NO_3D_CHOICE | RO_FRAME_BUFFER);
  render_frame();
  EXPECT_TRUE(plat::flags_test(runFlags, RUN_OPTION_BIT0));
  EXPECT_EQ(renderOptions.load(), RO_NO_3D_CHOICE | RO_NO_3D | RO_OPTION_BIT3);
}

TEST_F(FrameTest, FrameBufferOptionDrawsIntoTheSystemMemoryFrame) {
  open();
  static uint8_t* drawnInto;
  drawnInto = nullptr;
  displayHooks.drawBattleView = [](int32_t, int32_t, int32_t, int32_t) { drawnInto = renderTarget.renderPixels; };
  // The choice bit sends drawing to frameBuffer, whose pitch is 800 * 2 = 1600 bytes. Without it
  // the view is drawn into the back buffer, whose lock must be released again by the end of the
  // frame.
  renderOptions.store(RO_FRAME_BUFFER_CHOICE);
  render_frame();
  EXPECT_EQ(drawnInto, frameBuffer);
  EXPECT_EQ(renderTarget.pitch, 1600);
  renderOptions.store(0);
  render_frame();
  EXPECT_EQ(drawnInto, dxDispDev->getBackBuffer()->pixels());
  EXPECT_EQ(dxDispDev->getBackBuffer()->lock_count(), 0);
}

TEST_F(FrameTest, ScreenshotRequestWritesOneFile) {
  open();
  uiFlags.store(UF_SCREENSHOT);
  render_frame();
  EXPECT_FALSE(plat::flags_test(uiFlags, UF_SCREENSHOT));
  // An 18-byte header and 800 * 600 * 2 = 960000 bytes of pixels. The second frame proves that the
  // request was used up.
  EXPECT_EQ(std::filesystem::file_size(home.drive_c() / "movie" / "test0000.tga"), 18u + 960000u);
  render_frame();
  EXPECT_FALSE(std::filesystem::exists(home.drive_c() / "movie" / "test0001.tga"));
}

TEST_F(FrameTest, ZoomedOutViewCentresASmallMap) {
  open();
  static int stubs;
  stubs = 0;
  displayHooks.drawBattleViewStub = [](int32_t, int32_t, int32_t, int32_t) { ++stubs; };
  *displayHooks.viewModeWord = VIEW_ZOOMED_OUT;
  int32_t* z = displayHooks.zoomExtent;
  z[0] = 0, z[1] = 0, z[2] = 50, z[3] = 40;  // 400 x 280 pixels
  // Both coordinates start outside the permitted range, and the centred cursor adds no movement,
  // so only the limits change them: 5000 falls to 456 and -20 rises to 56. The scroll values
  // centre the map, (800 - 400) / 2 = 200 and (600 - 280) / 2 = 160.
  displayHooks.gameMouse[0] = 5000;
  displayHooks.gameMouse[1] = -20;
  plat::SetCursorPos(400, 300);
  render_frame();
  EXPECT_EQ(stubs, 1);
  EXPECT_EQ(displayHooks.gameMouse[0], 50 * 8 + 56);
  EXPECT_EQ(displayHooks.gameMouse[1], 8 * 7);
  EXPECT_EQ(displayHooks.viewScroll[0], (800 - 400) / 2);
  EXPECT_EQ(displayHooks.viewScroll[1], (600 - 280) / 2);
}

TEST_F(FrameTest, ProfilingDrawsTimingTextsAndNetworkGameTheChat) {
  open();
  static int chats;
  chats = 0;
  displayHooks.profileTime = [](int slot) { return slot == 1 ? 12 : 34; };
  displayHooks.networkGame = [] { return true; };
  displayHooks.drawBattleChat = [](plat::gdi::HDC) { ++chats; };
  plat::gdi::text_record(true);
  plat::gdi::clear_text_calls();
  render_frame();
  // The chat depends on the network game alone; the timing texts need RUN_PROFILING.
  EXPECT_EQ(chats, 1);
  EXPECT_TRUE(plat::gdi::recorded_text_calls().empty());

  runFlags.store(RUN_PROFILING);
  render_frame();
  EXPECT_EQ(chats, 2);
  const auto calls = plat::gdi::recorded_text_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, "G:12");
  EXPECT_EQ(calls[0].rect.left, 810);
  EXPECT_EQ(calls[1].text, "I:34");
  EXPECT_EQ(calls[1].rect.left, 860);
  EXPECT_EQ(calls[1].colour, plat::gdi::RGB(0, 0, 0));
  EXPECT_EQ(calls[1].bkColour, plat::gdi::RGB(255, 255, 255));
  EXPECT_EQ(calls[1].bkMode, plat::gdi::OPAQUE);
  // Recording is a global switch and has to be off again for later tests.
  plat::gdi::text_record(false);
}

TEST_F(FrameTest, FrontWindowIsShownInsteadOfAFlip) {
  open();
  display.SetForegroundWindow(hwnd);
  // Only the difference counts, so flips made while opening don't matter.
  const int gdiFlips = fake.gdiFlips;
  present_frame();
  EXPECT_EQ(fake.gdiFlips, gdiFlips + 1);
  EXPECT_TRUE(plat::IsWindowVisible(hwnd));
}

TEST_F(FrameTest, CreatedSurfaceIsFilledWithItsKey) {
  open();
  plat::dd::Surface* s = nullptr;
  uint8_t* px = create_surface(8, 4, plat::dd::DDSCAPS_SYSTEMMEMORY, DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, &s, nullptr);
  ASSERT_NE(px, nullptr);
  uint32_t low = 0, high = 0;
  ASSERT_EQ(s->GetColorKey(&low, &high), 0);
  EXPECT_EQ(low, channelMasks[CM_GREEN] & 0xFFFF);
  EXPECT_EQ(high, low);
  // The index ignores the pitch. That holds because a row of 8 pixels fills 16 bytes and needs no
  // padding.
  for (int i = 0; i < 8 * 4; ++i) EXPECT_EQ(reinterpret_cast<uint16_t*>(px)[i], low) << i;

  // The format is passed along with DDSD_PIXELFORMAT; a paletted surface is then expected to carry
  // the shared palette8.
  plat::dd::PixelFormat pal = plat::dd::pixel_format_of(plat::dd::Format::Pal8);
  plat::dd::Surface* p8 = nullptr;
  ASSERT_NE(create_surface(16, 2, plat::dd::DDSCAPS_SYSTEMMEMORY,
                           DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT, &p8, &pal),
            nullptr);
  EXPECT_EQ(p8->GetPalette(), palette8);
  dxsys::dx_system().ReleaseSurface(s);
  dxsys::dx_system().ReleaseSurface(p8);
}

TEST_F(FrameTest, FailedSurfaceCreationIsReported) {
  open();
  // Set only after open(), so that opening the display still succeeds. The dialogs are cleared for
  // the same reason: the one box counted below must come from create_surface.
  fake.fail["CreateSurface:offscreen"] = plat::dd::DDERR_OUTOFMEMORY;
  plat::dialog_clear();
  plat::dd::Surface* s = reinterpret_cast<plat::dd::Surface*>(1);
  EXPECT_EQ(create_surface(8, 8, plat::dd::DDSCAPS_SYSTEMMEMORY, DDSD_CAPS, &s, nullptr), nullptr);
  EXPECT_EQ(s, nullptr);
  ASSERT_EQ(plat::dialog_message_boxes().size(), 1u);
  EXPECT_NE(plat::dialog_message_boxes()[0].text.find("CreateSurface(&ddsd,lpsur,NULL)"), std::string::npos);
}

}  // namespace
