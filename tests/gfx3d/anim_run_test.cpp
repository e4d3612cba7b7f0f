// The animation items' frames: interpolation, the picture quad, 3D objects and the items that
// draw on and scroll the campaign map.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "anim_player_fixture.h"
#include "data/ghlib.h"
#include "gfx3d/anim_run.h"
#include "gfx3d/mesh.h"
#include "gfx3d/mesh_draw.h"
#include "platform/sys/paths.h"
#include "render/blit/rle_sprite.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/render_target.h"
#include "testdata/sprite_encoder.h"
#include "testdata/testdata.h"

namespace {

using gh2test::AnimPlayerTest;
using plat::d3d::D3DTLVERTEX;

// The difference from -2000000000 to 2000000000 is 4000000000, and 2000000000 × 999 is larger
// still, so both the difference and the product need more than 32 bits. A duration of 0 must be
// caught before the division and gives the end value.
TEST(AnimLerp, PositionsAreInterpolatedInWholeNumbersWithoutOverflow) {
  const struct {
    int32_t from, to, t, d, expected;
  } cases[] = {
      {0, 100, 1, 3, 33},
      {100, 0, 1, 3, 67},  // truncated toward zero: 100 + (-100 / 3)
      {-50, 50, 0, 10, -50},
      {7, 9, 5, 0, 9},  // no duration: the end value
      {-2000000000, 2000000000, 1, 2, 0},
      {0, 2000000000, 999, 1000, 1998000000},  // 3D positions are world units × 1000
  };
  for (const auto& c : cases)
    EXPECT_EQ(anim_lerp(c.from, c.to, c.t, c.d), c.expected) << c.from << " " << c.to << " " << c.t << "/" << c.d;
  // The overload for fractions does not cut to whole numbers: 0.5 + 1.0 × 1/4 = 0.75.
  EXPECT_FLOAT_EQ(anim_lerp(0.5f, 1.5f, 1, 4), 0.75f);
}

// The opacity is multiplied by 255 and truncated, so 0.5 gives 127.5 and then 0x7F in the top
// byte. The last case is not a number; it must end as fully transparent instead of reaching the
// conversion to an integer, where its result would be undefined.
TEST(AnimColour, OpacityBecomesTheAlphaOfWhiteClampedToAByte) {
  const struct {
    float opacity;
    uint32_t colour;
  } cases[] = {
      {1.0f, 0xFFFFFFFF}, {1.3f, 0xFFFFFFFF}, {0.5f, 0x7FFFFFFF}, {-0.2f, 0x00FFFFFF}, {0.0f / 0.0f, 0x00FFFFFF}};
  for (const auto& c : cases) EXPECT_EQ(anim_colour(c.opacity), c.colour) << c.opacity;
}

// Half of 256 is 128, so the plain quad reaches from 272 to 528 around x = 400. Scaling by (0.5,
// 2) makes the half sizes 64 and 256. For the turned one, the top right corner (128, -128) gives x
// = 102.4 + 76.8 = 179.2 and y = 76.8 - 102.4 = -25.6, cut to 179 and -25, hence (579, 275).
TEST_F(AnimPlayerTest, APictureIsA256PixelQuadAroundItsPositionScaledTurnedAndFaded) {
  const struct {
    const char* name;
    AnimScale scale;
    float rotation, blend;
    int32_t corners[8];  // top right, top left, bottom right, bottom left at rotation 0
    uint32_t colour;
  } cases[] = {
      {"plain", {1, 1}, 0, 1.3f, {528, 172, 272, 172, 528, 428, 272, 428}, 0xFFFFFFFF},
      {"scaled", {0.5f, 2}, 0, 0.5f, {464, 44, 336, 44, 464, 556, 336, 556}, 0x7FFFFFFF},
      // cos 0.8, sin 0.6: each corner truncated toward zero before the centre is added
      {"turned", {1, 1}, 0.6435011f, 1, {579, 275, 375, 121, 425, 479, 221, 325}, 0xFFFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CAnimItem pic;
    pic.type = AI_PIC;
    pic.durationMs = 100;
    pic.fromPos = {0, 0, 0};
    pic.toPos = {800, 600, 0};
    pic.scaleFrom = pic.scaleTo = c.scale;
    pic.rotFrom.x = 0;
    // Twice the wanted angle, because the item is drawn halfway through its time, where
    // interpolation from 0 gives exactly the angle of the case.
    pic.rotTo.x = 2 * c.rotation;
    pic.blendFrom = pic.blendTo = c.blend;
    clear_calls();
    // A result of 1 means the item is still running; 2 means its time is over.
    ASSERT_EQ(run(pic, 50), 1);  // halfway: centred on (400, 300)
    EXPECT_EQ(pic.curPos.x, 400);
    EXPECT_EQ(pic.curPos.y, 300);
    const auto quads = primitives();
    ASSERT_EQ(quads.size(), 1u);
    ASSERT_EQ(quads[0].size(), 4u);
    // Texture corners in the same order as the screen corners: top right, top left, bottom right,
    // bottom left. They stay fixed while the quad turns, so the picture turns with it.
    const float uv[4][2] = {{1, 0}, {0, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      const D3DTLVERTEX& v = quads[0][i];
      EXPECT_EQ(v.sx, static_cast<float>(c.corners[2 * i])) << i;
      EXPECT_EQ(v.sy, static_cast<float>(c.corners[2 * i + 1])) << i;
      EXPECT_EQ(v.color, c.colour);
      EXPECT_EQ(v.tu, uv[i][0]);
      EXPECT_EQ(v.tv, uv[i][1]);
      EXPECT_EQ(v.sz, -25.0f);
    }
    EXPECT_EQ(rec().last_render_state(plat::d3d::D3DRENDERSTATE_TEXTUREFACTOR), c.colour);
    // At full opacity the stage states are not touched at all, which is why the recorder then
    // answers -1 for the alpha operation.
    const bool tinted = c.colour != kAnimQuadPlain;
    EXPECT_EQ(rec().calls_named("SetTextureStageState").size(), tinted ? 11u : 0u)
        << "a faded quad modulates stage 0 and puts back the effect state";
    EXPECT_EQ(rec().last_stage_state(0, plat::d3d::D3DTSS_ALPHAOP),
              tinted ? int64_t{plat::d3d::D3DTOP_SELECTARG1} : int64_t{-1});

    clear_calls();
    // The second 50 ms reach the duration of 100 exactly; the end counts as over, so nothing is
    // drawn.
    EXPECT_EQ(run(pic, 50), 2);
    EXPECT_TRUE(draws().empty());
  }
}

// A mesh's colour lasts for one draw: a 3D item tints its mesh while it is faded and leaves it its
// own material at full opacity.
TEST_F(AnimPlayerTest, AThreeDObjectMovesInWorldThousandthsAndIsTintedOnlyBelowFullOpacity) {
  CMesh3D mesh(nullptr, nullptr, 0.0f);
  CAnimItem model;
  model.type = AI_3DO;
  model.mesh = &mesh;
  model.durationMs = 100;
  // The x range spans 4000000000 thousandths, more than 32 bits hold, so this also runs the
  // interpolation's wide arithmetic through a real item.
  model.fromPos = {-2000000000, 0, 5000};
  model.toPos = {2000000000, 1000, 5000};
  model.blendFrom = 0.5f;
  model.blendTo = 1.5f;
  model.scaleFrom.x = model.scaleTo.x = 2.0f;

  ASSERT_EQ(run(model, 25), 1);
  // A quarter of the way from 0.5 to 1.5 is 0.75; times 255 this is 191.25, truncated to 191.
  EXPECT_FLOAT_EQ(commonMaterial.material.diffuse.a, 191.0f / 255.0f);  // opacity 0.75
  // The z-buffer state when the world transform is set, and that transform.
  int64_t depth = -1;
  plat::d3d::D3DMATRIX world;
  bool placed = false;
  // The calls are walked in the order they were made, so depth holds the latest z-buffer setting
  // at the moment the first world transform turns up. Later world transforms are passed over.
  for (const plat::d3d::RecordedCall& call : rec().calls()) {
    if (call.name == "SetRenderState" && call.args[0] == plat::d3d::D3DRENDERSTATE_ZENABLE) depth = call.args[1];
    if (call.name == "SetTransform" && call.args[0] == plat::d3d::D3DTRANSFORMSTATE_WORLD && !placed) {
      ASSERT_EQ(call.data.size(), sizeof world);
      std::memcpy(&world, call.data.data(), sizeof world);
      placed = true;
      EXPECT_EQ(depth, 1) << "z-buffering on for the mesh";
    }
  }
  ASSERT_TRUE(placed);
  // Thousandths become world units in the translation row: -2000000000 + 4000000000 / 4 =
  // -1000000000, which is -1000000 units. Likewise y is 250 thousandths, or 0.25.
  EXPECT_FLOAT_EQ(world._41, -1000000.0f);
  EXPECT_FLOAT_EQ(world._42, 0.25f);
  EXPECT_FLOAT_EQ(world._43, 5.0f);
  EXPECT_FLOAT_EQ(world._11, 2.0f) << "scaled uniformly";

  // 25 + 35 = 60 ms of 100, so the opacity is 0.5 + 0.6 = 1.1. The material must then show its own
  // red of 0.98 again, with no tint left from the frame before.
  ASSERT_EQ(run(model, 35), 1);  // opacity 1.1: full
  EXPECT_EQ(model.curPos.x, 400000000);
  EXPECT_FLOAT_EQ(commonMaterial.material.diffuse.a, 1.0f);
  EXPECT_FLOAT_EQ(commonMaterial.material.diffuse.r, 0.98f);
  EXPECT_EQ(run(model, 40), 2);
}

// The map items against a fake map cut-out element: the view shows 100 × 50 pixels of a 300 × 200
// map at screen (10, 20).
class AnimMapTest : public AnimPlayerTest {
 protected:
  static constexpr uint16_t kInk = 0x1234, kPaper = 0x0841;
  // Static because the hook set in SetUp captures nothing and has to read them from there. A width
  // of 0 stands for a campaign without a map picture.
  static inline int32_t pictureWidth = 0, pictureHeight = 0;

  void SetUp() override {
    AnimPlayerTest::SetUp();
    view = MapViewGeometry{300, 200, 0, 0, 10, 20, 100, 50};
    pictureWidth = pictureHeight = 0;
    gfx3dHooks.campaignMapPicture = [](int32_t* w, int32_t* h) -> const uint16_t* {
      // Static so that the returned address outlives the call; the tests need a pointer that is
      // not null, not a real picture.
      static const uint16_t pixel = 0;
      if (!pictureWidth) return nullptr;
      *w = pictureWidth;
      *h = pictureHeight;
      return &pixel;
    };
    // Gives all palette entries the same ink colour, so a drawn pixel can be told from paper
    // whatever entry the sprite uses.
    for (uint32_t i = 0; i < kPaletteBankBytes / 2; ++i) paletteBanks[i] = kInk;
    picture.assign(200 * 200, kPaper);
    // The pitch is in bytes: 200 pixels of 2 bytes each are 400.
    set_render_target(reinterpret_cast<uint8_t*>(picture.data()), 400, 200, 200);
  }
  void TearDown() override {
    for (uint32_t i = 0; i < kPaletteBankBytes / 2; ++i) paletteBanks[i] = 0;
    // The render target points into the picture vector of this fixture, so it is taken away before
    // that vector is destroyed.
    set_render_target(nullptr, 0, 0, 0);
    close_lib(&menuLib);
    AnimPlayerTest::TearDown();
  }
  CAnimItem& map_item(CAnimItem& item, int32_t type) {
    item.type = type;
    item.mapView = map_element();
    return item;
  }
  bool inked(int x, int y) const { return picture[static_cast<size_t>(y) * 200 + x] != kPaper; }
  int inked_count() const {
    int n = 0;
    for (uint16_t p : picture) n += p != kPaper;
    return n;
  }
  static std::vector<uint8_t> square(int edge) {
    testdata::SpriteShape s;
    s.width = s.height = edge;
    return testdata::solid_sprite(s, 2);
  }

  std::vector<uint16_t> picture;
};

// The largest scroll is map size minus view size minus 1: 300 - 100 - 1 = 199 and 200 - 50 - 1 =
// 149. With the 150 × 120 picture the limits are 49 and 69. For the 80 × 40 map the limit is
// negative, and the scroll must still come out as 0.
TEST_F(AnimMapTest, SetmapPlacesTheViewInsideTheMapOnceAndScrollmapGlidesItFromWhereItStands) {
  const struct {
    int32_t x, y, pictureW, pictureH, scrollX, scrollY;
  } cases[] = {
      {50, 20, 0, 0, 50, 20},      // inside the element's map
      {250, 180, 0, 0, 199, 149},  // the view's far edge stays one pixel short of the map's
      {-30, -10, 0, 0, 0, 0},
      {100, 100, 150, 120, 49, 69},  // the campaign's map picture holds over the element's size
      {10, 10, 80, 40, 0, 0},        // a map smaller than the view
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    pictureWidth = c.pictureW;
    pictureHeight = c.pictureH;
    scrolls.clear();
    CAnimItem setmap;
    map_item(setmap, AI_SETMAP).fromPos = {c.x, c.y, 0};
    EXPECT_EQ(run(setmap, 1), 2);
    // The second run returns 2 again but must not scroll, or the item would hold the view in place
    // against later scrolling.
    EXPECT_EQ(run(setmap, 1), 2);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0], std::make_pair(c.scrollX, c.scrollY));
  }

  pictureWidth = 0;
  view.scrollX = 100;
  view.scrollY = 40;
  scrolls.clear();
  CAnimItem scroll;
  map_item(scroll, AI_SCROLLMAP).toPos = {200, 140, 0};
  scroll.durationMs = 100;
  EXPECT_EQ(run(scroll, 50), 1);
  // The start is read from the view in the item's first frame, so a scroll begins without a jump
  // wherever the view stands by then.
  EXPECT_EQ(scroll.fromPos.x, 100);
  EXPECT_EQ(scroll.fromPos.y, 40);
  EXPECT_EQ(run(scroll, 40), 1);
  // The frame that reaches the duration ends the item without a scroll of its own, so the last
  // recorded place is that of 90 ms, (190, 130), and not the goal (200, 140).
  EXPECT_EQ(run(scroll, 10), 2);
  const std::vector<std::pair<int32_t, int32_t>> expected = {{150, 90}, {190, 130}};
  EXPECT_EQ(scrolls, expected);
}

TEST_F(AnimMapTest, AMapPictureIsDrawnCentredOnItsMapPlaceUntilItsTimeIsOver) {
  const std::vector<uint8_t> bytes = square(4);
  CAnimItem perm;
  map_item(perm, AI_PICPERM).graphic = as_sprite(bytes.data());
  view.scrollX = 5;
  view.scrollY = 5;
  perm.fromPos = {0, 0, 0};
  perm.toPos = {80, 60, 0};
  perm.durationMs = 100;
  // The centre lands at 10 - 5 + 40 = 45 across and 20 - 5 + 30 = 45 down. A sprite of 4 pixels
  // centred there covers 43 to 46 on both axes, which the four probes and the count of 16 pin
  // down.
  EXPECT_EQ(run(perm, 50), 1);  // at (40, 30) on the map: the view's corner is (10, 20) − (5, 5)
  EXPECT_TRUE(inked(43, 43));
  EXPECT_TRUE(inked(46, 46));
  EXPECT_FALSE(inked(42, 43));
  EXPECT_FALSE(inked(47, 46));
  EXPECT_EQ(inked_count(), 16);

  picture.assign(picture.size(), kPaper);
  EXPECT_EQ(run(perm, 50), 2);
  EXPECT_EQ(inked_count(), 0) << "invisible until its map mark shows";
}

TEST_F(AnimMapTest, ARouteOfNoDurationShowsItsFirstDotAtItsStartAndAllDotsOneMillisecondLater) {
  // Archive entries are found by their index, so the archive needs slots up to the route dot's
  // own; all the others are marked as absent.
  std::vector<testdata::ArchiveEntry> entries(kRouteDotEntry + 1);
  for (testdata::ArchiveEntry& e : entries) e.present = false;
  entries[kRouteDotEntry] = {"GRAPHIC  ", square(2), true};
  ASSERT_TRUE(plat::create_dirs("c:\\lib"));
  ASSERT_TRUE(testdata::write_archive("c:\\lib\\menu.dat", "c:\\lib\\menu.key", entries, true));
  ASSERT_NE(open_lib(&menuLib, "c:\\lib\\menu.dat", "c:\\lib\\menu.key", 1), nullptr);

  CAnimItem route;
  map_item(route, AI_DOTS);
  route.dots = new RouteDot[3]{{10, 10}, {30, 10}, {50, 10}};
  route.dotCount = 3;
  route.startMs = 100;
  // At the start time no time of the route has passed, so one dot of 2 × 2 pixels shows. The
  // result 2 does not stop the drawing: the next run draws the route again, now with all three
  // dots.
  EXPECT_EQ(run(route, 100), 2);
  EXPECT_EQ(inked_count(), 4);
  // Map place (10, 10) is screen (20, 30) with the view unscrolled, and a sprite of 2 pixels
  // centred there begins one pixel up and to the left.
  EXPECT_TRUE(inked(19, 29)) << "the first dot, centred on (10, 10) of the map";
  picture.assign(picture.size(), kPaper);
  EXPECT_EQ(run(route, 1), 2);
  EXPECT_EQ(inked_count(), 12);
  EXPECT_TRUE(inked(59, 29));

  // With a duration the route grows: dot i shows once i <= dots × t / duration.
  picture.assign(picture.size(), kPaper);
  // Puts the clock back to the start of the route. After 99 ms, 3 × 99 / 300 is below 1 and dot 0
  // shows alone; at 100 ms it is exactly 1, so dot 1 joins it and 8 pixels are inked.
  route.elapsedMs = 100;
  route.durationMs = 300;
  EXPECT_EQ(run(route, 99), 2);
  EXPECT_EQ(inked_count(), 4);
  picture.assign(picture.size(), kPaper);
  EXPECT_EQ(run(route, 1), 2);
  EXPECT_EQ(inked_count(), 8);
}

TEST_F(AnimMapTest, MapItemsWithoutAMapViewEndAtOnceAndDrawNothing) {
  const std::vector<uint8_t> bytes = square(4);
  for (const int32_t type : {AI_PICPERM, AI_SETMAP, AI_SCROLLMAP, AI_DOTS}) {
    SCOPED_TRACE(type);
    CAnimItem item;
    item.type = type;
    item.durationMs = 1000;
    // The item has a graphic to draw and plenty of time left, so the missing view is the reason
    // that it ends and draws nothing.
    item.graphic = as_sprite(bytes.data());
    EXPECT_EQ(run(item, 1), 2);
  }
  EXPECT_TRUE(scrolls.empty());
  EXPECT_EQ(inked_count(), 0);
}

}  // namespace
