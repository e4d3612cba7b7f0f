// The map view's objects: which cells around the view are visited, the draw layers and their limits,
// phases and parts, fading of selected objects, animation and the visible magnet points.
#include <gtest/gtest.h>

#include "editor/cell_marks.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/map_view_render.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/visible_magnets.h"
#include "map_view_fixture.h"
#include "platform/sys/byte_order.h"

namespace {

// Tile element 0 is a grey sprite of one cell, 42 by 34 pixels, so the ground under the objects
// never has the colours the tests look for.
class MapViewObjects : public MapViewTest {
 protected:
  MapViewObjects() { add_tile({sprite(42, 34, kGrey)}); }

  // Adds object graphic g to a cell so that it is drawn with its hot spot on view pixel (x, y).
  void put(int32_t col, int32_t row, int32_t g, int32_t x, int32_t y) {
    // The cell is turned into view pixels first, because an object is stored as an offset from its
    // cell's origin. Even map rows start 21 pixels right, and the parity is that of the map row,
    // not of the row in the view. With the view at (0, 0), put(2, 2, g, 100, 100) has the origin
    // (105, 68) and stores the offset (-5, 32).
    const int32_t c = col - firstCol, r = row - firstRow;
    const int32_t ox = 42 * c + (row % 2 == 0 ? 21 : 0), oy = 34 * r;
    EditorCell& e = cell(col, row);
    // The count is also the index of the next free slot, so it goes up last. Nothing here checks
    // for room: a test must not put more objects into a cell than its arrays hold.
    e.objects[e.objectCount] = static_cast<int16_t>(g);
    e.objectX[e.objectCount] = static_cast<int16_t>(x - ox);
    e.objectY[e.objectCount] = static_cast<int16_t>(y - oy);
    e.objectCount = static_cast<uint8_t>(e.objectCount + 1);
  }
  // Moves the view and keeps firstCol and firstRow in step with it. Call it before put(), which
  // would otherwise work out its offsets from the old corner.
  void first_visible(int32_t col, int32_t row) {
    firstCol = col;
    firstRow = row;
    view(256, 256, col, row);
  }

  // The map cell in the view's top-left corner, as put() assumes it.
  int32_t firstCol = 0, firstRow = 0;
};

// The object's pixels are the same in each case, since put() makes up for the cell's distance;
// only the cell that holds it changes. So a missing object means that its cell was not visited.
// The cases give the limits: rows -2 to 14 and columns -3 to 8, counted from the first visible
// cell.
TEST_F(MapViewObjects, ObjectsAnchoredJustOutsideTheViewAreDrawnAndNoFurther) {
  const int32_t g = add_object(500, {solid(10, 10, kRed)});
  struct Case {
    int32_t c, r;
    bool drawn;
  };
  // The view holds 6 x 7 cells.
  const Case cases[] = {{0, -2, true}, {0, -3, false}, {0, 14, true}, {0, 15, false},
                        {8, 0, true},  {9, 0, false},  {-3, 0, true}, {-4, 0, false}};
  // Starting at (20, 20) keeps cells left of and above the view inside the map.
  first_visible(20, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.c << ", " << c.r);
    // The count is cleared before and after each case, so that slot 0 is used again and no object
    // of an earlier case can paint the pixel.
    cell(20 + c.c, 20 + c.r).objectCount = 0;
    put(20 + c.c, 20 + c.r, g, 100, 100);
    draw_map_view();
    EXPECT_EQ(pixel(105, 105) == kRed, c.drawn);
    cell(20 + c.c, 20 + c.r).objectCount = 0;
  }
}

// The loops put 11 rows of 9 cells with 10 objects each, 990 in all, and 10 more in cell (8, 11),
// which makes 1000. Each is a single pixel with a place of its own, so the number of red pixels is
// the number of entries drawn. The one left out is the last object of the last cell, at (89, 161).
TEST_F(MapViewObjects, ALayerDrawsItsFirst999EntriesOnly) {
  const int32_t g = add_object(500, {solid(1, 1, kRed)});
  // Cells are visited row by row from the top, right to left: cell (8, 11) comes last.
  for (int r = 0; r <= 11; ++r)
    for (int c = 0; c <= 8; ++c)
      if (r <= 10 || c == 8)
        for (int i = 0; i < 10; ++i) put(c, r, g, c * 10 + i, 150 + r);
  draw_map_view();
  EXPECT_EQ(count_pixels(kRed), 999);
  EXPECT_NE(pixel(89, 161), kRed);
  EXPECT_EQ(pixel(88, 161), kRed);
}

TEST_F(MapViewObjects, ClassesOrLayersOutsideTheTablesDrawNothing) {
  const int32_t g = add_object(500, {solid(10, 10, kRed)});
  struct Case {
    int objectClass, layer, classCount;
    bool drawn;
  };
  const Case cases[] = {
      {1, 1, 3, true},     // a layer the classes count
      {2, 4, 3, false},    // a layer beyond objectClassCount
      {5, 12, 6, false},   // a layer beyond the 10 layers
      {5, -1, 6, false},   // a negative layer
      {200, 0, 3, false},  // a class beyond the table
  };
  // The object is put once; the cases change only its type's class and the class tables.
  put(2, 2, g, 100, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.objectClass << " " << c.layer);
    type(500).objectClass = static_cast<uint8_t>(c.objectClass);
    // Class 200 has no slot in layerOfClass, so the test must not write one for it.
    if (c.objectClass < kObjectClassSlots) layerOfClass[c.objectClass] = c.layer;
    objectClassCount = c.classCount;
    draw_map_view();
    EXPECT_EQ(count_pixels(kRed) == 100, c.drawn);
  }
}

// The green object lies in cell (2, 2), which is visited before the red one's cell (2, 3), and
// still ends up on top because its layer is higher. Red and blue share layer 0, so there the order
// of the visit decides.
TEST_F(MapViewObjects, AHigherLayerCoversWhateverTheCellsOrderAndLaterCellsCoverInALayer) {
  const int32_t high = add_object(500, {solid(10, 10, kGreen)}, 1);
  const int32_t low = add_object(501, {solid(10, 10, kRed)}, 0);
  const int32_t lowToo = add_object(502, {solid(10, 10, kBlue)}, 0);
  put(2, 2, high, 100, 100);
  put(2, 3, low, 100, 100);
  put(2, 2, lowToo, 150, 150);
  put(1, 2, low, 150, 150);
  draw_map_view();
  EXPECT_EQ(pixel(105, 105), kGreen);
  EXPECT_EQ(pixel(155, 155), kRed);  // (1, 2) is visited after (2, 2)
}

TEST_F(MapViewObjects, OnlyMarkedObjectsFadeAndOnlyWhileTheObjectToolSelects) {
  const int32_t g = add_object(500, {solid(10, 10, kRed)});
  put(2, 2, g, 100, 100);
  put(4, 2, g, 200, 100);
  // The marks are indexed by row, then column: cellMarks[2][4] belongs to cell (4, 2). That cell
  // has the tile and unit marks but not the object mark, so its object must stay plain red in each
  // case.
  cellMarks[2][2] = kMarkObject;
  cellMarks[2][4] = kMarkTile | kMarkUnit;
  struct Case {
    int32_t drawMode, editMode;
    bool faded;
  };
  const Case cases[] = {
      {0, kEditObjects, true}, {1, kEditObjects, false}, {0, kEditTiles, false}, {0, kEditUnits, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drawMode << " " << c.editMode);
    editorFrame.drawMode = c.drawMode;
    editorFrame.editMode = c.editMode;
    draw_map_view();
    const uint16_t marked = pixel(105, 105);
    EXPECT_EQ(marked != kRed, c.faded);
    // A faded object must still be visible, not black.
    EXPECT_NE(marked, 0);
    EXPECT_EQ(pixel(205, 105), kRed);
  }
}

// With three frames, tick 5 gives frame 2 (blue), tick 7 frame 1 (green) and tick 0 frame 0.
// Without mainAnimation the tick has no effect. The part has a cyan second frame that must not
// appear: all 100 of its pixels stay yellow at odd ticks too.
TEST_F(MapViewObjects, AnimationPicksTheTickModFramesAndLeavesPartsAtFrame0) {
  const int32_t g = add_object(500, {solid(10, 10, kRed), solid(10, 10, kGreen), solid(10, 10, kBlue)});
  add_object(501, {solid(10, 10, kYellow), solid(10, 10, kCyan)});
  type(500).partCount = 2;
  type(500).partIds[0][1] = 501;
  type(500).partDx[0][1] = 50;
  put(2, 2, g, 100, 100);
  struct Case {
    int32_t animation, tick;
    uint16_t object;
  };
  const Case cases[] = {{0, 5, kRed}, {1, 5, kBlue}, {1, 7, kGreen}, {1, 0, kRed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.animation << " " << c.tick);
    mainAnimation = c.animation;
    editorFrame.animationTick = c.tick;
    draw_map_view();
    EXPECT_EQ(pixel(105, 105), c.object);
    EXPECT_EQ(count_pixels(kYellow), 100);
  }
}

TEST_F(MapViewObjects, EachRedrawLooksTheObjectGraphicsUpAfresh) {
  // A redraw finds each graphic once; the next one must see the table as it is then.
  const int32_t g = add_object(500, {solid(10, 10, kRed)});
  put(2, 2, g, 100, 100);
  put(3, 2, g, 140, 100);
  draw_map_view();
  EXPECT_EQ(pixel(105, 105), kRed);
  EXPECT_EQ(pixel(145, 105), kRed);
  // Overwrites the art index inside the graphic's table record, in little-endian order, while both
  // cells keep the same graphic number. A lookup kept from the first redraw would still give red.
  write_le32(objectGraphics[static_cast<size_t>(g)].bytes + 12, static_cast<uint32_t>(add_art(solid(10, 10, kGreen))));
  draw_map_view();
  EXPECT_EQ(pixel(105, 105), kGreen);
  EXPECT_EQ(pixel(145, 105), kGreen);
}

// Parts are placed from the cell's origin, not from the object's hot spot, so both objects of the
// cell put theirs on the same pixels. In phase 1 green starts at (105 + 5, 68 + 6) = (110, 74) and
// blue at (150, 74). A part that is -1 or not loaded leaves the object itself in view, as phases 2
// and 3 show.
TEST_F(MapViewObjects, ACellsPhasePicksThePartRowOfEveryObject) {
  const int32_t g = add_object(500, {solid(10, 10, kRed)});
  add_object(510, {solid(10, 10, kGreen)});
  add_object(511, {solid(10, 10, kBlue)});
  add_object(512, {solid(10, 10, kYellow)});
  ObjectType& t = type(500);
  t.partCount = 2;
  t.partIds[0][1] = 512;  // phase 0: part 1 yellow
  t.partDx[0][1] = 40;
  t.partIds[1][0] = 510;  // phase 1: the object becomes green, moved by (5, 6); part 1 blue
  t.partDx[1][0] = 5;
  t.partDy[1][0] = 6;
  t.partIds[1][1] = 511;
  t.partDx[1][1] = 40;
  t.partIds[2][0] = -1;   // phase 2: no part 0
  t.partIds[3][0] = 600;  // phase 3: a part that is not loaded
  put(2, 2, g, 100, 100);
  put(2, 2, g, 100, 200);
  const int32_t ox = 42 * 2 + 21, oy = 68;

  struct Case {
    int phase;
    std::pair<int, int> red, green, blue, yellow;  // a pixel of each colour, (-1, -1) none
  };
  const std::pair<int, int> none{-1, -1};
  const Case cases[] = {
      {0, {100, 100}, none, none, {ox + 40, oy}}, {1, {100, 200}, {ox + 5, oy + 6}, {ox + 45, oy + 6}, none},
      {2, {100, 100}, none, none, none},          {3, {100, 100}, none, none, none},
      {7, {100, 100}, none, none, {ox + 40, oy}},  // a phase outside 0..4 counts as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    cell(2, 2).objectPhase = static_cast<int8_t>(c.phase);
    draw_map_view();
    for (auto [colour, at] : {std::pair{kRed, c.red}, {kGreen, c.green}, {kBlue, c.blue}, {kYellow, c.yellow}}) {
      if (at == none)
        EXPECT_EQ(count_pixels(colour), 0) << colour;
      else
        EXPECT_EQ(pixel(at.first, at.second), colour) << colour;
    }
  }
}

// A point's view position is the hot spot less the graphic's offset plus the point: 100 - 3 + 0 =
// 97 and 50 - 4 + 0 = 46. Point 5 is unset and takes up no entry, so list entry 6 is point 7, at
// (97 + 7, 46 + 14).
TEST_F(MapViewObjects, MagnetPointsOfDrawnObjectsFillTheVisibleListUpTo1000) {
  const int32_t g = add_object(500, {solid(10, 10, kRed, 3, 4)});
  ObjectType& t = type(500);
  t.hasMagnetPoints = 1;
  for (int j = 0; j < 8; ++j) {
    t.magnetX[j] = static_cast<int16_t>(j == 5 ? kNoMagnetPoint : j);
    t.magnetY[j] = static_cast<int16_t>(2 * j);
  }
  put(3, 0, g, 100, 50);
  magnetSnap = 1;
  draw_map_view();
  ASSERT_EQ(visibleMagnetCount, 7);
  EXPECT_EQ(visibleMagnetX[0], 97);
  EXPECT_EQ(visibleMagnetY[0], 46);
  EXPECT_EQ(visibleMagnetX[6], 104);
  EXPECT_EQ(visibleMagnetY[6], 60);

  magnetSnap = 0;
  draw_map_view();
  EXPECT_EQ(visibleMagnetCount, 0);

  // 143 objects of 7 points each: 1001 points.
  magnetSnap = 1;
  // The object from above is the first of the 143. Ten values of n share a cell, so no cell gets
  // more than ten objects.
  for (int n = 1; n < 143; ++n) put((n / 10) % 9, 1 + n / 90, g, 20 + n, 20);
  draw_map_view();
  EXPECT_EQ(visibleMagnetCount, kVisibleMagnetSlots);
}

}  // namespace
