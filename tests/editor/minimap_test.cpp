// The minimap's picture: its padded size, the colours of the four modes, the mode change with its
// menu checks, and when the picture is made anew.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "editor/editor_options.h"
#include "editor/editor_picture.h"
#include "editor/game_tables.h"
#include "editor/hooks.h"
#include "editor/minimap.h"
#include "editor/overview.h"
#include "editor/tile_types.h"
#include "editor/visibility_limit.h"
#include "map_image_fixture.h"

namespace {

class Minimap : public MapImageTest {
 protected:
  Minimap() {
    calls().clear();
    editorHooks.checkMenuItem = [](int32_t id, bool checked) { calls().push_back({id, checked ? 1 : 0}); };
    editorHooks.repaintMinimap = [] { calls().push_back({-1, 0}); };
    map_size(10, 10);
  }
  // (menu item, checked) and (-1, 0) for a repaint, in order.
  static std::vector<std::pair<int32_t, int>>& calls() {
    static std::vector<std::pair<int32_t, int>> c;
    return c;
  }
  static void fill_picture(uint8_t byte) {
    std::memset(minimapPicture.get(), byte, static_cast<size_t>(minimapPictureWidth) * minimapPictureHeight * 4);
  }
  uint32_t colour_in(int32_t mode, int32_t col, int32_t row) {
    set_minimap_mode(mode);
    return minimap_pixel(col, row);
  }
};

TEST_F(Minimap, ThePictureIsPaddedToMultiplesOfFour) {
  struct Case {
    int32_t cols, rows, width, height;
  };
  for (const Case& c : {Case{101, 99, 104, 100}, Case{100, 100, 100, 100}, Case{1, 1, 4, 4}, Case{5, 6, 8, 8}}) {
    map_size(c.cols, c.rows);
    ASSERT_TRUE(create_minimap_picture());
    EXPECT_EQ(minimapPictureWidth, c.width) << c.cols;
    EXPECT_EQ(minimapPictureHeight, c.height) << c.rows;
  }
}

TEST_F(Minimap, HeightRunsFromBlackThroughBlueToWhite) {
  ASSERT_TRUE(create_minimap_picture());
  const std::pair<int16_t, uint32_t> cases[] = {
      {0, 0x0000FF},  {10, 0x7F7FFF}, {-10, 0x00007F}, {-20, 0x000000},
      {20, 0xFFFFFF}, {35, 0xFFFFFF}, {-35, 0x000000}, {1, 0x0C0CFF},
  };
  for (int i = 0; i < 8; ++i) cell(i, 0).height = cases[i].first;
  set_minimap_mode(kMinimapHeight);
  EXPECT_EQ(minimapBits, 32);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(minimap_pixel(i, 0), cases[i].second) << "height " << cases[i].first;
}

TEST_F(Minimap, EventsShowTroopsThenTileEventsThenEffects) {
  ASSERT_TRUE(create_minimap_picture());
  sfxInfoCount = 2;
  sfxInfos[0].kind = 31;
  sfxInfos[1].kind = 4;
  struct Case {
    int16_t troopRef, tileEvent;
    uint8_t effect;
    uint32_t colour;
  };
  const Case cases[] = {
      {0, 3, 1, 0xFF0000},     // a troop with a tile event: red
      {-12, -1, 0, 0xFF0000},  // a cell covered by a figure
      {-1, 0, 1, 0x00FF00},    // a tile event over an effect
      {-1, -1, 1, 0xFFFFFF},   // a lone effect of kind 31
      {-1, -1, 2, 0x0000FF},   // another effect
      {-1, -1, 90, 0x0000FF},  // an effect beyond the table
      {-1, -1, 0, 0x000000},
  };
  for (int i = 0; i < 7; ++i) {
    cell(i, 1).troopRef = cases[i].troopRef;
    cell(i, 1).tileEvent = cases[i].tileEvent;
    cell(i, 1).effect = cases[i].effect;
    cell(i, 1).troopEvent = 5;  // troop order events are not shown
  }
  set_minimap_mode(kMinimapEvents);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(minimap_pixel(i, 1), cases[i].colour) << "case " << i;
}

TEST_F(Minimap, TypeShowsTheTerrainColourOfTheOverrideFirst) {
  ASSERT_TRUE(create_minimap_picture());
  terrainColours[3] = 0x123456;
  terrainColours[7] = 0x654321;
  cell(0, 0).terrainType = 3;
  cell(1, 0).terrainType = 3;
  cell(1, 0).terrainOverride = 7;
  cell(2, 0).terrainType = 200;  // beyond the table
  EXPECT_EQ(colour_in(kMinimapType, 0, 0), 0x123456u);
  EXPECT_EQ(minimap_pixel(1, 0), 0x654321u);
  EXPECT_EQ(minimap_pixel(2, 0), 0u);
}

TEST_F(Minimap, NormalSamplesTheTileAtItsCentreAndKeepsTheSampleBetweenCells) {
  const int16_t red = static_cast<int16_t>(add_tile({sprite(42, 42, kRed, 0, 42)}));
  const int16_t small = static_cast<int16_t>(add_tile({sprite(10, 10, kBlue, 0, 42)}));  // misses (21, 21)
  cell(0, 0).tile = red;
  cell(0, 1).tile = small;  // sampled right after (0, 0): keeps its red
  cell(0, 2).tile = small;
  cell(0, 2).groupId = 3;  // the piece of a large tile moved over the centre
  cell(0, 2).groupOffsetX = 15;
  cell(0, 2).groupOffsetY = 15;
  ASSERT_TRUE(create_minimap_picture());  // the mode starts as "Normal"
  EXPECT_EQ(minimapBits, 16);
  EXPECT_EQ(minimap_pixel(0, 0), kRed);
  EXPECT_EQ(minimap_pixel(0, 1), kRed);
  EXPECT_EQ(minimap_pixel(0, 2), kBlue);
  EXPECT_EQ(minimap_pixel(0, 9), kBlue);  // the base tile lies below the sample: row 2's pixel stays
  EXPECT_EQ(minimap_pixel(1, 0), kBlue);
}

TEST_F(Minimap, AModeChangeMovesTheCheckRedrawsAndRepaints) {
  ASSERT_TRUE(create_minimap_picture());
  calls().clear();
  cell(4, 4).tileEvent = 0;
  set_minimap_mode(kMinimapEvents);
  const std::vector<std::pair<int32_t, int>> expected = {{40020, 0}, {40021, 0}, {40023, 0},
                                                         {40095, 0}, {40095, 1}, {-1, 0}};
  EXPECT_EQ(calls(), expected);
  EXPECT_EQ(minimap_pixel(4, 4), 0x00FF00u);

  calls().clear();
  fill_picture(0xAB);
  set_minimap_mode(9);  // no such mode: nothing checked, nothing recoloured
  EXPECT_EQ(calls(), (std::vector<std::pair<int32_t, int>>{{40020, 0}, {40021, 0}, {40023, 0}, {40095, 0}, {-1, 0}}));
  EXPECT_EQ(minimap_pixel(4, 4), 0xABABABABu);
}

TEST_F(Minimap, ACellChangeRecoloursOnlyThatCell) {
  ASSERT_TRUE(create_minimap_picture());
  set_minimap_mode(kMinimapEvents);
  cell(2, 3).tileEvent = 1;
  cell(3, 3).tileEvent = 1;
  update_minimap_cell(2, 3);
  update_minimap_cell(50, 3);  // outside the map: nothing
  EXPECT_EQ(minimap_pixel(2, 3), 0x00FF00u);
  EXPECT_EQ(minimap_pixel(3, 3), 0u);
}

TEST_F(Minimap, ThePictureFollowsThePaddedSizeNotTheSize) {
  map_size(100, 100);
  ASSERT_TRUE(create_minimap_picture());
  set_minimap_mode(kMinimapEvents);
  fill_picture(0xAB);
  map_size(99, 100);  // same padded size: neither reallocated nor redrawn
  EXPECT_TRUE(fit_minimap_picture());
  EXPECT_EQ(minimap_pixel(0, 0), 0xABABABABu);
  EXPECT_EQ(minimapPictureWidth, 100);

  map_size(101, 100);  // 104 wide: made anew and drawn
  EXPECT_TRUE(fit_minimap_picture());
  EXPECT_EQ(minimapPictureWidth, 104);
  EXPECT_EQ(minimap_pixel(0, 0), 0u);
  cell(100, 99) = emptyCell;
  cell(100, 99).tileEvent = 2;
  update_minimap_cell(100, 99);
  EXPECT_EQ(minimap_pixel(100, 99), 0x00FF00u);
}

TEST_F(Minimap, WithoutMemoryTheMinimapStaysBlankAndTriesAgainLater) {
  editorPictureByteLimit = 100;
  EXPECT_FALSE(create_minimap_picture());
  EXPECT_TRUE(calls().empty());  // no mode set, nothing repainted
  update_minimap_cell(0, 0);
  draw_minimap();
  EXPECT_FALSE(fit_minimap_picture());
  set_minimap_mode(kMinimapEvents);
  cell(0, 0).tileEvent = 4;
  editorPictureByteLimit = 1 << 20;
  EXPECT_TRUE(fit_minimap_picture());
  EXPECT_EQ(minimap_pixel(0, 0), 0x00FF00u);
}

TEST_F(Minimap, TheOverviewComputesTheLimitFirstOnlyWhenItIsShown) {
  map_size(7, 5);
  overviewScale = 3;
  for (int32_t shown : {0, 1}) {
    free_visibility_limit();
    overviewVisibility = shown;
    update_overview_image();
    ASSERT_NE(overviewPicture, nullptr);
    EXPECT_EQ(overviewPicture->width, 22);
    EXPECT_EQ(overviewPicture->height, 15);
    EXPECT_EQ(visibilityLimitMap.present(), shown == 1);
  }
}

}  // namespace
