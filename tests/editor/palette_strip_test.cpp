/*
 * Pins down the integer arithmetic of a scrolling picture strip and a tile set list by comparing
 * results for fixed sizes. strip_layout turns a client size into cell width, slot count, centre
 * slot and overhang; place_in_strip and strip_item take that layout, while strip_click starts from
 * the client size itself. The centre slot shows the item at the current position, so slots and
 * clicks are counted relative to it. The scroll functions take a position and a scroll code and
 * return the new position, held within its range.
 */
#include "editor/palette_strip.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
  int32_t width, height;
  StripLayout expected;
};

TEST(PaletteStrip, HasAnOddNumberOfSlotsThatOverhangBothEdges) {
  // Expected values are cell, slotCount, centre, overhang. At 400 x 100 five cells of 110 make
  // 550, and half of the surplus 150 is the overhang 75.
  const LayoutCase cases[] = {
      {400, 100, {110, 5, 2, 75}},  // 3 whole cells: odd, two more
      {330, 100, {110, 5, 2, 110}},
      {250, 100, {110, 3, 1, 40}},  // 2 whole cells: even, one more
      {50, 100, {110, 1, 0, 30}},   // none fits: the centre slot alone
  };
  for (const LayoutCase& c : cases) {
    const StripLayout got = strip_layout(c.width, c.height);
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(got.cell, c.expected.cell);
    EXPECT_EQ(got.slotCount, c.expected.slotCount);
    EXPECT_EQ(got.centre, c.expected.centre);
    EXPECT_EQ(got.overhang, c.expected.overhang);
  }
}

struct PlaceCase {
  const char* what;
  int32_t slot, w, h;
  PlacedRect expected;
};

// Pictures are fitted to a square of the strip height, 100, not to the cell of 110. 50 x 140
// shrinks to a width of 50 * 100 / 140 = 35, and (100 - 35) / 2 = 32 is its inset; both divisions
// round down.
TEST(PaletteStrip, PlacesSmallPicturesAtNaturalSizeAndScalesLargeOnesToTheHeight) {
  const StripLayout layout = strip_layout(400, 100);  // cells of 110, slot 0 starts at -75
  const PlaceCase cases[] = {
      {"tall: r = 2.8", 2, 50, 140, {220 - 75 + 32, 0, 35, 100}},
      {"square at the height", 0, 100, 100, {-75, 0, 100, 100}},
      {"wide: flush left, centred down", 1, 200, 50, {110 - 75, 37, 100, 25}},
      {"small: centred", 3, 30, 20, {330 - 75 + 35, 40, 30, 20}},
      {"one side at the height", 0, 20, 100, {-75 + 40, 0, 20, 100}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    const PlacedRect got = place_in_strip(layout, c.slot, 100, c.w, c.h);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
  }
}

TEST(PaletteStrip, SingleViewAndTheTileSetBoxCentreThePicture) {
  // The single view does not scale: a picture wider than the 250 available starts at (250 - 300) /
  // 2 = -25 and is cut on both sides.
  const PlacedRect single = place_single(250, 100, 300, 40);
  EXPECT_EQ(single.x, -25);
  EXPECT_EQ(single.y, 30);
  EXPECT_EQ(single.width, 300);

  const PlacedRect small = place_in_box(25, 95, 60, 20, 40);
  EXPECT_EQ(small.x, 45);
  EXPECT_EQ(small.y, 105);
  // Unlike the single view, the box shrinks what exceeds its side of 60: 120 x 30 becomes 60 x 15,
  // moved down by 45 / 2 = 22.
  const PlacedRect wide = place_in_box(25, 95, 60, 120, 30);
  EXPECT_EQ(wide.x, 25);
  EXPECT_EQ(wide.width, 60);
  EXPECT_EQ(wide.height, 15);
  EXPECT_EQ(wide.y, 95 + 22);
}

TEST(PaletteStrip, SlotsShowTheItemsAroundThePositionAndLeaveOthersEmpty) {
  const StripLayout layout = strip_layout(400, 100);
  // The item is position + slot - centre: slot 0 at position 0 gives -2, slot 4 at position 1
  // gives 3, the count, and both return -1.
  EXPECT_EQ(strip_item(layout, 0, 0, 3), -1);
  EXPECT_EQ(strip_item(layout, 2, 0, 3), 0);
  EXPECT_EQ(strip_item(layout, 4, 0, 3), 2);
  EXPECT_EQ(strip_item(layout, 4, 1, 3), -1);
}

TEST(PaletteStrip, AClickMakesTheClickedSlotsItemCurrent) {
  // 400 x 100: slot i covers client x from 110 i - 75; the centre slot 2 spans 145 .. 254.
  EXPECT_EQ(strip_click(5, 20, 150, 400, 100), 5);
  // (390 + 75) / 110 is slot 4, two right of the centre, hence item 5 + 2.
  EXPECT_EQ(strip_click(5, 20, 390, 400, 100), 7);
  EXPECT_EQ(strip_click(5, 20, 0, 400, 100), 3);
  EXPECT_EQ(strip_click(1, 20, 0, 400, 100), 0);  // clamped at the first item
  EXPECT_EQ(strip_click(19, 20, 390, 400, 100), 19);
  EXPECT_EQ(strip_click(0, 0, 390, 400, 100), 0);
}

// thumb only matters for the two thumb codes; kScrollEnd ignores it and keeps the position.
struct ScrollCase {
  int32_t position, count, code, thumb, expected;
};

TEST(PaletteStrip, ScrollCodesMoveByLinesAndPagesWithinTheList) {
  const ScrollCase cases[] = {
      {7, 10, kScrollPageOn, 0, 9},  // a page right from the last but two stops at the last
      {0, 10, kScrollLineBack, 0, 0}, {0, 10, kScrollPageBack, 0, 0},   {4, 10, kScrollLineOn, 0, 5},
      {6, 10, kScrollPageBack, 0, 1}, {2, 10, kScrollToLast, 0, 7},  // the ends move like pages
      {6, 10, kScrollToFirst, 0, 1},  {2, 10, kScrollThumbTrack, 8, 8}, {2, 10, kScrollThumbPosition, 30, 9},
      {2, 10, kScrollEnd, 8, 2},      {0, 0, kScrollLineOn, 0, 0},  // an empty list stays at 0
  };
  for (const ScrollCase& c : cases)
    EXPECT_EQ(strip_scroll(c.position, c.count, c.code, c.thumb), c.expected)
        << "from " << c.position << " of " << c.count << ", code " << c.code;
}

// The position is the top row, so its limit is count - 7 and never below 0. kScrollToLast from 0
// gives 2, a step of two rows and not a jump to 5.
TEST(PaletteStrip, TileSetRowsScrollWithinTheMembersBeyondTheSeventh) {
  const ScrollCase cases[] = {
      {0, 7, kScrollLineOn, 0, 0},                                     // seven rows show every member
      {0, 12, kScrollToLast, 0, 2},     {4, 12, kScrollPageOn, 0, 5},  // top rows 0 .. 5
      {5, 12, kScrollLineOn, 0, 5},     {1, 12, kScrollPageBack, 0, 0},
      {0, 12, kScrollThumbTrack, 9, 5}, {0, 3, kScrollThumbTrack, 2, 0},
  };
  for (const ScrollCase& c : cases)
    EXPECT_EQ(tile_set_scroll(c.position, c.count, c.code, c.thumb), c.expected)
        << "from " << c.position << " of " << c.count << ", code " << c.code;
}

TEST(PaletteStrip, WeightSlidersStepWithinZeroToAHundred) {
  EXPECT_EQ(tile_set_weight_step(10, kScrollToFirst, 0), 0);    // Home: 20 down, not below 0
  EXPECT_EQ(tile_set_weight_step(10, kScrollToLast, 100), 30);  // End: 20 up
  EXPECT_EQ(tile_set_weight_step(95, kScrollToLast, 100), 100);
  EXPECT_EQ(tile_set_weight_step(50, kScrollLineBack, 0), 49);
  EXPECT_EQ(tile_set_weight_step(50, kScrollPageOn, 0), 70);
  EXPECT_EQ(tile_set_weight_step(50, kScrollThumbTrack, 64), 64);
  EXPECT_EQ(tile_set_weight_step(50, kScrollEnd, 64), 50);
}

}  // namespace
