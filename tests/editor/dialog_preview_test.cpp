// The fill type dialog's and the object type editor's previews.
#include <gtest/gtest.h>

#include <array>

#include "editor/dialog_preview.h"
#include "editor/fill_types.h"
#include "editor/object_types.h"
#include "editor/tile_elements.h"
#include "map_view_fixture.h"
#include "platform/sys/crt_rand.h"
#include "testdata/sprite_encoder.h"

namespace {

class FillPreview : public MapViewTest {
 protected:
  // With a single tile and a single object in the fill type, the random picks have just one
  // possible outcome each, and only the objects' positions vary.
  FillPreview() {
    add_tile({sprite(42, 34, kGrey)}, 70);
    add_object(500, {solid(3, 3, kRed)});
    FillType& f = fillTypes[0];
    f.tileCount = 1;
    f.tiles[0] = 70;
    f.tileWeights[0] = 1;
    f.objectCount = 1;
    f.objects[0] = 500;
    f.objectWeights[0] = 1;
    fillTypeCount = 1;
  }
};

TEST_F(FillPreview, DensityGivesTheNumberOfObjectsOnGroundThatCoversThePicture) {
  struct Case {
    int32_t density, objects;
  };
  // The number of objects grows linearly with the density: 896 * 50 / 100 = 448.
  for (const Case& c : {Case{0, 0}, Case{50, 448}, Case{100, 896}}) {
    plat::srand(7);
    EXPECT_EQ(render_fill_preview(c.density), c.objects) << c.density;
    ASSERT_NE(dialogPreview, nullptr);
    EXPECT_EQ(dialogPreviewWidth, kFillPreviewSize);
    EXPECT_EQ(dialogPreviewHeight, kFillPreviewSize);
    // No black pixel may remain, so the tiles must cover the picture right up to its edges.
    EXPECT_EQ(count_preview_pixels(0), 0);
    // Objects may overlap, so the red pixels show only whether there are objects, not how many.
    EXPECT_EQ(count_preview_pixels(kRed) > 0, c.objects > 0);
    for (int y = 0; y < kFillPreviewSize; ++y)
      for (int x = 0; x < 50; ++x) ASSERT_NE(preview_pixel(x, y), kRed) << "objects stand 50 pixels right";
  }
}

TEST_F(FillPreview, TilesAndObjectsThatCannotBeDrawnAreLeftOut) {
  // Two chained sprites make this a multi-cell tile of which only the first piece is loaded; blue
  // must not appear in any case.
  add_tile({keep(testdata::chain_sprites({solid(42, 34, kBlue), solid(42, 34, kBlue)}))}, 80, kFirstPiece);
  add_tile({sprite(42, 34, kGreen)}, 81);
  struct Case {
    const char* what;
    std::vector<int16_t> tiles, weights, objects;
    uint16_t ground;  // colour of the whole ground, 0 black
    int32_t drawn;
  };
  // A first piece is drawn again until a usable tile comes up, so weights {1, 100} give a ground
  // that is all green. When no usable tile can be picked, as with weights {1, 0}, the ground stays
  // black and the objects are still placed.
  const Case cases[] = {
      {"a tile that is not loaded", {90}, {1}, {500}, 0, 448},
      {"only the first piece of a multi-cell tile", {80}, {1}, {500}, 0, 448},
      {"first pieces are drawn again", {80, 81}, {1, 100}, {500}, kGreen, 448},
      {"a drawable tile that the weights never pick", {80, 81}, {1, 0}, {500}, 0, 448},
      {"an object that is not loaded", {70}, {1}, {600}, kGrey, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillType& f = fillTypes[0];
    f.tileCount = static_cast<int32_t>(c.tiles.size());
    f.objectCount = static_cast<int32_t>(c.objects.size());
    for (size_t i = 0; i < c.tiles.size(); ++i) {
      f.tiles[i] = c.tiles[i];
      f.tileWeights[i] = c.weights[i];
    }
    // The object weight of 1 from the fixture stays in force, as only the ids change here.
    for (size_t i = 0; i < c.objects.size(); ++i) f.objects[i] = c.objects[i];
    plat::srand(3);
    EXPECT_EQ(render_fill_preview(50), c.drawn);
    EXPECT_EQ(count_preview_pixels(kBlue), 0);
    EXPECT_EQ(preview_pixel(10, 10), c.ground);
    EXPECT_EQ(preview_pixel(10, 900), c.ground);
  }
}

class ObjectTypePreview : public MapViewTest {
 protected:
  // Object 800 is the edited type, and part k of every row is object 801 + k, so a colour tells
  // which part was drawn.
  ObjectTypePreview() {
    units.fill(-1);
    add_object(800, {solid(4, 4, kWhite)});
    const uint16_t colours[4] = {kRed, kGreen, kBlue, kYellow};
    for (int k = 0; k < 4; ++k) add_object(801 + k, {solid(4, 4, colours[k])});
    ObjectType& t = type(800);
    t.partCount = 4;
    // Part 0 of row p is shifted p pixels right and p up, so each row lands in a place of its own.
    // The other parts lie 20 * k to the right of part 0, because their offsets are added to it.
    for (int p = 0; p < 6; ++p) {
      t.partDx[p][0] = static_cast<int16_t>(p);
      t.partDy[p][0] = static_cast<int16_t>(-p);
      for (int k = 0; k < 4; ++k) {
        t.partIds[p][k] = static_cast<int16_t>(801 + k);
        if (k > 0) t.partDx[p][k] = static_cast<int16_t>(20 * k);
      }
    }
    editedObjectType = &t;
  }
  // The top-left pixel of part k of row p drawn with its children.
  static std::pair<int, int> at(int p, int k) { return {252 + p + 20 * k, 204 - p}; }
  uint16_t at_pixel(int p, int k) const { return preview_pixel(at(p, k).first, at(p, k).second); }

  // The grid of test units is indexed column + 13 * row, and -1 means that no unit stands there.
  std::array<int32_t, 13 * 13> units{};
};

TEST_F(ObjectTypePreview, TheGroundIsCheckeredAroundTheCentreTile) {
  add_tile({sprite(42, 34, kGrey)}, 750);
  add_tile({sprite(42, 34, kOrange)}, 2350);
  add_tile({sprite(42, 34, kCyan)}, 935);
  // Without an edited type only the ground is drawn, so no part can hide the tiles being sampled.
  editedObjectType = nullptr;
  render_object_type_preview(units.data(), 0, 0, 1, 0);
  ASSERT_NE(dialogPreview, nullptr);
  EXPECT_EQ(dialogPreviewWidth, kObjectPreviewWidth);
  EXPECT_EQ(dialogPreviewHeight, kObjectPreviewHeight);
  struct Case {
    int i, j;
    uint16_t colour;
  };
  const Case cases[] = {{0, 0, kGrey}, {1, 0, kOrange}, {0, 1, kGrey}, {1, 1, kGrey},  {0, 2, kOrange},
                        {1, 2, kGrey}, {6, 6, kCyan},   {5, 6, kGrey}, {4, 6, kOrange}};
  // Odd rows are shifted right by half a tile, 21 pixels, and rows are 34 pixels apart. Cell (1,
  // 1) is therefore sampled at x = 42 + 21 + 1 = 64 and y = 34 * 2 + 9 = 77.
  for (const Case& c : cases)
    EXPECT_EQ(preview_pixel(42 * c.i + (c.j % 2 == 1 ? 21 : 0) + 1, 34 * (c.j + 1) + 9), c.colour) << c.i << " " << c.j;
}

TEST_F(ObjectTypePreview, ChildrenShowEveryPartOfTheRowAndTheExtraRowOnlyTwo) {
  struct Case {
    int32_t phase, part;
    std::array<int, 4> shown;  // 0 not drawn, 1 plain, 2 faded
  };
  // The chosen part is the faded one. Row 5 shows only parts 0 and 1, so choosing part 3 there
  // fades nothing.
  const Case cases[] = {{0, 0, {2, 1, 1, 1}}, {2, 3, {1, 1, 1, 2}}, {5, 0, {2, 1, 0, 0}}, {5, 3, {1, 1, 0, 0}}};
  const uint16_t colours[4] = {kRed, kGreen, kBlue, kYellow};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << " " << c.part);
    render_object_type_preview(units.data(), c.phase, c.part, 1, 0);
    for (int k = 0; k < 4; ++k) {
      const uint16_t expected = c.shown[k] == 0 ? 0 : c.shown[k] == 1 ? colours[k] : faded(colours[k]);
      EXPECT_EQ(at_pixel(c.phase, k), expected) << k;
      if (c.shown[k] == 0) {
        // A hidden part must be missing from the whole picture, not merely from its expected
        // place.
        EXPECT_EQ(count_preview_pixels(colours[k]), 0);
      }
    }
  }
}

TEST_F(ObjectTypePreview, WithoutChildrenOnlyPartZeroAndTheParentUnderneath) {
  struct Case {
    int32_t phase, part, showParent;
    uint16_t chosen;  // part 0 of the phase
    bool parent;      // part 0 of phase 0 drawn too
  };
  // Part 0 is faded only when it is itself the chosen part; choosing part 1 shows it plain. In
  // phase 0 there is no separate parent to draw.
  const Case cases[] = {
      {2, 0, 0, faded(kRed), false}, {2, 1, 0, kRed, false}, {2, 1, 1, kRed, true}, {0, 1, 1, kRed, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << " " << c.part << " " << c.showParent);
    render_object_type_preview(units.data(), c.phase, c.part, 0, c.showParent);
    EXPECT_EQ(at_pixel(c.phase, 0), c.chosen);
    EXPECT_EQ(count_preview_pixels(kGreen), 0);
    // In phase 0 this pixel belongs to the chosen part itself, so the phase test keeps it from
    // counting as the parent.
    EXPECT_EQ(c.phase != 0 && at_pixel(0, 0) == kRed, c.parent);
  }
}

TEST_F(ObjectTypePreview, HigherLayersCoverLowerPartsAndMissingPartsShowNothing) {
  ObjectType& t = type(800);
  // Both parts now share one place, where the later part 1 would normally cover part 0.
  t.partDx[1][1] = 0;  // part 1 on part 0
  type(801).objectClass = 1;
  // Part 2 is chosen so that neither of the two overlapping parts is faded.
  render_object_type_preview(units.data(), 1, 2, 1, 0);
  EXPECT_EQ(at_pixel(1, 0), kRed) << "part 0, in layer 1, drawn after part 1";

  t.partIds[1][0] = -1;
  render_object_type_preview(units.data(), 1, 0, 1, 0);
  // Part 0 is both missing and chosen, so the faded and the plain colour are both counted.
  EXPECT_EQ(count_preview_pixels(faded(kRed)) + count_preview_pixels(kRed), 0);
}

TEST_F(ObjectTypePreview, TestUnitsStandOnTheirGridCells) {
  editedObjectType = nullptr;
  const RleSprite* red = sprite(2, 2, kRed);
  const RleSprite* green = sprite(2, 2, kGreen);
  // The unit type has a red and a green sprite; the red one is expected in the preview.
  const int32_t t = add_unit_type({{red, green}});
  render_object_type_preview(units.data(), 0, 0, 1, 0);
  EXPECT_EQ(count_preview_pixels(kRed), 0);

  units[3 + 13 * 4] = t;  // even row
  units[5 + 13 * 7] = t;  // odd row
  // An unknown unit type is skipped, so it adds nothing to the pixel count.
  units[6 + 13 * 7] = 9;  // no such unit type
  render_object_type_preview(units.data(), 0, 0, 1, 0);
  // Two units of 2 x 2 pixels give 8, which also shows that neither is drawn twice.
  EXPECT_EQ(count_preview_pixels(kRed), 8);
  // A unit stands in the middle of its tile: column 3 of an even row gives 42 * 3 + 21 = 147.
  // Column 5 of an odd row gets another 21 for the row shift, 42 * 5 + 42 = 252.
  EXPECT_EQ(preview_pixel(42 * 4 - 21, 34 * 4 + 8), kRed);
  EXPECT_EQ(preview_pixel(42 * 6, 34 * 7 + 8), kRed);
}

}  // namespace
