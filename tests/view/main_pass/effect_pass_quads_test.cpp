// The direct particle quads of kind 23 on a recording device: the atlas cell of the alpha-blended
// side, the colours by unit type that stay for the next draw, and the checked texture slot.
#include <cstring>
#include <memory>

#include "effect_pass_fixture.h"
#include "effect_pass_recorder.h"
#include "platform/testing/recording_device.h"

namespace mainpasstest {
namespace {

// Each test gets one troop and one pooled particle. draw() puts them into effect slot 0 and runs
// the pass, and quads() reads the recorded vertices back. The pass finds its device through the
// global effectDevice, which points at the member `device` only between SetUp and TearDown.
class EffectQuads : public EffectPassTest {
 protected:
  void SetUp() override {
    EffectPassTest::SetUp();
    use_3d(true);
    effectDevice = &device;
    troop = &units->add_troop(2, 1, {{4, 4}});
    p = static_cast<Particle*>(alloc_particles(nullptr, 0, sizeof(Particle)));
    ASSERT_NE(p, nullptr);
    *p = Particle{};
    // The life of 120 sets the quad width that the alpha-side test expects.
    p->life = 120, p->rate = 1, p->colour = 2;
  }
  void TearDown() override {
    // Cleared first, so that the global does not outlive the device, which dies with the fixture.
    effectDevice = nullptr;
    free_particles(nullptr, 0, p);
    EffectPassTest::TearDown();
  }
  // The vertices of each DrawPrimitive.
  std::vector<std::vector<plat::d3d::D3DTLVERTEX>> quads() const {
    std::vector<std::vector<plat::d3d::D3DTLVERTEX>> out;
    for (const plat::d3d::RecordedCall& c : device.calls_named("DrawPrimitive")) {
      // The recorded bytes are copied into properly aligned vertices; the division drops a
      // trailing partial vertex.
      std::vector<plat::d3d::D3DTLVERTEX> v(c.data.size() / sizeof(plat::d3d::D3DTLVERTEX));
      std::memcpy(v.data(), c.data.data(), v.size() * sizeof(plat::d3d::D3DTLVERTEX));
      out.push_back(v);
    }
    return out;
  }
  void draw(int side, int type, int textureSlot, int cells) {
    troop->side = static_cast<uint8_t>(side), troop->unitKind = static_cast<uint8_t>(type);
    // Without this the quads of earlier cases would still be counted.
    device.clear();
    slot(0, 23, 300, 300, {{10, 2}, {11, textureSlot}, {12, cells}, {13, 1}}, static_cast<int32_t>(plat::to_addr32(p)));
    draw_effect_slots();
  }

  plat::d3d::RecordingDevice device{nullptr};
  Troop* troop = nullptr;
  Particle* p = nullptr;
};

TEST_F(EffectQuads, TheAlphaSideTakesItsAtlasCell) {
  struct Case {
    int cells;
    float u0, u1, v0, v1;
  } cases[] = {{4, 0.25f, 0.5f, 0.5f, 0.75f}, {0, 0, 1, 0, 1}, {-2, 0, 1, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells);
    draw(4, 'x', 5, c.cells);
    const auto q = quads();
    ASSERT_EQ(q.size(), 1u);
    ASSERT_EQ(q[0].size(), 4u);
    EXPECT_FLOAT_EQ(q[0][0].tu, c.u0);
    EXPECT_FLOAT_EQ(q[0][3].tu, c.u1);
    EXPECT_FLOAT_EQ(q[0][0].tv, c.v0);
    EXPECT_FLOAT_EQ(q[0][3].tv, c.v1);
    EXPECT_EQ(q[0][0].color, 0xFFFFFFFFu);
    // With a life of 120 the half width is 120 / 4 + 10 = 40, so the quad is 80 wide.
    EXPECT_FLOAT_EQ(q[0][1].sx - q[0][0].sx, 2 * (120 / 4 + 10));
  }
}

TEST_F(EffectQuads, ATextureSlotOutsideTheTableDrawsNothing) {
  for (int textureSlot : {-1, 1000}) {
    draw(4, 'x', textureSlot, 4);
    EXPECT_TRUE(quads().empty());
  }
}

// The order of the cases matters: 'x' sets no colour of its own and is expected to show the one
// left by '/' just before it. Moved behind '-', it would have to expect 0x80808080.
TEST_F(EffectQuads, OtherTypesKeepThePreviousColours) {
  struct Case {
    int type;
    uint32_t colour;
  } cases[] = {{'/', 0x80FF8080}, {'x', 0x80FF8080}, {'-', 0x80808080}, {131, 0x802020FF}, {'.', 0x80808008}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    draw(3, c.type, 5, 4);
    const auto q = quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0][2].color, c.colour);
    // Four cells are passed here too, yet the right edge stays at 1: this side uses the whole
    // texture.
    EXPECT_FLOAT_EQ(q[0][3].tu, 1);
    EXPECT_EQ(device.last_render_state(plat::d3d::D3DRENDERSTATE_DESTBLEND), plat::d3d::D3DBLEND_ONE);
  }
}

}  // namespace
}  // namespace mainpasstest
