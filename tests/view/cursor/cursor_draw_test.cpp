/*
 * Checks what draw_cursor draws, keeps and puts back on three targets: the frame in memory, the
 * visible front surface and the back buffer. Frame and front start as paper, so a pixel of another
 * value shows that a sprite was drawn there. A test sets the mouse, calls draw_cursor, then reads
 * pixels, the kept 64 x 64 block with its position, and the last cursor position. That state
 * carries over between calls, so the order of draws inside a test matters. The frame reaches the
 * front surface only when a test copies it there.
 */
#include "view/cursor.h"

#include <cstring>

#include "base/globals.h"
#include "cursor_fixture.h"
#include "display/frame_present.h"
#include "platform/window/input.h"
#include "view/battle_frame.h"
#include "view/cursor_choice.h"

using namespace cursortest;

namespace {

constexpr int32_t kCentreX = 400, kCentreY = 300;

class CursorDrawTest : public CursorTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first: it opens the display driver and sets dxDispDev, which
    // front() reads below.
    CursorTest::SetUp();
    fullScreen = 1;
    gameMode = GM_BATTLE;
    uiFlags = 0;
    // The arrow: 8 x 8 with its hot spot at the top-left corner.
    open_art({{CUR_ARROW, {8, 8, 0, 0}}, {CUR_MOVE, {10, 6, 0, 0}}});
    memory_target(800, 600);
    fill(front(), kPaper);
  }
  plat::dd::Surface* front() { return dxDispDev->getFront(); }
  plat::dd::Surface* back() { return dxDispDev->getBackBuffer(); }
  static void fill(plat::dd::Surface* s, uint16_t v) {
    for (int y = 0; y < s->height(); ++y)
      for (int x = 0; x < s->width(); ++x) std::memcpy(s->pixels() + y * s->pitch() + x * 2, &v, 2);
  }
  static uint16_t at(plat::dd::Surface* s, int x, int y) {
    uint16_t v;
    std::memcpy(&v, s->pixels() + y * s->pitch() + x * 2, 2);
    return v;
  }
  static bool all(plat::dd::Surface* s, uint16_t v) {
    for (int y = 0; y < s->height(); ++y)
      for (int x = 0; x < s->width(); ++x)
        if (at(s, x, y) != v) return false;
    return true;
  }
  // The battle mouse at screen position (x, y): in full screen the game mouse set and the system
  // cursor centred (no movement), in a window the system cursor at that place of the client area.
  void battle_mouse(int32_t x, int32_t y) {
    // The game mouse is kept with the view's scroll and top offset included. Both are added here
    // so that the cursor comes out at (x, y) on the screen.
    displayHooks.gameMouse[0] = x + displayHooks.viewScroll[0];
    displayHooks.gameMouse[1] = y + displayHooks.viewScroll[1] + kViewMouseTopOffset;
    if (fullScreen)
      plat::SetCursorPos(kCentreX, kCentreY);
    else
      plat::SetCursorPos(clientOriginX + x, clientOriginY + y);
    plat::flags_set(uiFlags, UF_CURSOR_REDRAW);
  }
  // The frame as the visible screen shows it after the frame is presented.
  void present_picture() {
    for (int y = 0; y < 600; ++y) std::memcpy(front()->pixels() + y * front()->pitch(), &picture[y * 800], 1600);
  }
};

TEST_F(CursorDrawTest, UnmovedCursorIsLeftAloneByModes0And3AndOnlyTheRedrawBitIsCleared) {
  battle_mouse(200, 100);
  draw_cursor(CURSOR_MOVE_BATTLE);
  ASSERT_TRUE(inked(at(front(), 203, 103)));
  // Wiping the drawn arrow by hand makes a second draw visible: if the unmoved cursor were drawn
  // again, ink would come back on the paper.
  fill(front(), kPaper);
  const int32_t blockX = cursorBlockX;

  battle_mouse(200, 100);
  draw_cursor(CURSOR_MOVE_BATTLE);
  EXPECT_TRUE(all(front(), kPaper));
  EXPECT_EQ(cursorBlockX, blockX);
  EXPECT_FALSE(plat::flags_test(uiFlags, UF_CURSOR_REDRAW));

  gameMode = GM_MENUS;
  // The menu cursor is put exactly where the battle cursor was last drawn. The last position is
  // shared by both modes, so this too counts as not moved.
  menuCursorX = 200;
  menuCursorY = 100;
  plat::flags_set(uiFlags, UF_CURSOR_REDRAW);
  draw_cursor(CURSOR_MOVE_MENU);
  EXPECT_TRUE(all(front(), kPaper));
  EXPECT_FALSE(plat::flags_test(uiFlags, UF_CURSOR_REDRAW));

  // The redraw bit is clear by now, so the change from 200 to 230 is by itself enough to draw the
  // cursor again.
  menuCursorX = 230;
  draw_cursor(CURSOR_MOVE_MENU);
  EXPECT_TRUE(inked(at(front(), 233, 103))) << "moved: drawn again";
}

TEST_F(CursorDrawTest, FrameCursorReachesBelowTheViewAndItsClipIsPutBack) {
  renderTarget.clipBottom = 472;  // the command bar's rows
  battle_mouse(300, 590);
  draw_cursor(CURSOR_INTO_FRAME);
  // The arrow covers rows 590 to 597, all below the clip at 472, so ink in its last row shows that
  // the clip was lifted for the draw.
  EXPECT_TRUE(inked(picture_pixel(303, 597)));
  EXPECT_EQ(renderTarget.clipBottom, 472);
  // The block is centred on the sprite: the hot spot at 300 plus half of the 8 pixels, less half
  // of the 64, gives 272. In the same way the top is 562.
  EXPECT_EQ(cursorBlockX, 300 + 4 - 32);
  EXPECT_EQ(cursorBlockY, 590 + 4 - 32);
  // The block starts as zeros, so paper in it must have been copied from the frame. Row 33, column
  // 10 is frame pixel (282, 595), to the left of the arrow.
  EXPECT_EQ(block[(595 - cursorBlockY) * 64 + 10], kPaper) << "the block holds the frame under the cursor";
  EXPECT_EQ(lastCursorX, 300);
  EXPECT_EQ(lastCursorY, 590);

  gameMode = GM_MENUS;
  std::fill(picture.begin(), picture.end(), kPaper);
  battle_mouse(100, 100);
  draw_cursor(CURSOR_INTO_FRAME);
  EXPECT_EQ(picture_pixel(103, 103), kPaper) << "no battle cursor outside battle";
}

TEST_F(CursorDrawTest, MissingGraphicDrawsNothingAndKeepsTheLastPositionAndTheBit) {
  close_lib(&artLib);
  battle_mouse(300, 200);
  // The mouse is set once for both modes. The redraw bit must outlive the first failed draw, or
  // the second mode would start without it.
  for (int32_t mode : {CURSOR_INTO_FRAME, CURSOR_MOVE_BATTLE}) {
    SCOPED_TRACE(mode);
    draw_cursor(mode);
    EXPECT_EQ(lastCursorX, 0);
    EXPECT_EQ(lastCursorY, 0);
    EXPECT_TRUE(plat::flags_test(uiFlags, UF_CURSOR_REDRAW));
    EXPECT_TRUE(all(front(), kPaper));
    EXPECT_EQ(picture_pixel(303, 203), kPaper);
  }
}

TEST_F(CursorDrawTest, InvalidOrderGetsTheRedOutline) {
  units->add_troop(3, 10, {{2, 2}});
  selectedTroop = 3;
  pendingOrderKind = 1;
  hoverCol = 5;
  hoverRow = 5;
  for (const bool valid : {true, false}) {
    SCOPED_TRACE(valid ? "valid" : "impassable");
    mapCells[cell(5, 5)].terrain = valid ? 0 : 25;
    std::fill(picture.begin(), picture.end(), kPaper);
    // The second case is 40 rows lower, so its cursor is at a new position as well as over a new
    // kind of terrain.
    battle_mouse(300, 200 + (valid ? 0 : 40));
    draw_cursor(CURSOR_INTO_FRAME);
    // The move cursor (10 x 6) is centred on the mouse.
    const int32_t left = 300 - 5, top = lastCursorY - 3;
    EXPECT_TRUE(inked(picture_pixel(left + 4, top + 2)));
    // With the mouse at (300, 200) the sprite covers columns 295 to 304 and rows 197 to 202.
    // Column 294 and row 203 are the first pixels outside it, which only the outline can reach.
    EXPECT_EQ(picture_pixel(left - 1, top + 2) != kPaper, !valid) << "one pixel left of the sprite";
    EXPECT_EQ(picture_pixel(left + 4, top + 6) != kPaper, !valid) << "one pixel below it";
    EXPECT_EQ(picture_pixel(left - 1, top - 1), kPaper) << "no diagonal copy";
  }
}

TEST_F(CursorDrawTest, BlockOfTheFrameLeavesTheVisibleScreenWhenTheCursorMovesAndOnRemoval) {
  plat::flags_set(runFlags, RF_COMMAND_BAR_BAND);
  battle_mouse(100, 80);
  draw_cursor(CURSOR_INTO_FRAME);
  present_picture();
  ASSERT_TRUE(inked(at(front(), 103, 83)));

  // Moving the cursor draws on the front surface, so the render target is switched for a while.
  // The frame's pointer is noted here to show that it comes back.
  uint8_t* frame = renderTarget.renderPixels;
  battle_mouse(400, 380);
  draw_cursor(CURSOR_MOVE_BATTLE);
  // The first cursor reached the screen as part of the frame, and the block saved while drawing
  // into the frame is what erases it from the front surface.
  EXPECT_EQ(at(front(), 103, 83), kPaper) << "the frame's cursor is taken off";
  EXPECT_TRUE(inked(at(front(), 403, 383)));
  EXPECT_EQ(renderTarget.renderPixels, frame) << "the frame's target comes back";
  EXPECT_EQ(renderTarget.clipBottom, 600 - kCommandBarRows);

  // The move saved a new block from under the second arrow, so removal leaves paper everywhere and
  // not a copy of the older block.
  draw_cursor(CURSOR_REMOVE);
  EXPECT_TRUE(all(front(), kPaper));
}

TEST_F(CursorDrawTest, FailedFrontLockDrawsNothingButResetsTheFrameTarget) {
  fake.fail["LockSurface"] = plat::dd::DDERR_GENERIC;
  uint8_t* frame = renderTarget.renderPixels;
  // A clip of 100 tells a reset from a restore: 600 afterwards means that the full frame height
  // was set, not that the earlier value was put back.
  renderTarget.clipBottom = 100;
  battle_mouse(200, 150);
  draw_cursor(CURSOR_MOVE_BATTLE);
  fake.fail.clear();
  EXPECT_TRUE(all(front(), kPaper));
  EXPECT_EQ(renderTarget.renderPixels, frame);
  EXPECT_EQ(renderTarget.clipBottom, 600);
  EXPECT_EQ(lastCursorX, 200);
  EXPECT_FALSE(plat::flags_test(uiFlags, UF_CURSOR_REDRAW));
}

TEST_F(CursorDrawTest, InAWindowTheKeptBlockPositionIncludesTheClientOriginAndTheFramesDoesNot) {
  fullScreen = 0;
  clientOriginX = 100;
  clientOriginY = 50;
  battle_mouse(200, 150);
  draw_cursor(CURSOR_INTO_FRAME);
  EXPECT_TRUE(inked(picture_pixel(203, 153))) << "in the frame at the mouse";
  EXPECT_EQ(cursorBlockX, 200 + 4 - 32 + 100);
  EXPECT_EQ(cursorBlockY, 150 + 4 - 32 + 50);
  // The block's pixels are taken from the frame, so this row is counted without the client origin,
  // although cursorBlockY includes it.
  EXPECT_EQ(block[(160 - (150 + 4 - 32)) * 64 + 10], kPaper);

  // In a window the game mouse is where the system cursor stands in the client area, and the
  // cursor stays there.
  plat::SetCursorPos(100 + 230, 50 + 170);
  // The game mouse is left at its old place and only the system cursor moves, so (230, 170) can
  // come only from the system cursor less the client origin.
  plat::flags_set(uiFlags, UF_CURSOR_REDRAW);
  draw_cursor(CURSOR_MOVE_BATTLE);
  EXPECT_EQ(displayHooks.viewMouse[0], 230);
  EXPECT_EQ(displayHooks.viewMouse[1], 170);
  EXPECT_EQ(cursorBlockX, 230 + 4 - 32 + 100);
  EXPECT_EQ(cursorBlockY, 170 + 4 - 32 + 50);
  // The front buffer is the whole screen: the cursor lies at the client area's place on it.
  EXPECT_TRUE(inked(at(front(), 233 + 100, 173 + 50)));
  EXPECT_FALSE(inked(at(front(), 233, 173)));
  plat::POINT p;
  plat::GetCursorPos(&p);
  EXPECT_EQ(p.x, 100 + 230);
  EXPECT_EQ(p.y, 50 + 170);
}

TEST_F(CursorDrawTest, MenuCursorComesFromTheMenusInTheirModesElseFromTheArt) {
  // Menu member 7 is 12 x 12, menu member 1 is 6 x 6, the art's arrow 8 x 8.
  struct Case {
    int32_t mode;
    bool menus;
    int size;
  };
  const Case cases[] = {{GM_MENUS, true, 12},     {GM_SIDE_SCREENS, true, 12}, {4, true, 12},
                        {GM_DEPLOYMENT, true, 8}, {GM_NONE, true, 6},          {GM_NONE, false, 8},
                        {GM_MENUS, false, 8}};
  menuCursorGraphic = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "game mode " << c.mode << (c.menus ? " with menus" : ""));
    // The archive of the case before would otherwise stay open, and the cases without menus would
    // still find a menu cursor.
    close_lib(&menuLib);
    if (c.menus) open_menus({{1, {6, 6, 0, 0}}, {7, {12, 12, 0, 0}}});
    gameMode = c.mode;
    fill(back(), kPaper);
    menuCursorX = 50;
    menuCursorY = 40;
    draw_cursor(CURSOR_INTO_BACK);
    // The size is measured by walking down the sprite's diagonal from its hot spot to the first
    // paper pixel. The limit of 20 is above the largest sprite and ends the walk if no paper
    // follows.
    int size = 0;
    while (size < 20 && inked(at(back(), 50 + size, 40 + size))) ++size;
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(cursorBlockX, 50 + c.size / 2 - 32);
  }
}

}  // namespace
