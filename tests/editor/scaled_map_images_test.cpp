// The overview and the level preview: where their pixels come from, the marks of the visibility
// limit and the areas, the centred band with its black frame, and the random sampling.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "editor/editor_options.h"
#include "editor/map_markers.h"
#include "editor/scaled_map_images.h"
#include "editor/tile_elements.h"
#include "editor/visibility_limit.h"
#include "editor/whole_map_image.h"
#include "map_image_fixture.h"
#include "platform/sys/crt_rand.h"

namespace {

class ScaledMapImages : public MapImageTest {
 protected:
  // A visibility limit of the current map size with these cells outside it.
  static void limit_without(std::initializer_list<std::pair<int32_t, int32_t>> hidden) {
    compute_visibility_limit();
    VisibilityLimitMap& map = visibilityLimitMap;
    std::fill_n(map.cells.get(), static_cast<size_t>(map.width) * map.height, uint8_t{1});
    for (auto [c, r] : hidden) map.at(c, r) = 0;
  }

  static EditorPicturePtr preview(uint32_t seed, int32_t size = 310) { return render_level_preview(size, seed); }

  static bool same(const EditorPicture& a, const EditorPicture& b) {
    return a.width == b.width && a.height == b.height &&
           std::equal(a.pixels.get(), a.pixels.get() + a.pixel_count(), b.pixels.get());
  }

  static bool row_black(const EditorPicture& p, int32_t y) {
    for (int32_t x = 0; x < p.width; ++x)
      if (p.at(x, y) != 0) return false;
    return true;
  }
  static bool column_black(const EditorPicture& p, int32_t x) {
    for (int32_t y = 0; y < p.height; ++y)
      if (p.at(x, y) != 0) return false;
    return true;
  }

  // Party k's deployment area is `area`; the cells given lie in it.
  void deploy(int party, int area, std::initializer_list<std::pair<int32_t, int32_t>> cells) {
    uint8_t& side = editorDoc.missionParameters.partySide[party];
    side = static_cast<uint8_t>((side & 0x0F) | area << 4);
    for (auto [c, r] : cells) cell(c, r).areaMask = static_cast<uint16_t>(cell(c, r).areaMask | 1u << (area - 1));
  }
  void goal(int party, int kind, int16_t value1, int16_t value2 = -1) {
    MissionParameters& m = editorDoc.missionParameters;
    const int slot = m.primaryCount[party]++;
    m.conditionKind[slot][party] = static_cast<uint8_t>(kind);
    m.conditionValue1[slot][party] = value1;
    m.conditionValue2[slot][party] = value2;
  }
};

TEST_F(ScaledMapImages, OverviewBlocksSampleTheFullImageAtFixedSteps) {
  fill_varied_map(5, 4);
  overviewVisibility = 0;
  const EditorPicturePtr full = render_whole_map();
  ASSERT_NE(full, nullptr);
  for (int32_t s = 1; s <= 5; ++s) {
    const EditorPicturePtr overview = render_overview_image(s);
    ASSERT_NE(overview, nullptr);
    ASSERT_EQ(overview->width, 5 * s + (s & 1)) << "scale " << s;
    ASSERT_EQ(overview->height, 4 * s);
    for (int32_t r = 0; r < 4; ++r)
      for (int32_t c = 0; c < 5; ++c)
        for (int32_t j = 0; j < s; ++j) {
          for (int32_t i = 0; i < s; ++i) {
            ASSERT_EQ(overview->at(c * s + i, r * s + j), full->at(42 * c + i * (42 / s), 34 * r + j * (34 / s)))
                << "scale " << s << " cell " << c << "," << r << " pixel " << i << "," << j;
          }
        }
    if (s & 1) {
      EXPECT_TRUE(column_black(*overview, overview->width - 1)) << "scale " << s;
    }
  }
}

TEST_F(ScaledMapImages, OverviewTintsOnlyBlackOutsideTheLimitWhateverAreasLieThere) {
  map_size(3, 3);
  deploy(0, 1, {{0, 1}, {1, 1}});
  limit_without({{1, 1}, {2, 1}});
  const EditorPicturePtr overview = render_overview_image(1);  // overviewVisibility is on at start
  ASSERT_NE(overview, nullptr);
  // Row 1 is odd: each cell's top-left strip pixel lies on its own tile.
  EXPECT_EQ(overview->at(1, 1), overview->at(2, 1));  // outside, with and without the area
  EXPECT_NE(overview->at(1, 1), kGrey);
  EXPECT_NE(overview->at(0, 1), overview->at(1, 1));  // inside and in the area: blue, not black
  EXPECT_NE(overview->at(0, 1), kGrey);

  overviewVisibility = 0;
  const EditorPicturePtr plain = render_overview_image(1);
  EXPECT_EQ(plain->at(1, 1), kGrey);
  EXPECT_EQ(plain->at(0, 1), kGrey);
}

TEST_F(ScaledMapImages, ALimitMadeForAnotherMapSizeCountsEveryCellVisible) {
  map_size(3, 3);
  compute_visibility_limit();  // no deployment area, no troops: nothing visible
  EXPECT_FALSE(cell_in_visibility_limit(0, 0));
  map_size(6, 5);
  const EditorPicturePtr overview = render_overview_image(1);
  ASSERT_NE(overview, nullptr);
  for (int32_t r = 1; r < 5; r += 2)
    for (int32_t c = 0; c < 6; ++c) EXPECT_EQ(overview->at(c, r), kGrey) << c << "," << r;
}

TEST_F(ScaledMapImages, PreviewOfAWideMapIsABandCentredVertically) {
  map_size(20, 10);
  overviewVisibility = 0;
  const EditorPicturePtr p = preview(1);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->width, 310);
  ASSERT_EQ(p->height, 310);
  // Band 310 x 155 from row 77; the frame blacks rows up to 78 and from 232.
  for (int32_t y : {0, 50, 78, 232, 280, 309}) EXPECT_TRUE(row_black(*p, y)) << y;
  for (int32_t y : {79, 120, 150, 200}) EXPECT_NE(p->at(155, y), 0) << y;
}

TEST_F(ScaledMapImages, PreviewOfASquareMapHasAFrameOfTwoPixelsLeftAndTopAndOneRightAndBottom) {
  map_size(10, 10);
  tileElements[0].frames[0] = sprite(84, 60, kGrey);  // covers the strip to its right edge
  const EditorPicturePtr p = preview(1);
  ASSERT_NE(p, nullptr);
  for (int32_t i : {0, 1, 309}) {
    EXPECT_TRUE(column_black(*p, i)) << i;
    EXPECT_TRUE(row_black(*p, i)) << i;
  }
  EXPECT_FALSE(column_black(*p, 2));
  EXPECT_FALSE(column_black(*p, 308));
  EXPECT_FALSE(row_black(*p, 2));
  // The map's last pixel row (340) is reached at output row 296; rows below are never sampled.
  EXPECT_FALSE(row_black(*p, 290));
  EXPECT_TRUE(row_black(*p, 300));
}

TEST_F(ScaledMapImages, PreviewSamplesByItsSeedAndLeavesTheSharedGeneratorAlone) {
  fill_varied_map(8, 8);
  plat::srand(99);
  const int expected = plat::rand();
  plat::srand(99);
  const EditorPicturePtr a = preview(7), b = preview(7), c = preview(8);
  EXPECT_EQ(plat::rand(), expected);
  ASSERT_TRUE(a && b && c);
  EXPECT_TRUE(same(*a, *b));
  EXPECT_FALSE(same(*a, *c));
}

TEST_F(ScaledMapImages, MultiplayerPreviewMarksTheAreasOfPartiesOneToThreeOnly) {
  map_size(6, 6);
  editorDoc.missionParameters.multiplayer = 1;
  for (int i = 0; i < 6; ++i) {
    cell(i, 2).areaMask = 1u << 1;  // area 2
    cell(i, 4).areaMask = 1u << 2;  // area 3
  }
  const EditorPicturePtr unmarked = preview(3);
  for (int party = 0; party < 4; ++party) {
    for (bool byGoal : {false, true}) {
      editorDoc.missionParameters = MissionParameters{};
      editorDoc.missionParameters.multiplayer = 1;
      if (byGoal)
        goal(party, 5, 3);  // "Erreiche Gebiet" 3
      else
        editorDoc.missionParameters.partySide[party] = 2 << 4;
      const EditorPicturePtr p = preview(3);
      EXPECT_EQ(same(*p, *unmarked), party == 3) << "party " << party + 1 << (byGoal ? " goal" : " deployment");
    }
  }
}

TEST_F(ScaledMapImages, AGoalAreaOutsideOneToThirteenMarksNothing) {
  map_size(6, 6);
  for (int i = 0; i < 6; ++i) cell(i, 3).areaMask = 0x1FFF;
  const EditorPicturePtr unmarked = preview(5);
  for (int16_t area : {int16_t{-1}, int16_t{0}, int16_t{14}, int16_t{300}}) {
    editorDoc.missionParameters.primaryCount[0] = 0;
    goal(0, 14, area);  // "Betrete Gebiet"
    EXPECT_EQ(party_goal_area(0), area);
    const EditorPicturePtr p = preview(5);
    EXPECT_TRUE(same(*p, *unmarked)) << area;
    const EditorPicturePtr overview = render_overview_image(1);
    EXPECT_EQ(overview->at(2, 3), kGrey) << area;
  }
  editorDoc.missionParameters.primaryCount[0] = 0;
  goal(0, 14, 13);
  EXPECT_FALSE(same(*preview(5), *unmarked));
}

}  // namespace
