// The pictures that the palettes compose for tiles, objects and unit types.
#include <gtest/gtest.h>

#include "editor/compose_object_picture.h"
#include "editor/compose_tile_picture.h"
#include "editor/compose_unit_picture.h"
#include "editor/palette_state.h"
#include "editor/unit_library.h"
#include "map_view_fixture.h"
#include "testdata/sprite_encoder.h"

namespace {

// The tests compose into one shared picture and then probe single pixels and count colours. A
// corner pixel proves the position, and a full count proves that nothing was clipped or covered.
class PalettePictureTest : public MapViewTest {
 protected:
  // Pixels are stored row by row. Nothing checks the range, so the coordinates must lie inside the
  // picture composed last.
  uint16_t at(int32_t x, int32_t y) const {
    return picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)];
  }
  int count(uint16_t colour) const {
    return static_cast<int>(std::count(picture.pixels.begin(), picture.pixels.end(), colour));
  }
  // figureList holds indices into the shared unitTypeFigures table, so a change through this
  // reference changes the type's own figure.
  Figure& figure(int32_t t, int member) {
    return unitTypeFigures[unitTypes[static_cast<size_t>(t)].figureList[member]];
  }

  PalettePicture picture;
};

TEST_F(PalettePictureTest, ATilePictureIsItsSpritePaddedToMultiplesOfFour) {
  const int32_t e = add_tile({sprite(64, 32, kRed, 10, 5)}, 20);
  compose_tile_picture(picture, e, true);
  // Padding takes the next multiple of four above the size, even when the size already is one: 64
  // becomes 68 and 32 becomes 36.
  EXPECT_EQ(picture.width, 68);
  EXPECT_EQ(picture.height, 36);
  EXPECT_EQ(at(0, 0), kRed);  // drawn with its hot spot at (10, 5)
  EXPECT_EQ(count(kRed), 64 * 32);
  // A single frame does not count as an animation, even though the call asks for animating.
  EXPECT_FALSE(tileAnimating);
}

TEST_F(PalettePictureTest, ATilePictureHoldsTheAppendedSpritesOfItsChain) {
  // A hot spot of (-30, -4) puts the blue sprite's corner 30 pixels right of and 4 below the
  // common origin, which is the red sprite's corner.
  const int32_t e = add_tile({keep(testdata::chain_sprites({solid(20, 10, kRed), solid(20, 10, kBlue, -30, -4)}))}, 21);
  compose_tile_picture(picture, e, false);
  EXPECT_EQ(picture.width, 52);   // 20 + 30, padded
  EXPECT_EQ(picture.height, 16);  // 10 + 4, padded
  EXPECT_EQ(at(0, 0), kRed);
  EXPECT_EQ(at(30, 4), kBlue);
  // The blue sprite's last pixel: 30 + 19 and 4 + 9.
  EXPECT_EQ(at(49, 13), kBlue);
  EXPECT_EQ(count(kBlue), 200);
}

TEST_F(PalettePictureTest, AnAnimatedTileStepsItsFrameCounterOnlyWhenAnimating) {
  const int32_t e = add_tile({sprite(8, 8, kRed), sprite(8, 8, kGreen), sprite(8, 8, kBlue)}, 41);
  // The counter steps before the frame is drawn, so the first picture already shows frame 1. Four
  // steps through three frames end at 4 mod 3 = 1.
  const uint16_t expected[] = {kGreen, kBlue, kRed, kGreen};
  for (uint16_t colour : expected) {
    compose_tile_picture(picture, e, true);
    EXPECT_EQ(at(0, 0), colour);
  }
  EXPECT_TRUE(tileAnimating);
  EXPECT_EQ(tileFrameCounters[41], 1);

  // The flag is cleared by hand, so that the last check shows the call below does not set it.
  tileAnimating = false;
  compose_tile_picture(picture, e, false);  // the adjacent window: frame 0, counters untouched
  EXPECT_EQ(at(0, 0), kRed);
  EXPECT_EQ(tileFrameCounters[41], 1);
  EXPECT_FALSE(tileAnimating);
}

TEST_F(PalettePictureTest, ATileWithoutSpriteGivesAnEmptyPicture) {
  // An element without a sprite and an element number that is not in use both end in a picture of
  // size zero.
  compose_tile_picture(picture, add_tile({nullptr}, 22), true);
  EXPECT_EQ(picture.width, 0);
  compose_tile_picture(picture, 9999, true);
  EXPECT_EQ(picture.height, 0);
}

// An object of 40 x 30 (hot spot at its bottom centre) with one part 60 pixels to its left.
class PartedObjectTest : public PalettePictureTest {
 protected:
  PartedObjectTest() {
    main = add_object(600, {solid(40, 30, kRed, 20, 30)}, 1);
    add_object(601, {solid(20, 20, kGreen, 10, 20)});
    ObjectType& t = type(600);
    // Kind 2 is the one with a terrain footprint, without which the part would be ignored.
    t.placementKind = 2;
    t.partCount = 2;
    t.partIds[0][1] = 601;
    t.partDx[0][1] = -60;
  }
  int32_t main = -1;
};

TEST_F(PartedObjectTest, APartWidensThePictureAndMovesTheHotSpotRight) {
  compose_object_picture(picture, main, true);
  // Box: left -70 (part: -60 - 10), top -30, right 20, bottom 0.
  EXPECT_EQ(picture.width, 92);
  EXPECT_EQ(picture.height, 32);
  // The box starts at -70 and -30, so the main hot spot lands at (70, 30) and the sprite's left
  // edge at 70 - 20 = 50.
  EXPECT_EQ(at(50, 0), kRed);  // the main hot spot at (70, 30)
  EXPECT_EQ(at(89, 29), kRed);
  // The part's sprite starts at 10 - 10 = 0 across and 30 - 20 = 10 down.
  EXPECT_EQ(at(0, 10), kGreen);  // the part's hot spot at (70 - 60, 30)
  EXPECT_EQ(at(19, 29), kGreen);
  EXPECT_EQ(count(kGreen), 400);
}

TEST_F(PartedObjectTest, PartsOfAClassWithoutDrawLayerWidenTheBoxButAreNotDrawn) {
  objectClassCount = 1;  // class 1's layer lies outside the classes
  compose_object_picture(picture, main, true);
  // The box is measured before the draw layers matter: the width stays 92 although only the main
  // object is drawn.
  EXPECT_EQ(picture.width, 92);
  EXPECT_EQ(count(kGreen), 0);
  EXPECT_EQ(count(kRed), 1200);
}

TEST_F(PartedObjectTest, PartsCountOnlyForObjectsWithATerrainFootprint) {
  type(600).placementKind = 0;
  compose_object_picture(picture, main, true);
  // Only the main sprite counts here, 40 pixels padded to 44, although partCount is still 2.
  EXPECT_EQ(picture.width, 44);
  EXPECT_EQ(count(kGreen), 0);
}

TEST_F(PartedObjectTest, ABoxBeyondTwoThousandPixelsGivesABlackFiveByFive) {
  // The part's left edge moves to -3010 and the main object ends at 20, which makes a box 3030
  // pixels wide.
  type(600).partDx[0][1] = -3000;
  compose_object_picture(picture, main, true);
  EXPECT_EQ(picture.width, 5);
  EXPECT_EQ(picture.height, 5);
  EXPECT_EQ(count(0), 25);
}

TEST_F(PalettePictureTest, TheMagnetEditorsPictureIsFilledWithTheBackdrop) {
  const int32_t g = add_object(700, {solid(6, 6, kRed)});
  compose_object_picture(picture, g, false, 0x102030u);  // red 0x30, green 0x20, blue 0x10
  // Each 8-bit channel loses its low three bits and goes into a 5-5-5 pixel with red on top: 0x30
  // >> 3 = 6, 0x20 >> 3 = 4, 0x10 >> 3 = 2.
  const uint16_t backdrop = (6 << 10) | (4 << 5) | 2;
  EXPECT_EQ(backdrop_pixel(0x102030u), backdrop);
  // The 6 x 6 sprite is padded to 8 x 8, and the backdrop fills the padding too: 64 - 36 = 28
  // pixels.
  EXPECT_EQ(count(backdrop), 8 * 8 - 36);
  EXPECT_EQ(count(kRed), 36);
}

TEST_F(PalettePictureTest, AnAnimatedObjectStepsItsCounterAndTheAdjacentPictureStaysStill) {
  const int32_t g = add_object(703, {solid(4, 4, kRed, 2, 2), solid(4, 4, kBlue, 2, 2)});
  compose_object_picture(picture, g, true);
  // As with tiles, the counter steps first, so the first picture shows frame 1. The second call
  // wraps back to frame 0.
  EXPECT_EQ(count(kBlue), 16);
  EXPECT_TRUE(objectAnimating);
  compose_object_picture(picture, g, true);
  EXPECT_EQ(count(kRed), 16);

  compose_plain_object_picture(picture, g);  // frame 0, top-left corner at (0, 0)
  EXPECT_EQ(picture.width, 8);
  EXPECT_EQ(at(0, 0), kRed);
  EXPECT_EQ(at(3, 3), kRed);
  // The padding of a picture without a backdrop is 0.
  EXPECT_EQ(at(4, 4), 0);
}

TEST_F(PalettePictureTest, OneFigureGivesItsSpritePaddedToMultiplesOfFour) {
  const RleSprite* s = sprite(30, 40, kRed, 15, 35);
  const int32_t t = add_unit_type({{s, s, s, s, s, s}});
  compose_unit_picture(picture, t);
  EXPECT_EQ(picture.width, 32);
  EXPECT_EQ(picture.height, 44);
  EXPECT_EQ(at(0, 0), kRed);
  EXPECT_EQ(count(kRed), 1200);
}

// Both rows must give the same picture size. Only the place of the figures inside it differs.
struct RowCase {
  int16_t row;
  int32_t firstLeft;  // left edge of the figure in column 0
};

TEST_F(PalettePictureTest, TwoFiguresInARowAreACellAndAHalfWiderAndEvenRowsShiftRight) {
  for (const RowCase c : {RowCase{0, 21}, RowCase{1, 0}}) {
    SCOPED_TRACE(c.row);
    const RleSprite* a = sprite(30, 40, kRed, 15, 35);
    const RleSprite* b = sprite(30, 40, kBlue, 15, 35);
    const int32_t t = add_unit_type({{a, a, a, a, a, a}, {b, b, b, b, b, b}});
    figure(t, 0).row = figure(t, 1).row = c.row;
    figure(t, 1).col = 1;
    compose_unit_picture(picture, t);
    // The width does not depend on the row. In row 0 the figures end at 21 + 42 + 30 = 93 and use
    // all of it, while in row 1 they end at 72 and leave the right side empty.
    EXPECT_EQ(picture.width, 96);  // 30 + 63, padded
    EXPECT_EQ(picture.height, 44);
    EXPECT_EQ(at(c.firstLeft, 0), kRed);
    // The figure in column 1 stands one cell of 42 pixels further right.
    EXPECT_EQ(at(c.firstLeft + 42, 0), kBlue);
    EXPECT_EQ(at(c.firstLeft + 71, 39), kBlue);
  }
}

TEST_F(PalettePictureTest, UnusedFiguresAndFacingsWithoutSpriteAreLeftOut) {
  const RleSprite* a = sprite(10, 10, kRed, 5, 5);
  const RleSprite* b = sprite(10, 10, kBlue, 5, 5);
  const int32_t t = add_unit_type({{a, a, a, a, a, a}, {b, b, b, b, b, b}, {b, b, b, b, b, b}});
  // A classLetter of 255 marks an unused figure.
  figure(t, 1).classLetter = 255;
  figure(t, 2).facing = 9;  // beyond the six sprites of its view
  // Column 3 would widen the picture by 126 pixels, so the width below shows that the skipped
  // figures do not enter the box either.
  figure(t, 1).col = figure(t, 2).col = 3;
  compose_unit_picture(picture, t);
  EXPECT_EQ(count(kBlue), 0);
  EXPECT_EQ(picture.width, 32);  // 10 + 21 for a type of several figures, padded

  // The facings are 0 to 5, so 6 is the first without a sprite. No drawable figure is left, and
  // the picture is empty.
  figure(t, 0).facing = 6;
  compose_unit_picture(picture, t);
  EXPECT_EQ(picture.width, 0);
}

}  // namespace
