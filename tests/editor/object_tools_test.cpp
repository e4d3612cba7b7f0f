// The object tool: the three placement kinds, magnet-point snapping, the terrain footprint and the
// ten-object limit of a cell.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editing_tools_fixture.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/object_graphics.h"
#include "editor/object_tools.h"
#include "editor/undo_store.h"
#include "editor/visible_magnets.h"

namespace {

constexpr int32_t kLib = 40;
constexpr int16_t kHitPoints = 250;

class ObjectToolTest : public EditingToolTest {
 protected:
  // The current object: library number 40, a 20 x 10 sprite with its hot spot at (10, 5).
  ObjectToolTest() : g(add_object(kLib, {solid(20, 10, kRed, 10, 5)})) {
    editorFrame.currentObjectGraphic = g;
    for (auto& phase : type(kLib).footprint)
      for (auto& line : phase)
        for (auto& entry : line) entry = -1;
    type(kLib).partDx[0][0] = 4;
    type(kLib).partDy[0][0] = 3;
    type(kLib).defaultHitPoints = kHitPoints;
  }
  static void show_magnets(const std::vector<std::pair<int16_t, int16_t>>& points) {
    visibleMagnetCount = static_cast<int32_t>(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      visibleMagnetX[i] = points[i].first;
      visibleMagnetY[i] = points[i].second;
    }
  }
  const int32_t g;
};

TEST_F(ObjectToolTest, MagnetSnappingMovesToTheFirstPointCloserThanSevenPixelsOnBothAxes) {
  // The object's magnet point (10, 20) and the hot spot (5, 5): a drawing position meets the visible
  // point (100, 50) at (95, 35).
  const int32_t lib = 41;
  add_object(lib, {solid(8, 8, kBlue, 5, 5)});
  type(lib).magnetX[3] = 10;
  type(lib).magnetY[3] = 20;
  struct Case {
    std::vector<std::pair<int16_t, int16_t>> visible;
    int32_t x, y, expectedX, expectedY;
  };
  const Case cases[] = {
      {{{100, 50}}, 96, 36, 95, 35},
      {{{100, 50}}, 89, 36, 95, 35},
      {{{100, 50}}, 88, 36, 88, 36},
      {{{100, 50}}, 96, 43, 96, 43},
      {{{106, 56}, {100, 50}}, 96, 36, 101, 41},  // the first close point wins, not the nearest
  };
  for (const Case& c : cases) {
    show_magnets(c.visible);
    int32_t x = c.x, y = c.y;
    snap_to_magnet_point(x, y, lib, object_sprite(objectByLibNumber[lib], 0));
    EXPECT_EQ(x, c.expectedX) << c.x << ", " << c.y;
    EXPECT_EQ(y, c.expectedY) << c.x << ", " << c.y;
  }
}

TEST_F(ObjectToolTest, EachPlacementKindPutsTheObjectIntoTheCellUnderTheMouseAtItsOwnOffset) {
  // The mouse (100, 50) lies in cell (2, 1).
  struct Case {
    uint8_t kind;
    int32_t magnetSnap;
    int16_t x, y;
  };
  const Case cases[] = {
      {0, 0, 16, 16},  // centred on the mouse: the offset of (100, 50) in its cell
      {0, 1, 18, 19},  // moved by (2, 3) onto a visible magnet point
      {1, 0, 4, 3},    // the main part's offset
      {2, 0, 4, 3},
  };
  type(kLib).magnetX[0] = 10;
  type(kLib).magnetY[0] = 20;
  show_magnets({{102, 68}});
  for (const Case& c : cases) {
    cell(2, 1) = emptyCell;
    type(kLib).placementKind = c.kind;
    magnetSnap = c.magnetSnap;
    place_object(2, 1, 100, 50);
    const EditorCell& to = cell(2, 1);
    ASSERT_EQ(to.objectCount, 1) << int{c.kind};
    EXPECT_EQ(to.objects[0], g);
    EXPECT_EQ(to.objectX[0], c.x) << int{c.kind};
    EXPECT_EQ(to.objectY[0], c.y) << int{c.kind};
  }
}

TEST_F(ObjectToolTest, NewObjectsTakeTheDefaultHitPointsByTheirTypesPhases) {
  // Free objects when the type has any phase, footprint objects when it has the phase "Offen".
  struct Case {
    int32_t phaseMask;
    int16_t free, footprint;
  };
  for (Case c : {Case{0, -1, -1}, {2, kHitPoints, -1}, {1, kHitPoints, kHitPoints}}) {
    type(kLib).phaseMask = c.phaseMask;
    cell(2, 1) = emptyCell;
    type(kLib).placementKind = 0;
    place_object(2, 1, 100, 50);
    cell(5, 5) = emptyCell;
    place_footprint_object(5, 5, kLib);
    EXPECT_EQ(cell(2, 1).objectHitPoints[0], c.free) << c.phaseMask;
    EXPECT_EQ(cell(5, 5).objectHitPoints[0], c.footprint) << c.phaseMask;
  }
}

TEST_F(ObjectToolTest, AFootprintEntryOneRowDownLandsOneColumnRightOnlyFromAnEvenRow) {
  type(kLib).footprint[0][7][6] = 0x107;  // dx 0, dy 1; the low byte is the terrain
  struct Case {
    CellPos anchor, expected;
  };
  for (Case c : {Case{{2, 2}, {3, 3}}, {{2, 1}, {2, 2}}}) {
    cell(c.anchor.col, c.anchor.row).objectPhase = 3;
    place_footprint_object(c.anchor.col, c.anchor.row, kLib);
    EXPECT_EQ(cell(c.anchor.col, c.anchor.row).objectPhase, 0);
    EXPECT_EQ(cell(c.expected.col, c.expected.row).terrainOverride, 7);
  }
  EXPECT_EQ(cell(2, 3).terrainOverride, kNoTerrainOverride);
  EXPECT_EQ(cell(3, 2).terrainOverride, kNoTerrainOverride);
}

TEST_F(ObjectToolTest, AFootprintObjectIsPlacedFromTheOriginOfTheCellUnderTheMouse) {
  type(kLib).placementKind = 2;
  type(kLib).footprint[0][6][7] = 5;  // the cell to the right
  place_object(2, 1, 100, 50);
  EXPECT_EQ(cell(2, 1).objectCount, 1);
  EXPECT_EQ(cell(3, 1).terrainOverride, 5);
}

TEST_F(ObjectToolTest, AFullCellTakesNoFurtherObjectAndItsFootprintStaysUnwritten) {
  type(kLib).footprint[0][6][7] = 5;
  cell(2, 1).objectCount = kCellObjects;
  const EditorCell before = cell(2, 1);
  for (uint8_t kind : {0, 1}) {
    type(kLib).placementKind = kind;
    place_object(2, 1, 100, 50);
  }
  place_footprint_object(2, 1, kLib);
  EXPECT_EQ(std::memcmp(&cell(2, 1), &before, sizeof before), 0);
  EXPECT_EQ(cell(3, 1).terrainOverride, kNoTerrainOverride);
  EXPECT_EQ(undoCounts[0], 0);
}

}  // namespace
