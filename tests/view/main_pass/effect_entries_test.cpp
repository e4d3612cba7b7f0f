// Particles, effect objects by slot kind and vehicles in the main pass.
#include "battle/control/particle_pool.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/troop_tables.h"
#include "main_pass_fixture.h"
#include "render/blit/sprite_draw_table.h"
#include "view/battle_art.h"
#include "view/frame_passes.h"
#include "view/level_inputs.h"

using namespace mainpasstest;

namespace {

// Puts one entry on the main pass's draw list, draws the pass and checks what was recorded in rec,
// lateList and topList. Each test gets an emptied particle pool and an empty effect sprite table,
// so a sprite can come out just where the test has placed one. A test first fills an effect slot,
// directly or through particle_slot, and then calls run, which clears the lists and recorded calls
// and draws at once. The slot must therefore be complete before run, and the results must be read
// before the next run.
class EffectEntriesTest : public MainPassTest {
 protected:
  void SetUp() override {
    MainPassTest::SetUp();
    clear_particle_pool();
    units->add_obj_rows(1, 1);
    sprite = units->obj_row(0).frames[0].get<const RleSprite>();
    for (int i = 0; i < kEffectSprites; ++i) effectSprites[i] = nullptr;
  }
  void TearDown() override {
    clear_particle_pool();
    MainPassTest::TearDown();
  }
  // Slot `slot` of `kind` holding `count` particles (count word `countWord`), the array returned.
  Particle* particle_slot(int slot, int kind, int count, int countWord) {
    // The block is sized by the real particle count, while the number the drawer reads is stored
    // apart in launchHeight, so a test can set the two independently. The block comes from the
    // pool and is given back by clear_particle_pool in TearDown.
    auto* p = static_cast<Particle*>(alloc_particles(nullptr, 0, static_cast<size_t>(count) * kParticleBytes));
    // The slot keeps the block as a 32-bit address in its picture word, and 0 there means no
    // block.
    effectSlots[slot].picture = plat::to_addr32(p);
    effectSlots[slot].launchHeight = static_cast<int16_t>(countWord);
    set_effect_slot_kind(slot, kind);
    return p;
  }
  void run(int16_t kind, int16_t graphic, int16_t object = 0) {
    // The lists and calls are emptied first, so the counts read afterwards belong to this one
    // entry. Registered textures such as rec.slotTextures are not touched here and stay usable
    // over several runs.
    drawList.count = 0;
    lateList.count = topList.count = 0;
    rec.calls.clear();
    // The graphic argument is the effect slot number for the slot-based kinds. The entry stands in
    // cell (6, 6) at screen position (300, 200), the base of the expected positions that are
    // counted from the entry.
    entry(kind, graphic, object, 6, 6, 300, 200);
    draw_main_pass();
  }
  const RleSprite* sprite = nullptr;
};

TEST_F(EffectEntriesTest, ParticlesDrawTheirShadowsFirstThenThemselves) {
  frameScrollX = 10, frameScrollY = 20;
  // Index 40 is the one filled sprite entry, so a particle can draw just when its frame leads
  // there.
  effectSprites[40] = sprite;
  Particle* p = particle_slot(5, 7, 3, 3);
  auto set = [](Particle& q, int x, int height, int y, int first, int count) {
    q.x = static_cast<int16_t>(x), q.y = static_cast<int16_t>(height), q.z = static_cast<int16_t>(y);
    q.frame = static_cast<int16_t>(first), q.age = static_cast<int16_t>(count), q.life = 1;
  };
  set(p[0], 100, 8, 150, 40, 1);
  set(p[1], 120, 4, 160, 40, 0);   // no sprites to cycle through
  set(p[2], 140, 4, 170, 500, 1);  // past the effect sprites
  run(7, 5);
  const std::vector<DrawCall> shadows = rec.of("tinted"), sprites = rec.of("sprite");
  ASSERT_EQ(shadows.size(), 1u);
  ASSERT_EQ(sprites.size(), 1u);
  // The two filtered lists lose their order relative to each other, so the shadow-before-sprite
  // rule is checked on the unfiltered calls.
  EXPECT_EQ(rec.calls[0].what, "tinted");
  EXPECT_EQ(std::vector<int>({shadows[0].x, shadows[0].y}), std::vector<int>({94, 134}));
  EXPECT_EQ(shadows[0].param, 0x50000u);
  // With the scroll at (10, 20) the particle lands at x 100 - 10 = 90 and y 150 + 8 - 20 = 138,
  // the height being added. Its shadow lies 4 to the right and 4 up, at (94, 134), and 4 is half
  // of the height 8.
  EXPECT_EQ(std::vector<int>({sprites[0].x, sprites[0].y}), std::vector<int>({90, 138}));
  EXPECT_EQ(sprites[0].row, SDT_ROW_SHADOWLESS);

  // A slot without a particle block draws nothing whatever its count word says.
  effectSlots[6].launchHeight = 3;
  effectSlots[6].picture = 0;
  set_effect_slot_kind(6, 7);
  run(7, 6);
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(EffectEntriesTest, EffectObjectsByTheKindOfTheirSlot) {
  // v1 goes to startHeight and v3 to length; late and top are the expected numbers of entries put
  // off to those two lists.
  struct Case {
    int kind, v1, v3;
    int late, top;
    const char* call;  // the one call expected, or null
  };
  // Kind 26 changes lists at a startHeight of 200: 199 goes to the late list, 200 to the top list.
  // Kind 12 draws at once instead of being put off, and needs a nonzero length. Kind 99 stands for
  // a kind the pass does not handle and leaves no trace.
  const Case cases[] = {
      {14, 0, 0, 0, 1, nullptr},    {32, 0, 0, 0, 1, nullptr}, {26, 199, 0, 1, 0, nullptr},
      {26, 200, 0, 0, 1, nullptr},  {30, 0, 0, 1, 0, nullptr}, {40, 0, 0, 1, 0, nullptr},
      {12, 0, 1, 0, 0, "ray ring"}, {12, 0, 0, 0, 0, nullptr}, {99, 0, 0, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " v1 " << c.v1 << " v3 " << c.v3);
    effectSlots[7].startHeight = static_cast<int16_t>(c.v1);
    effectSlots[7].length = static_cast<int16_t>(c.v3);
    // The ray ring is expected to carry 15 as its parameter, half of this 30.
    effectSlots[7].signY = 30;
    set_effect_slot_kind(7, c.kind);
    run(12, 7);
    EXPECT_EQ(lateList.count, c.late);
    EXPECT_EQ(topList.count, c.top);
    ASSERT_EQ(rec.calls.size(), c.call != nullptr ? 1u : 0u);
    // Without an expected call the recorder is empty, so calls[0] must not be read.
    if (c.call == nullptr) continue;
    EXPECT_EQ(rec.calls[0].what, c.call);
    EXPECT_EQ(rec.calls[0].param, 15u);
  }
  // A negative slot draws nothing; 300 and beyond is the curtain with the object's offsets.
  run(12, -3);
  EXPECT_TRUE(rec.calls.empty());
  // run clears the recorded calls but not this set, so the texture is still there when the curtain
  // is drawn.
  rec.slotTextures.insert(71);
  const int o = units->add_object(6, 6, 12, 300);
  // The low byte 0x0A is 10 and the high byte 0xF0, read as signed, is -16.
  units->object(o).extra = static_cast<int16_t>(0xF00A);  // dx 10, dy -16
  run(12, 300, static_cast<int16_t>(o));
  ASSERT_EQ(rec.of("scrolling").size(), 1u);
  // The first two corners are the entry's point (300, 200) and the same point moved by the
  // offsets, (310, 184). The other two are the same pair 150 pixels higher, at y 50 and 34.
  EXPECT_EQ(rec.of("scrolling")[0].corners, (std::vector<int32_t>{300, 200, 310, 184, 300, 50, 310, 34}));
  EXPECT_EQ(rec.of("scrolling")[0].param, 0xAAAA0000u);
  EXPECT_EQ(rec.of("scrolling")[0].image, slot_texture_of(71));
}

TEST_F(EffectEntriesTest, OwnerModelBySideAndNothingForAMissingOwner) {
  units->add_troop(3, 10, {{2, 2}});
  struct Case {
    int owner, side, model;  // model -1: none
  };
  // Side 4 gives model 5 and side 1 model 4. The owners -1 and 900 are no troop numbers, and 8 is
  // a slot this test does not fill, since it adds just troop 3.
  for (const Case& c : {Case{3, 4, 5}, Case{3, 1, 4}, Case{-1, 0, -1}, Case{900, 0, -1}, Case{8, 0, -1}}) {
    SCOPED_TRACE(testing::Message() << "owner " << c.owner << " side " << c.side);
    troops[3]->side = static_cast<uint8_t>(c.side);
    effectSlots[8].owner = static_cast<int16_t>(c.owner);
    set_effect_slot_kind(8, 33);
    run(12, 8);
    const std::vector<DrawCall> models = rec.of("model");
    // The count is asserted before models[0] is read, because the list is empty for a missing
    // owner.
    ASSERT_EQ(models.size(), c.model >= 0 ? 1u : 0u);
    if (c.model >= 0) {
      EXPECT_EQ(models[0].model, c.model);
    }
  }
}

TEST_F(EffectEntriesTest, SmokeColumnsAreDeferredWhateverTheyDraw) {
  frameStep = 7;
  // Both texture ids depend on frameStep: 500 + 7 % 4 = 503 and -70 - 7 = -77. Registering them
  // for another step would leave the pass without its textures and the expected quads would be
  // missing.
  for (int id : {500 + 7 % 4, -70 - 7}) rec.cacheTextures[id] = {64, 32};
  struct Case {
    int v1, v3, count;
    std::vector<int> quads;  // left edges
  };
  // In the first case the two left edges are 200 and 210. In the third the quad is centred on the
  // entry: 300 less half of the texture width 64 is 268. A startHeight of 150 draws no quad
  // although the count is still 4.
  const Case cases[] = {
      {20, 0, 4, {300 - 90 - 10, 300 - 90}},
      {20, 0, 0, {}},
      {20, 2, 0, {300 - 32}},
      {150, 0, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "v1 " << c.v1 << " v3 " << c.v3 << " count " << c.count);
    effectSlots[9].startHeight = static_cast<int16_t>(c.v1);
    effectSlots[9].length = static_cast<int16_t>(c.v3);
    effectSlots[9].launchHeight = static_cast<int16_t>(c.count);
    effectSlots[9].picture = 500;
    set_effect_slot_kind(9, 34);
    run(12, 9);
    // The entry is put on the late list even in the cases where no quad is drawn.
    EXPECT_EQ(lateList.count, 1);
    std::vector<int> lefts;
    for (const DrawCall& q : rec.of("quad")) lefts.push_back(q.x);
    // The vectors are compared element by element, so the order of the quads counts as well as
    // their number.
    EXPECT_EQ(lefts, c.quads);
  }
}

TEST_F(EffectEntriesTest, LiftedParticlesOnlyWhileAlive) {
  effectSprites[3] = sprite;
  Particle* p = particle_slot(10, 44, 2, 2);
  p[0].x = 50, p[0].y = 5, p[0].z = 80, p[0].frame = 3, p[0].age = 1, p[0].life = 2;
  p[1] = p[0];
  // The second particle is a copy that differs only in its life. The count word covers both, so
  // the single sprite shows that a life of 0 is skipped.
  p[1].life = 0;
  run(12, 10);
  const std::vector<DrawCall> sprites = rec.of("sprite");
  ASSERT_EQ(sprites.size(), 1u);
  // For this kind the height is taken off the ground position, 80 - 5 = 75, while kind 7 adds it.
  EXPECT_EQ(std::vector<int>({sprites[0].x, sprites[0].y}), std::vector<int>({50, 75}));
  EXPECT_EQ(sprites[0].row, SDT_ROW_DEFAULT);
}

TEST_F(EffectEntriesTest, VehicleShowsItsTroopAndTheTroopItCarries) {
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < 14; ++i) cells.push_back({i, 1});
  Troop& t = units->add_troop(3, 10, cells);
  units->add_troop(4, 40, {{1, 8}, {2, 8}});
  // Troop 3 holds figures 10 to 23 and troop 4 figures 40 and 41. Only the figures listed here get
  // a sprite set, so a troop of 14 shows as four sprites.
  for (int f : {10, 11, 12, 23, 40, 41}) units->add_set(f, 0, {});
  // Figure 11 starts on animation frame 3, and drawing it must leave it on frame 0.
  figures[11]->animKind = 0, figures[11]->animFrame = 3;
  struct Case {
    const char* what;
    int p1, extra, carried;
    uint8_t moveFlags;
    size_t sprites;
  };
  // p1 has to reach 8 before anything shows. With moveFlags 1 the carrier is drawn as one sprite,
  // so carrying troop 4 makes 1 + 2 = 3. Slot 9 holds no troop and adds nothing, and a troop
  // number of 900 in extra leaves nothing to draw at all.
  const Case cases[] = {
      {"not finished", 7, 3, -1, 0, 0},        {"a troop of 14", 8, 3, -1, 0, 4},
      {"moving as a block", 8, 3, -1, 1, 1},   {"carrying another", 8, 3, 4, 1, 3},
      {"carrying a dead slot", 8, 3, 9, 1, 1}, {"no such troop", 8, 900, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.moveFlags = c.moveFlags;
    t.transportRef = c.carried;
    // Each case adds an object of its own. The drawer reaches p1 and the troop number in extra
    // through the object index handed to run.
    const int o = units->add_object(6, 6, 47, 0, static_cast<uint8_t>(c.p1));
    units->object(o).extra = static_cast<int16_t>(c.extra);
    run(47, 0, static_cast<int16_t>(o));
    const std::vector<DrawCall> sprites = rec.of("sprite");
    ASSERT_EQ(sprites.size(), c.sprites);
    if (std::string(c.what) == "a troop of 14") {
      // Figures with sprites: 10 on the base, 11 and 12 on steps 1 and 2, 23 on step 13 mod 12.
      EXPECT_EQ(sprites[1].x - sprites[0].x, hexPixelSteps[1].dx);
      EXPECT_EQ(sprites[1].y - sprites[0].y, hexPixelSteps[1].dy);
      EXPECT_EQ(sprites[3].x - sprites[0].x, hexPixelSteps[1].dx);
      EXPECT_EQ(figures[11]->animFrame, 0);
    }
    if (std::string(c.what) == "carrying another") {
      // sprites[0] is the carrier and sprites[1] the first figure of the carried troop, placed at
      // step 0 and shifted 21 left and 15 down.
      EXPECT_EQ(sprites[1].x - sprites[0].x, hexPixelSteps[0].dx - 21);
      EXPECT_EQ(sprites[1].y - sprites[0].y, hexPixelSteps[0].dy + 15);
    }
  }
}

}  // namespace
