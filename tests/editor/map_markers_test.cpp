// The goal area of a party's victory conditions and the border pieces drawn around an area.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "editor/editor_picture.h"
#include "editor/map_markers.h"
#include "map_image_fixture.h"

namespace {

class MapMarkers : public MapImageTest {
 protected:
  MapMarkers() {
    map_size(6, 6);
    // Piece p is one pixel, p rows above its drawing position, so a pixel tells which piece it is.
    for (int p = 1; p <= 24; ++p) add_tile({sprite(1, 1, kWhite, 0, p)}, kBorderPieceLibBase + p);
    picture = make_editor_picture(400, 400);
    picture->make_render_target();
  }

  // (direction, piece) pairs, as the pixels they give around a cell drawn at (200, 200).
  static std::set<std::pair<int, int>> pixels_of(const std::vector<std::pair<int, int>>& pieces) {
    constexpr int dx[] = {-21, 21, 42, 21, -21, -42}, dy[] = {-34, -34, 0, 34, 34, 0};
    std::set<std::pair<int, int>> out;
    for (auto [k, p] : pieces) out.insert({200 + dx[k], 200 + dy[k] - p});
    return out;
  }
  std::set<std::pair<int, int>> white_pixels() const {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < picture->height; ++y)
      for (int x = 0; x < picture->width; ++x)
        if (picture->at(x, y) == kWhite) out.insert({x, y});
    return out;
  }
  int border(int32_t col, int32_t row) {
    std::fill_n(picture->pixels.get(), picture->pixel_count(), uint16_t{0});
    return draw_area_border(1, col, row, 200, 200, kWhite | 16u << 16);
  }

  EditorPicturePtr picture;
};

TEST_F(MapMarkers, TheGoalAreaIsWhatTheLastAreaConditionHolds) {
  struct Condition {
    uint8_t kind;
    int16_t value1, value2;
  };
  struct Case {
    std::vector<Condition> conditions;
    int32_t area;
  };
  const Case cases[] = {
      {{}, 0},
      {{{5, 4, 9}}, 4},                        // "Erreiche Gebiet": first value
      {{{7, 5, 9}}, 5},                        // "Alle erreichen Gebiet"
      {{{14, 6, 9}}, 6},                       // "Betrete Gebiet"
      {{{6, 9, 7}}, 7},                        // "Einheit erreicht Gebiet": second value
      {{{11, 9, 8}}, 8},                       // "Gegenstand retten"
      {{{0, 3, 3}, {2, 3, 3}}, 0},             // kinds without an area
      {{{5, 2, 0}, {6, 0, 3}, {0, 9, 9}}, 3},  // the last that names one
      {{{5, -1, -1}}, -1},                     // an unset value stays -1
      {{{14, 40, 0}}, 40},
  };
  for (const Case& c : cases) {
    MissionParameters& m = editorDoc.missionParameters;
    m = MissionParameters{};
    for (size_t slot = 0; slot < c.conditions.size(); ++slot) {
      m.conditionKind[slot][2] = c.conditions[slot].kind;
      m.conditionValue1[slot][2] = c.conditions[slot].value1;
      m.conditionValue2[slot][2] = c.conditions[slot].value2;
    }
    m.primaryCount[2] = static_cast<uint8_t>(c.conditions.size());
    EXPECT_EQ(party_goal_area(2), c.area) << "first kind " << (c.conditions.empty() ? -1 : c.conditions[0].kind);
    EXPECT_EQ(party_goal_area(1), 0);
  }
  // Conditions beyond the party's count do not count.
  editorDoc.missionParameters.primaryCount[2] = 0;
  EXPECT_EQ(party_goal_area(2), 0);
}

TEST_F(MapMarkers, OnlyAreasOneToThirteenGiveAMaskBit) {
  EXPECT_EQ(area_bit(1), 0x1u);
  EXPECT_EQ(area_bit(13), 0x1000u);
  for (int32_t a : {-1, 0, 14, 15, 40, -32768}) EXPECT_EQ(area_bit(a), 0u) << a;
}

TEST_F(MapMarkers, ALoneAreaCellGetsOnePieceOnEachSide) {
  cell(2, 2).areaMask = 1;
  EXPECT_EQ(border(2, 2), 1);
  EXPECT_EQ(white_pixels(), pixels_of({{0, 8}, {1, 9}, {2, 10}, {3, 11}, {4, 12}, {5, 7}}));
}

TEST_F(MapMarkers, AnOutsideCellTouchingTwoAreaCellsTakesItsPieceFromOneOfThem) {
  cell(2, 2).areaMask = 1;
  cell(3, 2).areaMask = 1;
  EXPECT_EQ(border(2, 2), 1);
  EXPECT_EQ(white_pixels(), pixels_of({{0, 8}, {4, 12}, {5, 7}}));
  EXPECT_EQ(border(3, 2), 1);
  EXPECT_EQ(white_pixels(), pixels_of({{0, 6}, {1, 9}, {2, 10}, {3, 11}, {4, 5}}));
}

TEST_F(MapMarkers, ACellWithinTheAreaOrAtTheMapEdgeDrawsNoPieceBeyondIt) {
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) cell(c, r).areaMask = 1;
  EXPECT_EQ(border(3, 3), 0);
  EXPECT_TRUE(white_pixels().empty());

  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) cell(c, r).areaMask = 0;
  cell(0, 1).areaMask = 1;  // odd row at the left edge: no neighbours on the left
  EXPECT_EQ(border(0, 1), 1);
  EXPECT_EQ(white_pixels(), pixels_of({{1, 9}, {2, 10}, {3, 11}}));
}

}  // namespace
