// The map view's ground: where cells land, which one covers which, and the overlays and area tints.
#include <gtest/gtest.h>

#include "editor/area_colours.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/map_view_render.h"
#include "map_view_fixture.h"

namespace {

class MapViewGround : public MapViewTest {
 protected:
  MapViewGround() {
    add_tile({sprite(42, 34, kGrey)});   // element 0: the base sprite
    add_tile({sprite(42, 34, kWhite)});  // element 1: the area mark
  }
};

TEST_F(MapViewGround, SmallMapLeavesTheRestBlackAndLeftAndLowerNeighboursCover) {
  editorDoc.mapWidth = 3;
  editorDoc.mapHeight = 2;
  // Tiles 10 pixels wider and 6 higher than a cell overlap their right and lower neighbours.
  const int32_t colours[2][3] = {{kRed, kGreen, kBlue}, {kYellow, kCyan, kOrange}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) cell(c, r).tile = static_cast<int16_t>(add_tile({sprite(52, 40, colours[r][c])}));
  draw_map_view();

  struct Case {
    int x, y;
    uint16_t colour;
  };
  const Case cases[] = {
      {21, 0, kRed},    {72, 0, kRed},     {20, 0, 0},         // row 0 starts 21 right
      {73, 0, kGreen},  {104, 0, kGreen},  {114, 0, kGreen},   // (0, 0) covers (1, 0), which covers (2, 0)
      {115, 0, kBlue},  {156, 0, kBlue},   {157, 0, 0},        // right of the map: black
      {25, 33, kRed},   {25, 34, kYellow}, {25, 39, kYellow},  // row 1 covers row 0
      {0, 34, kYellow}, {51, 50, kYellow}, {52, 50, kCyan},    // odd rows start at 0
      {100, 74, 0},     {10, 100, 0},      {200, 200, 0},      // below the map: black
  };
  for (const Case& c : cases) EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

TEST_F(MapViewGround, ScrolledToTheMapEdgeDrawsNothingForNegativeCells) {
  view(256, 256, -2, -1);  // the map's cell (0, 0) is screen cell (2, 1)
  cell(0, 0).tile = static_cast<int16_t>(add_tile({sprite(42, 34, kRed)}));
  draw_map_view();
  EXPECT_EQ(pixel(2 * 42 + 21, 34), kRed);
  EXPECT_EQ(pixel(2 * 42 + 20, 34), 0);
  EXPECT_EQ(pixel(10, 10), 0);
  EXPECT_EQ(pixel(200, 20), 0);
}

TEST_F(MapViewGround, GroupPiecesOverlaysAndAreaTintsStandAtTheirPlaces) {
  const int16_t piece = static_cast<int16_t>(add_tile({sprite(10, 10, kRed)}));
  const int16_t overlay = static_cast<int16_t>(add_tile({sprite(10, 10, kBlue, 3, 4)}));
  EditorCell& grouped = cell(1, 1);  // odd row: origin (42, 34)
  grouped.tile = piece;
  grouped.groupId = 5;
  grouped.groupOffsetX = 7;
  grouped.groupOffsetY = -3;
  EditorCell& covered = cell(3, 3);  // odd row: origin (126, 102)
  covered.overlays[0] = overlay;
  covered.overlayCount = 1;
  cell(1, 4).areaMask = 0x0009;  // areas 1 and 4 on an even row: origin (63, 136)

  struct Case {
    const char* what;
    int32_t transitions;
    uint16_t areas;
    int x, y;
    uint16_t colour;
  };
  const uint16_t areas14 = 0x0009;
  // Two tints of level 6 over white: white * 10/16 + blue * 6/16, then that * 10/16 + red * 6/16.
  const auto mix = [](uint16_t p, uint16_t c) {
    uint16_t out = 0;
    for (int shift : {10, 5, 0}) {
      const int a = (p >> shift) & 31, b = (c >> shift) & 31;
      out = static_cast<uint16_t>(out | ((a * 10 + b * 6 + 8) / 16) << shift);
    }
    return out;
  };
  const uint16_t tinted = mix(mix(kGrey, areaColours[0]), areaColours[3]);
  const Case cases[] = {
      {"group offset moves the tile", 1, 0, 49, 31, kRed},
      {"overlay's top-left 42 above the anchor", 1, 0, 126, 102 - 42, kBlue},
      {"overlay's last pixel", 1, 0, 135, 102 - 33, kBlue},
      {"overlays hidden without showTransitions", 0, 0, 126, 102 - 42, kGrey},
      {"area shown in two areas is tinted twice", 1, areas14, 70, 140, tinted},
      {"area not shown is not tinted", 1, 0x0002, 70, 140, kGrey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    showTransitions = c.transitions;
    editorFrame.shownAreas = c.areas;
    draw_map_view();
    EXPECT_EQ(pixel(c.x, c.y), c.colour);
  }
}

TEST_F(MapViewGround, AnimatedTilesFollowTheTickOnlyWithMainAnimation) {
  cell(0, 0).tile =
      static_cast<int16_t>(add_tile({sprite(42, 34, kRed), sprite(42, 34, kGreen), sprite(42, 34, kBlue)}));
  cell(1, 0).tile = static_cast<int16_t>(add_tile({sprite(42, 34, kYellow)}));
  struct Case {
    int32_t animation, tick;
    uint16_t animated, single;
  };
  const Case cases[] = {{0, 5, kRed, kYellow}, {1, 5, kBlue, kYellow}, {1, 4, kGreen, kYellow}, {1, 0, kRed, kYellow}};
  for (const Case& c : cases) {
    mainAnimation = c.animation;
    editorFrame.animationTick = c.tick;
    draw_map_view();
    EXPECT_EQ(pixel(30, 10), c.animated) << c.animation << " " << c.tick;
    EXPECT_EQ(pixel(72, 10), c.single);
  }
}

}  // namespace
