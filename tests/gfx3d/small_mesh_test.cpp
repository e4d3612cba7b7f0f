// The small mesh renderer on the Direct3D path (the driver's software device behind a recorder)
// and on the software path into a plain screen.
#include "gfx3d/small_mesh.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "effect_fixture.h"
#include "effect_screen.h"
#include "gfx3d/effect_colours.h"
#include "gfx3d/filler_texture.h"
#include "gfx3d/sprite_quad.h"
#include "render/primitives/render_target.h"

namespace {

using namespace plat::d3d;
using gh2test::EffectTest;

// Copies the vertex bytes kept with a recorded draw into typed vertices. The count is rounded down
// but all bytes are copied, so the data must hold whole vertices.
std::vector<D3DTLVERTEX> vertices_of(const RecordedCall& c) {
  std::vector<D3DTLVERTEX> v(c.data.size() / sizeof(D3DTLVERTEX));
  std::memcpy(v.data(), c.data.data(), c.data.size());
  return v;
}

// A square and two of its halves in opposite windings on screen (y is negated by the transform):
// face 0 (corners 0, 1, 2) has w < 0, face 1 (corners 0, 3, 2) has w > 0.
const float kBowTie[] = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0};
const int32_t kBowTieFaces[] = {0, 1, 2, 0, 3, 2};

// Opens the display, sets up the effect colours and then empties the recorder, so a test sees only
// the calls its own draws make. Scale 1 makes one mesh unit one pixel.
class SmallMeshD3D : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    open_display();
    init_effect_colours();
    spriteQuadState.scale = 1;
    rec().clear();
  }
  // Puts the bow tie's origin at screen (100, 100). Corner 2 at (10, 10) therefore lands on (110,
  // 90).
  void draw(int32_t cull, const int32_t* faces, int32_t faceCount, uint16_t colour = 0xFFFF) {
    draw_small_mesh(100, 100, cull, colour, kBowTie, 4, faces, faceCount, spriteQuadState);
  }
};

// Cull 0 keeps both faces, which gives six vertices. Either sign keeps the one face whose w has
// that sign, which gives three.
TEST_F(SmallMeshD3D, CullSignPicksTheWindingsThatAreDrawn) {
  struct Case {
    int32_t cull;
    uint32_t vertices;
  } cases[] = {{0, 6}, {1, 3}, {-1, 3}};
  for (const Case& c : cases) {
    rec().clear();
    draw(c.cull, kBowTieFaces, 2);
    const auto d = draws();
    ASSERT_EQ(d.size(), 1u) << c.cull;
    // The recorded arguments are the primitive type, the vertex format and the vertex count, in
    // that order.
    EXPECT_EQ(d[0].args[0], static_cast<uint32_t>(D3DPT_TRIANGLELIST));
    EXPECT_EQ(d[0].args[1], static_cast<uint32_t>(D3DFVF_TLVERTEX));
    EXPECT_EQ(d[0].args[2], c.vertices) << c.cull;
  }
  // The positive sign keeps the face whose screen w is positive: corners 0, 3, 2.
  rec().clear();
  draw(1, kBowTieFaces, 2);
  const auto v = vertices_of(draws()[0]);
  ASSERT_EQ(v.size(), 3u);
  // The second vertex tells the faces apart: corner 3 of face 1 lands on (100, 90), whereas corner
  // 1 of face 0 would be at (110, 100).
  EXPECT_EQ(v[1].sx, 100);
  EXPECT_EQ(v[1].sy, 90);
  EXPECT_EQ(v[2].sx, 110);
  EXPECT_EQ(v[2].sy, 90);
}

// Face 0 has w < 0 and a positive sign drops it. The draw call is still issued, with a count of
// zero, so the number of draws does not show whether anything was visible.
TEST_F(SmallMeshD3D, AllFacesCulledStillDrawsAnEmptyList) {
  draw(1, kBowTieFaces, 1);
  const auto d = draws();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].args[2], 0u);
}

TEST_F(SmallMeshD3D, OwnSceneOnlyWhileTheSharedPassIsClosed) {
  // Closed: a scene of its own, and the back buffer locked into the render target afterwards.
  renderTarget.renderPixels = nullptr;
  // The pixel pointer was cleared just before, so finding it set afterwards shows that this draw
  // locked the back buffer again.
  draw(0, kBowTieFaces, 2);
  EXPECT_EQ(rec().calls_named("BeginScene").size(), 1u);
  EXPECT_EQ(rec().calls_named("EndScene").size(), 1u);
  EXPECT_NE(renderTarget.renderPixels, nullptr);
  EXPECT_FALSE(plat::flags_test(runFlags, RF_3D_PASS));

  // Open: joins it, neither ending the scene nor touching the render target.
  ASSERT_TRUE(begin_3d_pass());
  // Drops the calls made while opening the pass; otherwise its BeginScene would be counted against
  // the draw.
  rec().clear();
  uint8_t marker = 0;
  // Any address will do here: the test compares the pointer and expects the draw to leave it as it
  // was.
  renderTarget.renderPixels = &marker;
  draw(0, kBowTieFaces, 2);
  EXPECT_EQ(rec().calls_named("BeginScene").size(), 0u);
  EXPECT_EQ(rec().calls_named("EndScene").size(), 0u);
  EXPECT_EQ(renderTarget.renderPixels, &marker);
  EXPECT_TRUE(plat::flags_test(runFlags, RF_3D_PASS));
  EXPECT_EQ(draws().size(), 1u);
}

TEST_F(SmallMeshD3D, StatesEndWithTheRecordsPairsAndTexture) {
  Texture* t = texture_of(0xFFFF);
  spriteQuadState.texture = t;
  // Replaces one state pair of the record and leaves the others. last_render_state reports the
  // final value, so the record's pair has to be applied after any source blend the renderer sets
  // itself.
  spriteQuadState.pairs[1] = {D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA};
  draw(0, kBowTieFaces, 2);
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_ALPHABLENDENABLE), 1);
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_COLORKEYENABLE), 1);
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_SRCBLEND), D3DBLEND_SRCALPHA);
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_DESTBLEND), D3DBLEND_ONE);
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_ZENABLE), 0);
  // Faces are culled by the sign of w before the vertices are sent, so the device must not cull a
  // second time.
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_CULLMODE), D3DCULL_NONE);
  const auto textures = rec().calls_named("SetTexture");
  ASSERT_FALSE(textures.empty());
  EXPECT_EQ(textures.back().args[1], 1u);  // the record's texture, set last
}

// At scale 64 the quad reaches 32 pixels either side of its centre. Its four faces over six
// corners make twelve vertices.
TEST_F(SmallMeshD3D, SpriteQuadMapsTexelsOntoTheUnitRange) {
  spriteQuadState.scale = 64;
  draw_small_mesh(100, 100, 0, 0xFFFF, &spriteQuad.vertices[0][0], 6, &spriteQuad.faces[0][0], 4, spriteQuadState);
  const auto v = vertices_of(draws()[0]);
  ASSERT_EQ(v.size(), 12u);
  // Face 0 is corners 0, 1, 2: (−32, −32) → screen (68, 132) with texel (0, 0), (32, −32) → (132,
  // 132) with (63, 0) → (1, 0), (32, 0) → (132, 100) with (63, 31).
  EXPECT_EQ(v[0].sx, 68);
  EXPECT_EQ(v[0].sy, 132);
  EXPECT_EQ(v[1].tu, 1.0f);
  EXPECT_EQ(v[1].tv, 0.0f);
  // Texels are divided by 63, not 64, so the last texel lands exactly on 1.
  EXPECT_FLOAT_EQ(v[2].tv, 31.0f / 63);
  EXPECT_EQ(v[2].sy, 100);
}

// Alone, the z turn takes +x to −y and +y to +x, and the y turn takes +z to −x. The combined case
// fixes the order: z first sends the x axis to −y, then the x turn moves it into depth, so its
// offset is (0, 0). With x first it would stay at (0, 10).
TEST_F(SmallMeshD3D, RotationsTurnAboutZThenYThenX) {
  const float axes[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const int32_t face[] = {0, 1, 2};
  constexpr float kQuarter = 1.5707964f;
  struct Case {
    const char* what;
    float x, y, z;
    float screen[3][2];  // offsets from (100, 100) of the three unit axes at scale 10
  } cases[] = {
      {"none", 0, 0, 0, {{10, 0}, {0, -10}, {0, 0}}},
      {"z", 0, 0, kQuarter, {{0, 10}, {10, 0}, {0, 0}}},
      {"y", 0, kQuarter, 0, {{0, 0}, {0, -10}, {-10, 0}}},
      {"z then x", kQuarter, 0, kQuarter, {{0, 0}, {10, 0}, {0, -10}}},
  };
  for (const Case& c : cases) {
    rec().clear();
    // Works on a copy, so one case's angles do not carry over into the shared state or the next
    // case.
    SmallMeshState state = spriteQuadState;
    state.scale = 10;
    state.angleX = c.x;
    state.angleY = c.y;
    state.angleZ = c.z;
    draw_small_mesh(100, 100, 0, 0xFFFF, axes, 3, face, 1, state);
    const auto v = vertices_of(draws()[0]);
    ASSERT_EQ(v.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      // Exact comparison works because the cosine of kQuarter is only about −4e-8; ten times that
      // is lost when added to 100 in a float.
      EXPECT_EQ(v[i].sx, 100 + c.screen[i][0]) << c.what << " axis " << i;
      EXPECT_EQ(v[i].sy, 100 + c.screen[i][1]) << c.what << " axis " << i;
    }
  }
}

// A mesh may have up to 40 vertices and 50 faces, and its indices must lie below the vertex count.
// One bad index, here 4 with four vertices, drops the whole mesh. The last call sits exactly on
// both limits and draws.
TEST_F(SmallMeshD3D, MeshesBeyondTheLimitsOrWithStrayVerticesDrawNothing) {
  std::vector<float> many(3 * 41, 0.0f);
  const int32_t stray[] = {0, 1, 4};
  std::vector<int32_t> faces(3 * 51, 0);
  draw_small_mesh(100, 100, 0, 0xFFFF, many.data(), 41, kBowTieFaces, 1, spriteQuadState);
  draw_small_mesh(100, 100, 0, 0xFFFF, kBowTie, 4, faces.data(), 51, spriteQuadState);
  draw_small_mesh(100, 100, 0, 0xFFFF, kBowTie, 4, stray, 1, spriteQuadState);
  EXPECT_TRUE(draws().empty());
  draw_small_mesh(100, 100, 0, 0xFFFF, many.data(), 40, faces.data(), 50, spriteQuadState);
  EXPECT_EQ(draws().size(), 1u);
}

// The colour is a pixel in the given format; argb is the vertex colour expected from it.
struct ColourCase {
  const char* name;
  plat::dd::Format format;
  uint16_t colour;
  uint32_t argb;
};

class SmallMeshColour : public SmallMeshD3D, public ::testing::WithParamInterface<ColourCase> {
 protected:
  void SetUp() override {
    // Calls the base set-up directly, past SmallMeshD3D's, because that one would open the display
    // without the format under test.
    EffectTest::SetUp();
    open_display(GetParam().format);
    init_effect_colours();
    spriteQuadState.scale = 1;
  }
};

TEST_P(SmallMeshColour, ColourBecomesOpaqueArgb) {
  draw(0, kBowTieFaces, 1, GetParam().colour);
  const auto v = vertices_of(draws()[0]);
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v[0].color, GetParam().argb);
}

// Channels are scaled to 255 and the fraction is dropped: green 32 of 63 is 129.5 and gives 0x81,
// blue 16 of 31 is 131.6 and gives 0x83. Repeating the high bits instead would give 0x82 and 0x84.
INSTANTIATE_TEST_SUITE_P(Formats, SmallMeshColour,
                         ::testing::Values(ColourCase{"red565", plat::dd::Format::Rgb565, 0xF800, 0xFFFF0000},
                                           ColourCase{"green565", plat::dd::Format::Rgb565, 0x07E0, 0xFF00FF00},
                                           ColourCase{"halfGreen565", plat::dd::Format::Rgb565, 0x0400, 0xFF008100},
                                           ColourCase{"red555", plat::dd::Format::Rgb555, 0x7C00, 0xFFFF0000},
                                           ColourCase{"green555", plat::dd::Format::Rgb555, 0x03E0, 0xFF00FF00},
                                           ColourCase{"blueish555", plat::dd::Format::Rgb555, 0x0010, 0xFF000083}),
                         [](const auto& info) { return std::string(info.param.name); });

// The software path: the sprite quad with the ring texture lights the ring, not the centre.
TEST(SmallMeshSoftware, SpriteQuadWithTheRingTextureLightsOnlyTheRing) {
  gh2test::EffectScreen screen{true};
  spriteQuadState.scale = 64;
  const int cx = 80, cy = 60;
  draw_small_mesh(cx, cy, 0, 0xFFFF, &spriteQuad.vertices[0][0], 6, &spriteQuad.faces[0][0], 4, spriteQuadState);
  EXPECT_EQ(screen.px(cx, cy), gh2test::EffectScreen::kBackground);
  EXPECT_EQ(screen.px(cx + 10, cy - 5), gh2test::EffectScreen::kBackground);
  // These points lie 27 to 30 pixels from the centre, within the quad's half size of 32. The one
  // checked after them, at 33, is past its edge.
  for (const auto& [dx, dy] : {std::pair{30, 0}, std::pair{-28, 0}, std::pair{0, 29}, std::pair{0, -27}})
    EXPECT_NE(screen.px(cx + dx, cy + dy), gh2test::EffectScreen::kBackground) << dx << "," << dy;
  EXPECT_EQ(screen.px(cx + 33, cy), gh2test::EffectScreen::kBackground);
  EXPECT_TRUE(screen.guard_intact());
}

TEST(SmallMeshSoftware, CullSignHoldsOnTheSoftwarePathToo) {
  gh2test::EffectScreen screen{true};
  std::vector<int8_t> solid(64 * 64, 16);
  // The global only borrows the pointer, so the vector has to outlive both draws.
  fillerTexture = solid.data();
  // One texel pair per mesh corner, in vertex order, spanning 0 to 63 of the 64 × 64 texture.
  const int32_t uv[8] = {0, 0, 63, 0, 63, 63, 0, 63};
  SmallMeshState state = spriteQuadState;
  state.uv = uv;
  state.scale = 4;
  // Face 0 has w < 0, so sign 1 must leave the screen untouched. That lets the second draw, with
  // −1, be judged on the same screen without clearing it.
  draw_small_mesh(80, 60, 1, 0xFFFF, kBowTie, 4, kBowTieFaces, 1, state);
  EXPECT_EQ(screen.changed(), 0);
  draw_small_mesh(80, 60, -1, 0xFFFF, kBowTie, 4, kBowTieFaces, 1, state);
  EXPECT_GT(screen.changed(), 0);
}

}  // namespace
