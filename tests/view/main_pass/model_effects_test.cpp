/*
 * Checks on the draw recorder which models and glow quads a troop's effect references produce, and
 * the fight that a possessed figure starts. The effect() helper fills a table entry and a troop
 * reference pointing to it; draw_model_effects() reads both, and its calls land in rec, where a
 * test picks them out by kind. The last test enters through draw_list_model_effects(), which finds
 * the figures in one of the draw lists. Calls pile up in rec within a test, so loops over cases
 * empty it before drawing.
 */
#include "view/model_effects.h"

#include "battle/troops/troop_effects.h"
#include "core/game_clock.h"
#include "gfx3d/matrix_math.h"
#include "gfx3d/mesh.h"
#include "main_pass_fixture.h"
#include "view/battle_frame.h"

namespace model_effects_test {

using namespace mainpasstest;

namespace {

constexpr int kTroop = 3, kFigure = 10;

class ModelEffectsTest : public MainPassTest {
 protected:
  void SetUp() override {
    MainPassTest::SetUp();
    Troop& t = units->add_troop(kTroop, kFigure, {{2, 3}, {3, 3}});
    // The expected scales rest on this size, such as 60 / 30 = 2 for effect 19 and 60 / 21 for
    // effect 147.
    t.spriteSize = 60;
  }
  Troop& troop() { return *troops[kTroop]; }
  Figure& figure() { return *figures[kFigure]; }
  // Reference `ref` of the troop names troopEffects entry `entry` of effect id `id` with `value`.
  void effect(int ref, int id, int entry, int value) {
    troopEffects[entry].effectId = static_cast<uint8_t>(id);
    troopEffects[entry].effectValue = static_cast<int16_t>(value);
    // The id goes in the top byte and the entry's index below it: id 19 with entry 5 gives
    // 0x13000005.
    troop().effectRefs[ref] = static_cast<uint32_t>(id) << 24 | static_cast<uint32_t>(entry);
  }
  void expect_same(const plat::d3d::D3DMATRIX& a, const plat::d3d::D3DMATRIX& b) {
    const float* pa = &a._11;
    const float* pb = &b._11;
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(pa[i], pb[i]) << "element " << i;
  }
};

// The alpha is value / 15 rounded down, so 748 gives 49, but 749 already gives 64. Reference 1
// stays empty between the two, which must not end the walk.
TEST_F(ModelEffectsTest, EachReferenceDrawsItsModelWithItsOwnRecordsAlpha) {
  effect(0, 19, 5, 748);
  effect(2, 19, 6, 749);
  draw_model_effects(300, 200, kTroop, kFigure);
  const std::vector<DrawCall> models = rec.of("model");
  ASSERT_EQ(models.size(), 2u);
  EXPECT_EQ(models[0].modelColour, 49u << 24 | 0xFFFFFF);
  EXPECT_EQ(models[1].modelColour, 64u << 24 | 0xFFFFFF);
  for (const DrawCall& c : models) {
    EXPECT_EQ(c.model, 1);
    EXPECT_EQ(c.x, 300);
    EXPECT_EQ(c.y, 200);
    EXPECT_FLOAT_EQ(c.z, 1.0f);
    EXPECT_FLOAT_EQ(c.scale, 2.0f);  // figure size 60 / 30
  }
}

TEST_F(ModelEffectsTest, ModelColourAndVariantByEffectIdAndValue) {
  struct Case {
    int id, value, model, variant;
    uint32_t colour;
    float scale;
  };
  // Effect 84 doubles the alpha of effect 19: 150 / 15 is 10, and 10 << 25 puts 20 in the alpha
  // byte. Effect 37 divides by 4 instead, so 998 gives 249, while 1000 is fully opaque.
  const Case cases[] = {
      {19, 150, 1, 0, 10u << 24 | 0xFFFFFF, 2.0f},  {84, 150, 1, 1, 10u << 25 | 0xFFFFFF, 2.0f},
      {101, 900, 1, 2, 64u << 24 | 0xFFFFFF, 2.0f}, {131, 5, 1, 3, 0x80FFFFFF, 2.0f},
      {37, 1000, 3, 0, 0xFFFFFFFF, 1.0f},           {37, 100, 3, 0, 25u << 24 | 0xFFFFFF, 1.0f},
      {37, 998, 3, 0, 249u << 24 | 0xFFFFFF, 1.0f}, {147, 0, 7, 1, 0x70FFFFFF, 60.0f / 21.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " value " << c.value);
    rec.calls.clear();
    effect(0, c.id, 1, c.value);
    draw_model_effects(300, 200, kTroop, kFigure);
    const std::vector<DrawCall> models = rec.of("model");
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0].model, c.model);
    EXPECT_EQ(models[0].variant, c.variant);
    EXPECT_EQ(models[0].modelColour, c.colour);
    EXPECT_FLOAT_EQ(models[0].scale, c.scale);
  }
}

TEST_F(ModelEffectsTest, ShieldIsDrawnWithoutItsShadowFlagWhichIsThenRestored) {
  // Model 3 is the one effect 37 draws. The flags belong to the model and not to the call, so a
  // shadow flag left off would carry over to its later draws.
  rec.modelFlags[3] = F_Schadow | F_Light;
  effect(4, 37, 2, 400);
  draw_model_effects(300, 200, kTroop, kFigure);
  ASSERT_EQ(rec.of("model").size(), 1u);
  EXPECT_EQ(rec.of("model")[0].modelFlags, static_cast<uint32_t>(F_Light));
  EXPECT_EQ(rec.modelFlags[3], static_cast<uint32_t>(F_Schadow | F_Light));
}

TEST_F(ModelEffectsTest, AuraTurnsSlowerWhileTheTroopFights) {
  gameClock.SetCounters(0, 0, 0, 90);
  troop().magic = 4;
  effect(1, 68, 7, 0);
  for (uint8_t state : {uint8_t{B_NIX}, uint8_t{B_KAMPF}}) {
    SCOPED_TRACE(static_cast<int>(state));
    rec.calls.clear();
    troop().state = state;
    draw_model_effects(300, 200, kTroop, kFigure);
    const std::vector<DrawCall> models = rec.of("model");
    ASSERT_EQ(models.size(), 1u);
    // The clock's 90 plus the figure's number makes 100, so the figures of a troop turn out of
    // step. Idle, that gives 3.5 about x and 3.0 about z; fighting, 1.5 and 1.0.
    const float turn = 90.0f + kFigure;
    const float ax = turn * (state == B_KAMPF ? 0.015f : 0.035f), az = turn * (state == B_KAMPF ? 0.01f : 0.03f);
    // Matrix products do not commute, so the z turn has to stay on the left.
    expect_same(models[0].world, multiply_matrices(rotation_z_matrix(az), rotation_x_matrix(ax)));
    EXPECT_EQ(models[0].model, 21);
    EXPECT_EQ(models[0].y, 175);
    EXPECT_FLOAT_EQ(models[0].z, 1.5f);
    EXPECT_FLOAT_EQ(models[0].scale, 6.0f);
  }
}

TEST_F(ModelEffectsTest, PossessedFigureOfAnIdleTroopShowsTheFightingModelAndStartsFighting) {
  figure().figureMarks = kFigurePossessed;
  figure().actionTimer = 2;
  draw_model_effects(300, 200, kTroop, kFigure);
  ASSERT_EQ(rec.of("model").size(), 1u);
  EXPECT_EQ(rec.of("model")[0].model, 7);
  EXPECT_EQ(rec.of("model")[0].variant, 2);
  // The action timer of 2 raises the alpha: 2 << 23 is 0x01000000, which makes it 0x31.
  EXPECT_EQ(rec.of("model")[0].modelColour, 2u << 23 | 0x30FFFFFF);
  EXPECT_EQ(rec.stateChanges, (std::vector<std::vector<int>>{{kTroop, B_KAMPF, kTroop}}));

  // Already fighting: the model, no state change.
  rec = DrawRecorder{};
  troop().state = B_KAMPF;
  draw_model_effects(300, 200, kTroop, kFigure);
  EXPECT_EQ(rec.of("model").size(), 1u);
  EXPECT_TRUE(rec.stateChanges.empty());
}

TEST_F(ModelEffectsTest, GlowQuadsTakeTheirTextureByTheTenthsAndBlendByAlpha) {
  gameClock.SetCounters(0, 0, 5, 0);
  rec.cacheTextures[-428] = {64, 64};
  rec.slotTextures.insert(85);
  effect(0, 116, 1, 0);
  effect(1, 148, 2, 0);
  draw_model_effects(300, 200, kTroop, kFigure);
  const std::vector<DrawCall> glows = rec.of("glow");
  ASSERT_EQ(glows.size(), 2u);
  EXPECT_EQ(glows[0].image, cache_texture_of(-428));
  EXPECT_FLOAT_EQ(glows[0].glow.scale, 20.0f);  // 64 * 40 >> 7
  EXPECT_FLOAT_EQ(glows[0].glow.angleZ, 3 * 0.48f);
  EXPECT_EQ(glows[0].param, 0xFFFFu);
  EXPECT_EQ(glows[1].image, slot_texture_of(85));
  EXPECT_FLOAT_EQ(glows[1].glow.scale, 127.0f);
  EXPECT_FLOAT_EQ(glows[1].glow.angleZ, 0.0f);
  // A quarter of 31 is 7 and of 63 is 15, and 7 << 11 | 15 << 5 | 7 is 0x39E7.
  EXPECT_EQ(glows[1].param, 0x39E7u);  // white at a quarter in 5-6-5
  for (const DrawCall& g : glows) {
    ASSERT_EQ(g.glow.pairCount, 3);
    EXPECT_EQ(g.glow.pairs[1].value, static_cast<uint32_t>(plat::d3d::D3DBLEND_SRCALPHA));
    EXPECT_EQ(g.glow.pairs[2].value, static_cast<uint32_t>(plat::d3d::D3DBLEND_INVSRCALPHA));
  }
  // The shared quad state must end without a turn, or the first glow's angle would carry over to
  // later quads.
  EXPECT_FLOAT_EQ(spriteQuadState.angleZ, 0.0f);
}

TEST_F(ModelEffectsTest, UnknownIdsEntriesOutsideTheTableAndMissingTexturesDrawNothing) {
  effect(0, 20, 1, 500);
  // Written by hand, because effect() would itself store into troopEffects[300], outside the
  // table.
  troop().effectRefs[1] = 19u << 24 | 300u;
  effect(2, 116, 3, 0);  // no explosion frame loaded
  draw_model_effects(300, 200, kTroop, kFigure);
  draw_model_effects(300, 200, kTroop, 4000);  // no such figure
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(ModelEffectsTest, ListEntryDrawsTheEffectsOfEveryFigureOfTheChosenList) {
  effect(0, 131, 1, 0);
  entry(DL_FIGURE, kFigure, 0, 2, 3, 100, 50);
  entry(0, 1, 0, 4, 4, 110, 60);
  entry(DL_FIGURE, kFigure + 1, 0, 3, 3, 120, 70);
  lateList.count = 3;
  lateList.entry[0] = 2, lateList.entry[1] = 1, lateList.entry[2] = 40;  // 40 lies past the list
  topList.count = 0;
  struct Case {
    int list;
    std::vector<int> xs;
  };
  // List 0 is drawList itself, 1 is lateList and 2 is topList. lateList holds indexes into
  // drawList: index 2 is figure 11 at x 120, and index 1 is an object, which is passed over.
  for (const Case& c : {Case{0, {100, 120}}, Case{1, {120}}, Case{2, {}}}) {
    SCOPED_TRACE(c.list);
    rec = DrawRecorder{};
    draw_list_model_effects(c.list);
    std::vector<int> xs;
    for (const DrawCall& m : rec.of("model")) xs.push_back(m.x);
    EXPECT_EQ(xs, c.xs);
    // The camera is set up once for each call, even when the list is empty.
    EXPECT_EQ(rec.cameras, 1);
  }
}

}  // namespace
}  // namespace model_effects_test
