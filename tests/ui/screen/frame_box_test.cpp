/*
 * Draws frame boxes into the locked back buffer and reads single pixels back to see which piece
 * landed where. The menu archive written by the fixture gives a piece one flat colour,
 * piece_colour(style, position), so a pixel names its piece. Position 0 is the centre, and 1 to 8
 * run clockwise from the top-left corner. SetUp clears the screen to kBackground, and a pixel
 * still holding that value means nothing was drawn there.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "data/ghlib.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/palette_banks.h"
#include "screen_fixture.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/reset.h"

using namespace screentest;

namespace {

constexpr uint16_t kBackground = 0x0001;

class FrameBox : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    clear_screen(kBackground);
  }
  // Draws one box straight into the locked back buffer.
  void box(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t frame, int32_t fill) {
    // back_pixel takes a lock of its own, so the target is released again before any pixel is
    // read.
    lock_target();
    draw_frame_box(left, top, right, bottom, frame, fill);
    unlock_target();
  }
  std::vector<uint16_t> screen() {
    std::vector<uint16_t> pixels;
    for (int32_t y = 80; y < 180; ++y) {
      for (int32_t x = 80; x < 220; ++x) pixels.push_back(back_pixel(x, y));
    }
    return pixels;
  }
};

TEST_F(FrameBox, PiecesLieAroundTheInsideAndTheCentreFillsIt) {
  box(100, 100, 200, 160, 0, 0);
  struct Probe {
    int32_t x, y;
    int position;
  };
  // Right and bottom are exclusive: x 199 still belongs to the centre, 200 to the right edge. The
  // frame lies outside the given rectangle and is 6 pixels wide, from 94 to 99 on the left.
  const Probe probes[] = {
      {94, 94, 1},   {99, 99, 1},   {100, 94, 2},  {199, 99, 2},  {200, 94, 3},  {205, 99, 3}, {200, 100, 4},
      {205, 159, 4}, {200, 160, 5}, {205, 165, 5}, {100, 160, 6}, {199, 165, 6}, {94, 160, 7}, {99, 165, 7},
      {94, 100, 8},  {99, 159, 8},  {100, 100, 0}, {199, 159, 0}, {150, 130, 0},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(back_pixel(p.x, p.y), piece_colour(0, p.position)) << p.x << "," << p.y;
  }
  EXPECT_EQ(back_pixel(93, 93), kBackground);
  EXPECT_EQ(back_pixel(206, 166), kBackground);
}

TEST_F(FrameBox, CornersGivenInEitherOrderDrawTheSameBox) {
  box(100, 100, 200, 160, 0, 0);
  const std::vector<uint16_t> ordered = screen();
  clear_screen(kBackground);
  box(200, 160, 100, 100, 0, 0);
  EXPECT_EQ(screen(), ordered);
}

TEST_F(FrameBox, EdgesAndFillStopAtTheBoxWhereTheirLastTileWouldReachPast) {
  // The inside is 105 by 63 here, so 204 and 162 are its last column and row. The pixels just
  // beyond must show the neighbouring piece, not a tile that ran over.
  box(100, 100, 205, 163, 0, 0);
  EXPECT_EQ(back_pixel(204, 97), piece_colour(0, 2));
  EXPECT_EQ(back_pixel(205, 97), piece_colour(0, 3));
  EXPECT_EQ(back_pixel(204, 162), piece_colour(0, 0));
  EXPECT_EQ(back_pixel(205, 150), piece_colour(0, 4));
  EXPECT_EQ(back_pixel(150, 163), piece_colour(0, 6));
  EXPECT_EQ(back_pixel(97, 162), piece_colour(0, 8));
}

TEST_F(FrameBox, StylesFiveToSevenTakeTheirSideEdgesFromEachOthersEntries) {
  for (int style : {5, 6, 7}) {
    clear_screen(kBackground);
    box(100, 100, 200, 160, style, -1);
    // In style 0 position 4 is the right edge and 8 the left; here they change sides. A fill of -1
    // leaves the inside bare.
    EXPECT_EQ(back_pixel(97, 130), piece_colour(style, 4)) << style;
    EXPECT_EQ(back_pixel(202, 130), piece_colour(style, 8)) << style;
    EXPECT_EQ(back_pixel(150, 130), kBackground) << style;
  }
}

TEST_F(FrameBox, StylesWithoutPiecesAndOutOfRangeStylesDrawNothing) {
  for (int style : {8, 14, 15, -1}) {
    clear_screen(kBackground);
    box(100, 100, 200, 160, style, -1);
    EXPECT_EQ(back_pixel(97, 97), kBackground) << style;
    EXPECT_EQ(back_pixel(150, 130), kBackground) << style;
  }
  // In a fill the thousands hold a level and the rest the style, so 1015 is level 1 with style 15,
  // which draws nothing, just like a plain 15.
  for (int fill : {15, -1, 1015}) {
    clear_screen(kBackground);
    box(100, 100, 200, 160, -1, fill);
    EXPECT_EQ(back_pixel(150, 130), kBackground) << fill;
  }
}

TEST_F(FrameBox, FillStylesFallBackToTheCentreOfALowerStyle) {
  struct Case {
    int32_t fill;
    int drawnStyle;
  };
  for (const Case c : {Case{3, 3}, Case{7, 6}, Case{8, 7}, Case{14, 7}, Case{1000, 0}}) {
    clear_screen(kBackground);
    box(100, 100, 200, 160, -1, c.fill);
    EXPECT_EQ(back_pixel(150, 130), piece_colour(c.drawnStyle, 0)) << c.fill;
    EXPECT_EQ(back_pixel(97, 97), kBackground) << c.fill;
  }
}

TEST_F(FrameBox, AFillWithALevelLeavesItInBothSpriteParameters) {
  struct Case {
    int32_t fill;
    uint32_t level;
  };
  // 4003 splits into level 4 and style 3, while 16003 asks for 16 and is held at 15. The starting
  // values 31 and 8 differ from the expected levels, so a parameter that is left alone gets
  // noticed.
  for (const Case c : {Case{4003, 4}, Case{16003, 15}, Case{1000, 1}}) {
    spriteParam = 31;
    spriteParam2 = 8;
    box(100, 100, 200, 160, -1, c.fill);
    EXPECT_EQ(spriteParam, c.level) << c.fill;
    EXPECT_EQ(spriteParam2, c.level) << c.fill;
  }
}

TEST_F(FrameBox, TheColourBanksAndTheClipAreAsBeforeAfterTheCall) {
  auto* banks = reinterpret_cast<uint8_t*>(paletteBanks);
  // The pattern fills the first 0x800 bytes, but the comparison covers 0x1000, so the bytes behind
  // it must come back as they were too.
  for (uint32_t i = 0; i < 0x800; ++i) banks[0x20800 + i] = static_cast<uint8_t>(i * 13 + 5);
  const std::vector<uint8_t> before(banks + 0x20800, banks + 0x21800);
  lock_target();
  renderTarget.clipLeft = 50;
  renderTarget.clipTop = 60;
  renderTarget.clipRight = 700;
  renderTarget.clipBottom = 500;
  draw_frame_box(100, 100, 200, 160, 5, 3);
  EXPECT_EQ(renderTarget.clipLeft, 50);
  EXPECT_EQ(renderTarget.clipTop, 60);
  EXPECT_EQ(renderTarget.clipRight, 700);
  EXPECT_EQ(renderTarget.clipBottom, 500);
  unlock_target();
  EXPECT_EQ(std::vector<uint8_t>(banks + 0x20800, banks + 0x21800), before);
  // The pieces drew in the menu frame colours, not in what the banks held.
  EXPECT_EQ(back_pixel(150, 130), piece_colour(3, 0));
}

TEST_F(FrameBox, CornersFollowTheCallersClipAndEdgesTheScreen) {
  lock_target();
  renderTarget.clipLeft = 0;
  renderTarget.clipTop = 0;
  // The left corners span x 94 to 99 and the clip is exclusive, so column 97 is drawn and 98 is
  // not.
  renderTarget.clipRight = 98;  // cuts the left corners in half
  renderTarget.clipBottom = 768;
  draw_frame_box(100, 100, 200, 160, 0, -1);
  unlock_target();
  EXPECT_EQ(back_pixel(97, 97), piece_colour(0, 1));
  EXPECT_EQ(back_pixel(98, 97), kBackground);
  // Edges have clips of their own, the screen across and the box's band along.
  EXPECT_EQ(back_pixel(150, 97), piece_colour(0, 2));
  EXPECT_EQ(back_pixel(202, 130), piece_colour(0, 4));
}

TEST_F(FrameBox, ABoxPartlyOffTheScreenIsClippedToIt) {
  // What remains on screen of the inside is x 0 to 39 and y 700 to 767; the left and bottom edges
  // fall outside.
  box(-50, 700, 40, 790, 0, 0);
  EXPECT_EQ(back_pixel(0, 767), piece_colour(0, 0));
  EXPECT_EQ(back_pixel(39, 767), piece_colour(0, 0));
  EXPECT_EQ(back_pixel(42, 767), piece_colour(0, 4));
  EXPECT_EQ(back_pixel(10, 697), piece_colour(0, 2));
}

TEST_F(FrameBox, WithoutAMenuArchiveTheBoxStaysEmpty) {
  std::filesystem::remove(home.drive_c() / "data" / "menu.dat");
  box(100, 100, 200, 160, 0, 0);
  EXPECT_EQ(back_pixel(150, 130), kBackground);
  EXPECT_EQ(back_pixel(97, 97), kBackground);
  EXPECT_EQ(menuLib, nullptr);
}

TEST_F(FrameBox, APieceWithoutWidthIsPassedOverInsteadOfTiledForEver) {
  // Entry 302 is style 0's first entry, 300, plus position 2. Tiling moves along by the piece's
  // width, so a width of zero would never reach the end of the edge.
  write_menu_archive(home.drive_c() / "data", 302);  // style 0's top edge
  box(100, 100, 200, 160, 0, 0);
  EXPECT_EQ(back_pixel(150, 97), kBackground);
  EXPECT_EQ(back_pixel(150, 163), piece_colour(0, 6));
  EXPECT_EQ(back_pixel(150, 130), piece_colour(0, 0));
}

TEST_F(FrameBox, AMenuArchiveThatAnotherReaderHoldsIsUsedAndLeftOpen) {
  for (int mapped : {1, 0}) {
    reset_screen_state();
    clear_screen(kBackground);
    // This reader belongs to the test: the box may use it but must leave menuLib pointing at the
    // same object, and the test closes it afterwards.
    GHLibClass* held = open_lib(&menuLib, "menu.dat", "menu.key", mapped);
    box(100, 100, 200, 160, 0, 0);
    EXPECT_EQ(back_pixel(150, 130), piece_colour(0, 0)) << mapped;
    EXPECT_EQ(menuLib, held) << mapped;
    close_lib(&menuLib);
  }
}

}  // namespace
