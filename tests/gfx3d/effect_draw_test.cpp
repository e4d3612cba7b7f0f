// Screen quads and beams: the blend modes on real pixels in both 16-bit formats, the tint and the
// stage state they leave behind, and the beam's soft edges.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "effect_fixture.h"
#include "gfx3d/effect_draw.h"

namespace {

using namespace plat::d3d;
using gh2test::EffectTest;

// The recorder keeps the vertices as raw bytes, so they are copied into real vertex objects, and
// the byte count over the vertex size gives their number.
std::vector<D3DTLVERTEX> vertices_of(const RecordedCall& c) {
  std::vector<D3DTLVERTEX> v(c.data.size() / sizeof(D3DTLVERTEX));
  std::memcpy(v.data(), c.data.data(), c.data.size());
  return v;
}

// The state the drawers must leave on stage 0: colour is texture times diffuse, alpha comes from
// the texture alone. It reads the last recorded value of each state, so a temporary change that
// was put back passes.
void expect_effect_draw_state(const RecordingDevice& rec) {
  EXPECT_EQ(rec.last_stage_state(0, D3DTSS_COLOROP), D3DTOP_MODULATE);
  EXPECT_EQ(rec.last_stage_state(0, D3DTSS_COLORARG1), D3DTA_TEXTURE);
  EXPECT_EQ(rec.last_stage_state(0, D3DTSS_COLORARG2), D3DTA_DIFFUSE);
  EXPECT_EQ(rec.last_stage_state(0, D3DTSS_ALPHAOP), D3DTOP_SELECTARG1);
  EXPECT_EQ(rec.last_stage_state(0, D3DTSS_ALPHAARG1), D3DTA_TEXTURE);
}

// One pixel format with the pixel under the quad and the pixel expected from each blend mode.
struct QuadBlendCase {
  const char* name;
  plat::dd::Format format;
  uint16_t destination;
  uint16_t opaque, alpha, additive;
};

class QuadBlendTest : public EffectTest, public ::testing::WithParamInterface<QuadBlendCase> {};

// A texture of red at alpha 8/15 (136 of 255) over full blue: opaque red, about half and half, or
// red plus blue.
TEST_P(QuadBlendTest, TheThreeBlendModesGiveExactPixels) {
  const QuadBlendCase& c = GetParam();
  open_display(c.format);
  Texture* red = texture_of(0x8F00);
  const uint16_t expected[3] = {c.opaque, c.alpha, c.additive};
  for (int blend = 0; blend < 3; ++blend) {
    // The back buffer is refilled for each mode, or a blend would start from the result of the one
    // before. In 5-6-5 the alpha case gives red 31 × 136 / 255 = 16 and blue 31 × 119 / 255 = 14,
    // which is 0x800E.
    fill_back(c.destination);
    draw_textured_quad(10, 10, 20, 20, red, blend, 0xFFFFFFFF, 0);
    EXPECT_EQ(pixel(15, 15), expected[blend]) << "blend " << blend;
    EXPECT_EQ(pixel(25, 15), c.destination);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, QuadBlendTest,
    ::testing::Values(QuadBlendCase{"Rgb565", plat::dd::Format::Rgb565, 0x001F, 0xF800, 0x800E, 0xF81F},
                      QuadBlendCase{"Rgb555", plat::dd::Format::Rgb555, 0x001F, 0x7C00, 0x400E, 0x7C1F}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectTest, AQuadOpensThePassAndLeavesItOpen) {
  open_display();
  // The flag is cleared first so that only the quad can have set it. Reading a pixel here would
  // end the pass and hide the result.
  runFlags &= ~uint32_t{RF_3D_PASS};
  draw_textured_quad(0, 0, 8, 8, nullptr, kBlendAlpha, 0xFFFFFFFF, 0);
  EXPECT_TRUE(plat::flags_test(runFlags, RF_3D_PASS));
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(draws()[0].args, (std::vector<uint32_t>{D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, 4, 0x19}));
}

TEST_F(EffectTest, AQuadMapsTheTextureFromTheBottomAndShearsItsTop) {
  open_display();
  draw_textured_quad(10, 20, 30, 40, nullptr, kBlendAdditive, 0x11223344, 5);
  const auto v = vertices_of(draws()[0]);
  ASSERT_EQ(v.size(), 4u);
  // The shear moves the top corners left: 10 − 5 = 5 and 30 − 5 = 25, while the bottom ones stay
  // at 10 and 30. Texture v is 0 on the bottom edge and 1 on the top.
  const float expected[4][4] = {{10, 40, 0, 0}, {30, 40, 1, 0}, {5, 20, 0, 1}, {25, 20, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i].sx, expected[i][0]);
    EXPECT_EQ(v[i].sy, expected[i][1]);
    EXPECT_EQ(v[i].tu, expected[i][2]);
    EXPECT_EQ(v[i].tv, expected[i][3]);
    EXPECT_EQ(v[i].color, 0x11223344u);
  }
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_SRCBLEND), D3DBLEND_ONE);
}

TEST_F(EffectTest, AColourWithAlphaBlendingScalesTheTextureAlphaAndTheStageIsRestored) {
  open_display();
  Texture* red = texture_of(0xFF00);
  fill_back(0x001F);
  draw_textured_quad(10, 10, 20, 20, red, kBlendAlpha, 0x80FFFFFF, 0);
  // The alpha operation is put back after the draw, so the last state cannot show that it was
  // changed; the whole list of recorded calls is searched instead.
  bool modulatedAlpha = false;
  for (const RecordedCall& call : rec().calls_named("SetTextureStageState"))
    modulatedAlpha |= call.args[1] == D3DTSS_ALPHAOP && call.args[2] == D3DTOP_MODULATE;
  EXPECT_TRUE(modulatedAlpha);
  expect_effect_draw_state(rec());
  // Alpha 255 × 128 / 255: half red over blue.
  const uint16_t p = pixel(15, 15);
  EXPECT_NEAR(p >> 11, 16, 1);
  EXPECT_NEAR(p & 0x1F, 15, 1);
}

TEST_F(EffectTest, ABeamFadesFromItsCentreLineToBothEdges) {
  open_display();
  fill_back(0);
  draw_beam(100, 50, 200, 50, 0xFFFF0000, 0xFFFF0000, 4.0f);
  ASSERT_EQ(draws().size(), 1u);
  const auto v = vertices_of(draws()[0]);
  ASSERT_EQ(v.size(), 6u);
  // Here dx = 100, dy = 0 and w = 4, so p = (0, −4): the rows lie at 50 − 4, 50 and 50 + 4, each
  // with its start vertex before its end vertex.
  const float ys[6] = {46, 46, 50, 50, 54, 54};  // p = (w dy, −w dx) / len
  const uint32_t alpha[6] = {0, 0, 0xFF, 0xFF, 0, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(v[i].sx, i % 2 ? 200 : 100);
    EXPECT_FLOAT_EQ(v[i].sy, ys[i]);
    EXPECT_EQ(v[i].color >> 24, alpha[i]);
    EXPECT_EQ(v[i].color & 0xFFFFFF, 0xFF0000u);
  }
  expect_effect_draw_state(rec());
  // Row 53 is three quarters of the way from the centre line to the edge at 54, so it is dimmer
  // but still lit; row 60 is outside the beam.
  const uint16_t centre = pixel(150, 50), edge = pixel(150, 53);
  EXPECT_GT(centre >> 11, edge >> 11);
  EXPECT_GT(edge >> 11, 0);
  EXPECT_EQ(pixel(150, 60), 0);
}

TEST_F(EffectTest, ABeamOfNoLengthDrawsNothing) {
  open_display();
  // With both ends equal the length that p is divided by is 0, so the beam has no direction to be
  // widened across.
  draw_beam(100, 50, 100, 50, 0xFFFFFFFF, 0xFFFFFFFF, 4.0f);
  EXPECT_TRUE(draws().empty());
}

}  // namespace
