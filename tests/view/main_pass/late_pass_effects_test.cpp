// Effect objects of the second late pass by the kind of their slot: models, particles, the glare
// quad, pictures or sparks, the smoke column's tops and the rising pictures.
#include <vector>

#include "battle/control/particle_pool.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/troop_tables.h"
#include "late_pass_fixture.h"
#include "platform/sys/addrwin.h"
#include "render/blit/sprite_draw_table.h"
#include "view/frame_passes.h"

using namespace mainpasstest;

namespace {

constexpr int kSlot = 12, kTroop = 3, kLeader = 10;
constexpr int kScrollX = 100, kScrollY = 50;

// slot() fills one effect slot, run() holds back one draw entry that refers to it and runs the
// late passes, and the tests then read the calls from `rec` and `late`. The particle pool is
// emptied before and after each test.
class LateEffectsTest : public LatePassTest {
 protected:
  void SetUp() override {
    LatePassTest::SetUp();
    clear_particle_pool();
    frameScrollX = kScrollX, frameScrollY = kScrollY;
  }
  void TearDown() override {
    clear_particle_pool();
    LatePassTest::TearDown();
  }
  // The slot of `kind` at the screen position (x, y) with values 1..12 as given (0 past them).
  EffectSlot& slot(int kind, int x, int y, std::vector<int> values, int count = 0, int data = 0) {
    EffectSlot& s = effectSlots[kSlot];
    // The reset keeps values of the previous case from leaking into this one.
    s = EffectSlot{};
    // Slots hold map positions, so the scroll is added here: screen x 500 is stored as 600.
    s.x = static_cast<int16_t>(x + kScrollX);
    s.y = static_cast<int16_t>(y + kScrollY);
    // Value n of a test goes to the n-th field listed here, whatever the field's name suggests:
    // value 1 is startHeight, value 10 owner and value 12 arcB.
    les16* words[12] = {&s.startHeight, &s.step,        &s.length,    &s.signY, &s.signX, &s.distX,
                        &s.distY,       &s.accumulator, &s.direction, &s.owner, &s.arcA,  &s.arcB};
    // Pads short lists with zeros and cuts longer ones, so the loop below can always read twelve
    // values.
    values.resize(12, 0);
    for (int i = 0; i < 12; ++i) *words[i] = static_cast<int16_t>(values[static_cast<size_t>(i)]);
    s.launchHeight = static_cast<int16_t>(count);
    // Depending on the kind, a test passes a picture number or the 32-bit address of a particle
    // block.
    s.picture = static_cast<uint32_t>(data);
    set_effect_slot_kind(kSlot, kind);
    return s;
  }
  // The effect object's entry held back at (300, 400); the passes run.
  void run() {
    drawList.count = 0;
    lateList.count = 0;
    // The entry lies at (300, 400), away from the slot positions the tests use, so the results
    // show which of the two a kind draws at.
    const int e = entry(12, kSlot, 0, 4, 4, 300, 400);
    lateList.entry[lateList.count++] = static_cast<int16_t>(e);
    rec.calls.clear();
    // Only the calls are cleared. Replacing the whole recorder would turn sparkDevice back to true
    // and lose the "no device" case; likewise the textures a test has set in `rec` must stay.
    late.calls.clear();
    draw_late_passes();
  }
};

// The expected members fit 10123 + w / 10 for the first picture and, for kind 39 only, 10137 + w /
// 5 for the second. At w = 60 that gives 10129 and 10149; at 120 the first would be 10135, which
// is not in the archive, so only 10161 shows. The screen test uses the position before the lift: y
// = -10 still draws although the picture lands at -35, and y = 768 does not although it would land
// at 743.
TEST_F(LateEffectsTest, RisingPicturesFollowTheirCounter) {
  open_sfx({10123, 10126, 10129, 10132, 10147, 10149, 10161});
  struct Case {
    int kind, x, y, w;
    std::vector<int> members;
  };
  // At 99 the second picture would be 10156, which the archive lacks: nothing is drawn for it.
  const Case cases[] = {
      {39, 500, 400, 60, {10129, 10149}},
      {39, 500, 400, 120, {10161}},
      {39, 500, 400, 30, {10126}},
      {39, 500, 400, 99, {10132}},
      {40, 500, 400, 60, {10129}},
      {40, 500, 400, 120, {}},
      {39, -10, 400, 60, {}},
      {39, 500, -11, 60, {}},
      {39, 1023, -10, 30, {10126}},
      {39, 1024, 400, 30, {}},
      {39, 500, 768, 30, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " at " << c.x << "," << c.y << " w " << c.w);
    slot(c.kind, c.x, c.y, {25, c.w});
    run();
    const std::vector<DrawCall> sprites = rec.of("sprite");
    std::vector<int> members;
    for (const DrawCall& s : sprites) {
      int found = -1;
      // Members missing from the archive are skipped, so a null image cannot match one of them; a
      // sprite that matches none stays -1 and fails the comparison below.
      for (int m = 10123; m <= 10170; ++m)
        if (sfx(m) != nullptr && s.image == sfx(m)) found = m;
      members.push_back(found);
      EXPECT_EQ(s.x, c.x);
      // Value 1, here 25, lifts the picture.
      EXPECT_EQ(s.y, c.y - 25);
      EXPECT_EQ(s.row, SDT_ROW_DEFAULT);
    }
    EXPECT_EQ(members, c.members);
  }
}

// Counter 50 selects the one member in the archive. Where the picture is missing, the troop's two
// figures give 2 * 8 = 16 sparks instead, provided that the troop exists and the device answers.
TEST_F(LateEffectsTest, BurstShowsItsPictureOrEightSparksAFigure) {
  open_sfx({10005});
  units->add_troop(kTroop, kLeader, {{4, 4}, {5, 4}});
  struct Case {
    const char* what;
    int w, troop;
    bool device;
    bool picture;
    int sparks;
  };
  const Case cases[] = {
      {"picture present", 50, kTroop, true, true, 0},
      {"picture missing", 60, kTroop, true, false, 16},
      {"counter past the pictures", 100, kTroop, true, false, 16},
      {"no such troop", 100, 99, true, false, 0},
      {"no device", 100, kTroop, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    slot(30, 500, 400, {30, c.w, 0, 0, 0, 0, 0, 0, 0, 0, 0, c.troop});
    // Set before run(), which leaves this flag alone.
    late.sparkDevice = c.device;
    run();
    const std::vector<DrawCall> sprites = rec.of("sprite");
    ASSERT_EQ(sprites.size(), c.picture ? 1u : 0u);
    if (c.picture) {
      EXPECT_EQ(sprites[0].image, sfx(10005));
      EXPECT_EQ(sprites[0].y, 370);
    }
    const std::vector<LateCall> sparks = late.of("spark");
    ASSERT_EQ(sparks.size(), static_cast<size_t>(c.sparks));
    for (size_t k = 0; k < sparks.size(); ++k) {
      const LateCall& s = sparks[k];
      // Corners 0 and 3 are opposite, so half the top edge is the spark's half size and gives its
      // centre. Size and centre are checked against ranges, not exact values.
      const float size = (s.corners[1][0] - s.corners[0][0]) / 2;
      const float cx = s.corners[0][0] + size, cy = s.corners[0][1] + size;
      EXPECT_GE(size, 2.0f);
      EXPECT_LE(size, 6.0f);
      EXPECT_EQ(s.corners[3][0], cx + size);
      EXPECT_EQ(s.corners[3][1], cy + size);
      EXPECT_EQ(s.cornerZ, -25.0f);
      // Cells (4, 4) and (5, 4) moved by (7, 6): columns 11 and 12 on the even row 10.
      const float baseX = static_cast<float>((k < 8 ? 11 : 12) * 42 - kScrollX);
      // The first eight sparks belong to the first figure: 11 * 42 - 100 = 362, so their centres
      // lie in 332..392. The second figure's base is 404, and both share the row at 10 * 34 - 50 =
      // 290.
      EXPECT_GE(cx, baseX - 30);
      EXPECT_LE(cx, baseX + 30);
      EXPECT_GE(cy, 10 * 34 - kScrollY - 30);
      EXPECT_LE(cy, 10 * 34 - kScrollY + 30);
    }
  }
}

// The expected side fits 4096 / (alpha / 16 + 1) in whole numbers: 4096 at alpha 0, 2048 at 16,
// and 256 at both 254 and 255. Three eighths of the side lie left of x and five eighths right of
// it, while the quad is centred on its lifted height.
TEST_F(LateEffectsTest, GlareQuadShrinksWithItsAlpha) {
  units->add_troop(kTroop, kLeader, {{4, 4}});
  figures[kLeader]->altitude = 20;
  rec.slotTextures = {45};
  // Value 1 = 200 lifts the slot by (800 - 200) / 2 = 300 before the screen test; the altitude
  // lifts the quad by 20 more.
  constexpr int x = 500, y = 650, top = 650 - 300 - 20;
  struct Case {
    const char* what;
    int alpha, troop, texture;
    bool drawn;
    int left, upper, right, lower;
  };
  const Case cases[] = {
      {"transparent", 0, kTroop, 5, true, x - 1536, top - 2048, x + 2560, top + 2048},
      {"a sixteenth", 16, kTroop, 5, true, x - 768, top - 1024, x + 1280, top + 1024},
      {"nearly opaque", 254, kTroop, 5, true, x - 96, top - 128, x + 160, top + 128},
      {"opaque", 255, kTroop, 5, true, x - 96, top - 128, x + 160, top + 128},
      {"negative alpha", -1, kTroop, 5, false, 0, 0, 0, 0},
      {"no such troop", 0, 99, 5, false, 0, 0, 0, 0},
      {"texture slot past the table", 0, kTroop, 960, false, 0, 0, 0, 0},
      {"texture slot before it", 0, kTroop, -41, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The texture slot is value 2 plus the 40 passed as data: 5 gives 45, the slot set up above,
    // while 960 gives 1000 and -41 gives -1, the first ones outside the table on either side.
    slot(32, x, y, {200, c.texture, 0, 0, 0, 0, 0, 0, 0, c.troop, 0, c.alpha}, 0, 40);
    run();
    const std::vector<DrawCall> quads = rec.of("quad");
    ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u);
    // An undrawn case has no quad to index.
    if (!c.drawn) continue;
    EXPECT_EQ(quads[0].x, c.left);
    EXPECT_EQ(quads[0].y, c.upper);
    EXPECT_EQ(quads[0].x1, c.right);
    EXPECT_EQ(quads[0].y1, c.lower);
    // White, with the alpha in the top byte; the cast comes before the shift so that 254 << 24
    // stays unsigned.
    EXPECT_EQ(quads[0].param, static_cast<uint32_t>(c.alpha) << 24 | 0xFFFFFFu);
    EXPECT_EQ(quads[0].image, slot_texture_of(45));
    EXPECT_EQ(quads[0].blend, 1);
    EXPECT_EQ(quads[0].shear, 0);
  }
  // Off screen once lifted: y - 300 below -10.
  slot(32, x, 289, {200, 5, 0, 0, 0, 0, 0, 0, 0, kTroop, 0, 0}, 0, 40);
  run();
  EXPECT_TRUE(rec.of("quad").empty());
}

// Two quads are expected once value 1 reaches 150 and the count is positive. Both are 180 wide
// around the entry's x of 300. The half-transparent, sheared one moves up and left by half the
// value, the opaque one straight up by all of it: at 150 they are (135, 175)-(315, 325) and (210,
// -50)-(390, 250).
TEST_F(LateEffectsTest, SmokeTopsFromValue150AtTheEntry) {
  rec.cacheTextures[501] = {64, 64};
  frameStep = 4;
  struct Case {
    int v, count;
    bool drawn;
  };
  const Case cases[] = {{150, 3, true}, {149, 3, false}, {300, 0, false}, {300, -2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v * 10 + c.count);
    slot(34, -500, -500, {c.v, 0, 1}, c.count, 500);  // off screen: kind 34 has no screen test
    run();
    const std::vector<DrawCall> quads = rec.of("quad");
    ASSERT_EQ(quads.size(), c.drawn ? 2u : 0u);
    if (!c.drawn) continue;
    const int h = c.v / 2;
    EXPECT_EQ(std::vector<int>({quads[0].x, quads[0].y, quads[0].x1, quads[0].y1}),
              std::vector<int>({210 - h, 250 - h, 390 - h, 400 - h}));
    EXPECT_EQ(quads[0].param, 0x80000000u);
    EXPECT_EQ(quads[0].shear, 90);
    EXPECT_EQ(std::vector<int>({quads[1].x, quads[1].y, quads[1].x1, quads[1].y1}),
              std::vector<int>({210, 100 - c.v, 390, 400 - c.v}));
    EXPECT_EQ(quads[1].param, 0xFFFFFFFFu);
    EXPECT_EQ(quads[1].shear, 0);
    EXPECT_EQ(quads[0].image, cache_texture_of(501));
  }
}

TEST_F(LateEffectsTest, SunkModelAndParticles) {
  slot(26, 500, 400, {140});
  run();
  std::vector<LateCall> models = late.of("model");
  ASSERT_EQ(models.size(), 1u);
  EXPECT_EQ(models[0].x, 500);
  EXPECT_EQ(models[0].y, 400);
  EXPECT_FLOAT_EQ(models[0].z, -2.0f);
  EXPECT_FLOAT_EQ(models[0].scale, 4.0f);
  EXPECT_EQ(models[0].model, 0);
  // 1024 is the first column right of the screen, so the model is left out.
  slot(26, 1024, 400, {140});
  run();
  EXPECT_TRUE(late.of("model").empty());

  // The block comes from the particle pool, which TearDown clears, so the test does not free it.
  auto* p = static_cast<Particle*>(alloc_particles(nullptr, 0, 4 * kParticleBytes));
  // A position this far off the screen shows that kind 37 has no screen test. The call receives
  // the scroll, not the slot's position.
  slot(37, -900, -900, {}, 3, static_cast<int>(plat::to_addr32(p)));
  run();
  const std::vector<LateCall> particles = late.of("particles");
  ASSERT_EQ(particles.size(), 1u);
  EXPECT_EQ(particles[0].data, p);
  EXPECT_EQ(particles[0].count, 3);
  EXPECT_EQ(particles[0].x, kScrollX);
  EXPECT_EQ(particles[0].y, kScrollY);
}

}  // namespace
