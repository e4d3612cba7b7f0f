// The magnet point editor's edits on an object type table of empty records: new points, the
// zoomed layout and its hit squares, dragging, the arrow keys, and what closing stores.
#include "editor/magnet_points.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/dialog_preview.h"
#include "editor/editor_paths.h"
#include "editor/hooks.h"
#include "editor/object_types.h"
#include "editor_folder_fixture.h"
#include "platform/sys/paths.h"

namespace {

constexpr int32_t kLib = 42;

// Filled by the message box hook, whose lambda captures nothing, and cleared for each test by the
// fixture.
std::vector<std::string> messages;

// A test sets points in one record, opens the editor on it, lays out a picture, edits and closes.
// The layout fills magnetScreenX and magnetScreenY, which picking and dragging work with, so it
// has to come before them.
class MagnetPointsTest : public EditorFolderTest {
 protected:
  MagnetPointsTest() {
    startFolder = plat::current_dir();
    ObjectType empty{};
    // A zeroed record would have all its points at (0, 0), because a point is absent only when its
    // x is kNoMagnetPoint. The y values stay 0.
    for (int k = 0; k < kMagnetPointCount; ++k) empty.magnetX[k] = kNoMagnetPoint;
    objectTypes.assign(kObjectTypeSlots, empty);
    messages.clear();
    editorHooks.messageBox = [](const std::string& text, const std::string&, uint32_t) {
      messages.push_back(text);
      return 1;
    };
  }

  // Looks the record up in the table at every call, so it must not be used once the table has been
  // freed.
  static ObjectType& record() { return objectTypes[kLib]; }
  static void set_point(int k, int16_t x, int16_t y) {
    record().magnetX[k] = x;
    record().magnetY[k] = y;
  }
  // Opens on kLib and lays out an 80 x 60 picture in a 340 x 300 client at the given zoom steps.
  static MagnetPlacement open_and_place(int zoomIns = 0, int zoomOuts = 0) {
    EXPECT_TRUE(open_magnet_points(kLib));
    // Opening sets the zoom back to 1 and the layout uses the current zoom, so the steps belong
    // between the two.
    for (int i = 0; i < zoomIns; ++i) zoom_magnet_in();
    for (int i = 0; i < zoomOuts; ++i) zoom_magnet_out();
    return place_magnet_picture(340, 300, 80, 60);
  }
  // The stored file's copy of the record.
  ObjectType stored_record() const {
    // The whole table is stored, one record after another, so record kLib starts at kLib times the
    // record size.
    EXPECT_EQ(std::filesystem::file_size(start() / "objinfo.dat"), sizeof(ObjectType) * kObjectTypeSlots);
    std::ifstream in(start() / "objinfo.dat", std::ios::binary);
    in.seekg(static_cast<std::streamoff>(sizeof(ObjectType) * kLib));
    ObjectType type{};
    in.read(reinterpret_cast<char*>(&type), sizeof type);
    return type;
  }
};

TEST_F(MagnetPointsTest, ANewPointTakesItsPlaceAroundTheCentreOfTheLastPicture) {
  open_and_place();
  struct Case {
    int point;
    int16_t x, y;
  };
  // cx = 40, cy = 30: point 1 to the left, then clockwise, 100 pixels out.
  const Case cases[] = {{0, -60, 30}, {1, -60, -70}, {2, 40, -70}, {3, 140, -70},
                        {4, 140, 30}, {5, 140, 130}, {6, 40, 130}, {7, -60, 130}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    // The picture is 80 x 60, so its centre is (40, 30), and point 1 starts at x 40 - 100 = -60.
    // Points are kept in picture pixels and may lie outside the picture.
    toggle_magnet_point(c.point);
    EXPECT_TRUE(magnet_point_exists(c.point));
    EXPECT_EQ(record().magnetX[c.point], c.x);
    EXPECT_EQ(record().magnetY[c.point], c.y);
  }
  // Switching a point off marks its x only.
  toggle_magnet_point(2);
  // The old y of -70 stays behind, so only x may be used to tell whether a point exists.
  EXPECT_EQ(record().magnetX[2], kNoMagnetPoint);
  EXPECT_EQ(record().magnetY[2], -70);
}

TEST_F(MagnetPointsTest, ZoomScalesThePictureThePointsAndTheirHitSquares) {
  set_point(0, 10, 5);
  const MagnetPlacement p = open_and_place(2);
  // Each step doubles the zoom. At 4 the 80 x 60 picture becomes 320 x 240, and centring it in 340
  // x 300 leaves 10 at the left and 30 at the top.
  EXPECT_EQ(magnetZoom, 4.0);
  EXPECT_EQ(p.width, 320);
  EXPECT_EQ(p.height, 240);
  EXPECT_EQ(p.x0, 10);
  EXPECT_EQ(p.y0, 30);
  // The point (10, 5) is scaled by 4 as well and then counted from the picture's corner.
  const int32_t sx = p.x0 + 40, sy = p.y0 + 20;
  EXPECT_EQ(magnetScreenX[0], sx);
  EXPECT_EQ(magnetScreenY[0], sy);
  EXPECT_EQ(magnet_marker_side(), 5);
  // The hit square: 3 pixels left of and above the point, 11 pixels wide, both edges inside.
  EXPECT_EQ(pick_magnet_point(sx - 3, sy - 3), 0);
  EXPECT_EQ(pick_magnet_point(sx + 7, sy + 7), 0);
  EXPECT_EQ(pick_magnet_point(sx - 4, sy), -1);
  EXPECT_EQ(pick_magnet_point(sx, sy + 8), -1);

  zoom_magnet_out();
  EXPECT_EQ(magnetZoom, 2.0);
  zoom_magnet_one();
  EXPECT_EQ(magnetZoom, 1.0);
  // A picture larger than the client starts left of and above it.
  const MagnetPlacement big = place_magnet_picture(100, 50, 201, 61);
  // Half of 100 - 201 is -50.5 and half of 50 - 61 is -5.5. Both round down, where plain integer
  // division would give -50 and -5.
  EXPECT_EQ(big.x0, -51);
  EXPECT_EQ(big.y0, -6);
}

TEST_F(MagnetPointsTest, DraggingMovesThePointByTheMouseWayOverTheZoom) {
  struct Case {
    int zoomIns, zoomOuts;
    int32_t dx, dy;
    int16_t wantX, wantY;
  };
  const Case cases[] = {
      {2, 0, 7, -7, 11, 4},     // zoom 4: trunc(7 / 4) = 1, towards zero below
      {0, 1, 7, 3, 24, 11},     // zoom 0.5: 14 and 6
      {0, 0, -5, 250, 5, 255},  // zoom 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoomIns * 10 + c.zoomOuts);
    // Every case starts from (10, 5), as the one before has moved the point.
    set_point(3, 10, 5);
    open_and_place(c.zoomIns, c.zoomOuts);
    // Grabbed one pixel beside the point, so the test would notice if the point jumped to the
    // mouse: only the way moved since the grab may count.
    const int32_t mx = magnetScreenX[3] + 1, my = magnetScreenY[3] + 1;
    ASSERT_TRUE(begin_magnet_drag(mx, my));
    EXPECT_TRUE(magnetDragging);
    EXPECT_EQ(magnetSelected, 3);
    drag_magnet_point(mx + c.dx / 2, my);  // the point follows from its start, not from the last move
    drag_magnet_point(mx + c.dx, my + c.dy);
    end_magnet_drag();
    EXPECT_FALSE(magnetDragging);
    EXPECT_EQ(record().magnetX[3], c.wantX);
    EXPECT_EQ(record().magnetY[3], c.wantY);
    drag_magnet_point(mx, my);  // no longer dragging
    EXPECT_EQ(record().magnetX[3], c.wantX);
    // The next case opens anew and so starts its zoom steps from 1.
    close_magnet_points();
  }
}

TEST_F(MagnetPointsTest, OfOverlappingPointsTheHigherIsPickedAndAMissPicksNone) {
  set_point(1, 20, 20);
  set_point(5, 21, 21);
  open_and_place();
  magnetSelected = 0;
  // The mouse is one pixel left of and above point 5, still within that point's hit square, so
  // both points are hit.
  EXPECT_EQ(pick_magnet_point(magnetScreenX[1], magnetScreenY[1]), 5);
  EXPECT_TRUE(begin_magnet_drag(magnetScreenX[1], magnetScreenY[1]));
  EXPECT_EQ(magnetSelected, 5);
  end_magnet_drag();
  // The points are near (150, 140) on the screen, so (0, 0) hits none. A miss starts no drag and
  // keeps the earlier selection.
  EXPECT_FALSE(begin_magnet_drag(0, 0));
  EXPECT_FALSE(magnetDragging);
  EXPECT_EQ(magnetSelected, 5);
}

TEST_F(MagnetPointsTest, ArrowKeysMoveTheSelectedPointOnlyWhenItExists) {
  set_point(2, 10, 5);
  open_and_place();
  magnetSelected = 2;
  nudge_magnet_point(-1, 0);
  nudge_magnet_point(0, 1);
  EXPECT_EQ(record().magnetX[2], 9);
  EXPECT_EQ(record().magnetY[2], 6);
  // Point 4 does not exist. Moving it would change the marker in its x and so bring a point into
  // being.
  magnetSelected = 4;
  nudge_magnet_point(1, 1);
  EXPECT_EQ(record().magnetX[4], kNoMagnetPoint);
  EXPECT_EQ(record().magnetY[4], 0);
}

TEST_F(MagnetPointsTest, ClosingStoresWhetherAnyPointIsLeftAndWritesTheTable) {
  set_point(0, 1, 1);
  set_point(6, 2, 2);
  open_and_place();
  // With both points switched off, closing has to store hasMagnetPoints as 0, although their y
  // values remain.
  toggle_magnet_point(0);
  toggle_magnet_point(6);
  EXPECT_TRUE(close_magnet_points());
  EXPECT_EQ(record().hasMagnetPoints, 0);
  EXPECT_EQ(stored_record().hasMagnetPoints, 0);
  EXPECT_EQ(stored_record().magnetX[6], kNoMagnetPoint);

  open_and_place();
  toggle_magnet_point(6);
  EXPECT_TRUE(close_magnet_points());
  EXPECT_EQ(stored_record().hasMagnetPoints, 1);
  // Switched on again, the point takes its starting place at the picture's centre x and not its
  // former x of 2.
  EXPECT_EQ(stored_record().magnetX[6], 40);
  EXPECT_TRUE(messages.empty());

  // Closed: the record and editedObjectType are forgotten and edits do nothing.
  EXPECT_EQ(magnet_record(), nullptr);
  // The calls below must leave the table alone although its record still exists.
  EXPECT_EQ(editedObjectType, nullptr);
  magnetSelected = 6;
  nudge_magnet_point(1, 1);
  toggle_magnet_point(6);
  EXPECT_EQ(record().magnetX[6], 40);
}

TEST_F(MagnetPointsTest, TheEditorKeepsItsRecordAfterEditedObjectTypeIsForgotten) {
  set_point(0, 10, 10);
  open_and_place();
  EXPECT_EQ(editedObjectType, &record());
  // The magnet editor keeps its own pointer to the record, so the edits below still reach it.
  editedObjectType = nullptr;  // the object type editor ends
  magnetSelected = 0;
  nudge_magnet_point(1, 0);
  toggle_magnet_point(0);
  toggle_magnet_point(0);
  // Switched off and on again, the point is back at 40 - 100, whatever the nudge did before.
  EXPECT_EQ(record().magnetX[0], -60);
  lend_magnet_record();
  EXPECT_EQ(editedObjectType, &record());
  EXPECT_TRUE(close_magnet_points());
  EXPECT_EQ(stored_record().hasMagnetPoints, 1);
}

TEST_F(MagnetPointsTest, AFailedWriteIsReported) {
  // A directory under the file's name makes opening it for writing fail.
  std::filesystem::create_directory(start() / "objinfo.dat");
  open_and_place();
  EXPECT_FALSE(close_magnet_points());
  EXPECT_EQ(messages, std::vector<std::string>{"Die Objektinfo objinfo.dat konnte nicht gespeichert werden."});
}

TEST_F(MagnetPointsTest, WithoutARecordNothingIsEditedOrWritten) {
  // The valid slots are 0 to kObjectTypeSlots - 1, so both calls are just out of range.
  EXPECT_FALSE(open_magnet_points(kObjectTypeSlots));
  EXPECT_FALSE(open_magnet_points(-1));
  place_magnet_picture(340, 300, 80, 60);
  toggle_magnet_point(0);
  EXPECT_FALSE(magnet_point_exists(0));
  EXPECT_EQ(pick_magnet_point(magnetScreenX[0], magnetScreenY[0]), -1);
  // With no record there is nothing to store, which counts as success and creates no file.
  EXPECT_TRUE(close_magnet_points());
  EXPECT_FALSE(std::filesystem::exists(start() / "objinfo.dat"));

  // The table freed while the editor is open.
  open_and_place();
  // The editor must notice that the table is gone and neither edit its record nor write a file.
  free_object_types();
  nudge_magnet_point(1, 1);
  EXPECT_TRUE(close_magnet_points());
  EXPECT_FALSE(std::filesystem::exists(start() / "objinfo.dat"));
}

TEST_F(MagnetPointsTest, SelectionAndBackdropLastWhileZoomAndDraggingStartAnew) {
  set_point(7, 0, 0);
  open_and_place(3);
  magnetSelected = 7;
  magnetBackdrop = masked_backdrop(0x123456);
  // Only the upper four bits of each colour byte are kept: 0x12, 0x34 and 0x56 become 0x10, 0x30
  // and 0x50.
  EXPECT_EQ(magnetBackdrop, 0x103050u);
  ASSERT_TRUE(begin_magnet_drag(magnetScreenX[7], magnetScreenY[7]));
  // Closed in the middle of a drag, which must not carry over to the next opening.
  close_magnet_points();
  EXPECT_TRUE(open_magnet_points(kLib));
  EXPECT_EQ(magnetZoom, 1.0);
  EXPECT_FALSE(magnetDragging);
  EXPECT_EQ(magnetSelected, 7);
  EXPECT_EQ(magnetBackdrop, 0x103050u);
}

TEST_F(MagnetPointsTest, AZoomFarInOrOutKeepsTheLayoutInRange) {
  set_point(0, 10, 5);
  const MagnetPlacement in = open_and_place(40);
  // The zoom is 2 to the 40th, so 80 times it is far beyond 32 bits and the layout stops at
  // INT32_MAX.
  EXPECT_EQ(in.width, INT32_MAX);
  EXPECT_EQ(magnetScreenX[0], INT32_MAX);
  EXPECT_EQ(magnet_marker_side(), INT32_MAX);
  // The edges of the hit square lie a few pixels away from the point and must not overflow here.
  EXPECT_EQ(pick_magnet_point(INT32_MAX, INT32_MAX), 0);

  const MagnetPlacement out = open_and_place(0, 1100);
  // Halved 1100 times, the zoom falls below the smallest double and becomes exactly 0.
  EXPECT_EQ(magnetZoom, 0.0);
  EXPECT_EQ(out.width, 0);
  ASSERT_TRUE(begin_magnet_drag(magnetScreenX[0], magnetScreenY[0]));
  // The mouse way is divided by the zoom, now 0. Whatever x results, it must not be the marker for
  // a missing point.
  drag_magnet_point(magnetScreenX[0] + 5, magnetScreenY[0]);
  EXPECT_TRUE(magnet_point_exists(0));
}

}  // namespace
