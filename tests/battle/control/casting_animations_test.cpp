/*
 * Runs the casting animations (cloud, aura, star, sigil and wisps) and checks when each of them
 * lets the caster's spell happen. A creator takes the troop, a cell and a value and fills effect
 * slots, which the passes then advance until they free themselves. The fixture records in `spells`
 * the troop of each cast, so comparing it with a list holding a single 3 proves both that the
 * spell came and that it came once. Slots and the caster are shared state and are set up anew for
 * each case.
 */
#include "battle/control/casting_animations.h"

#include <gtest/gtest.h>

#include "battle/control/particle_effects.h"
#include "battle/troops/map_objects.h"
#include "particle_fixture.h"

namespace {

class CastingTest : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    // Troop 3 with figure 30 on (10, 10); the tests reach into troops[3] and figures[30] by these
    // numbers.
    caster(3, 30, 10, 10);
  }
};

using Creator = int (*)(int, int, int, int);

// Pairs a creator with the slot kind it produces and the fourth argument it is given, so the same
// table serves creation by function, creation by kind and counting the slots left over.
struct Animation {
  const char* name;
  Creator create;
  int kind;
  int value;
};
constexpr Animation kAnimations[] = {
    {"cloud", create_cast_cloud, 20, 750},
    {"aura", create_cast_aura, 23, 100},
    {"star", create_cast_star, 24, 325},
    {"sigil", create_cast_sigil, 32, 0},
};

TEST_F(CastingTest, WithEverySlotTakenTheSpellHappensAtOnce) {
  for (const Animation& a : kAnimations) {
    SCOPED_TRACE(a.name);
    spells.clear();
    caster(3, 30, 10, 10);
    fill_slots();
    // A lack of slots must cost only the picture: the creator returns -1 but still casts,
    // otherwise the spell would be lost.
    EXPECT_EQ(a.create(3, 12, 10, a.value), -1);
    EXPECT_EQ(spells, std::vector<int>{3});
    reset_effect_slots();
  }
}

TEST_F(CastingTest, EachAnimationHoldsTheCasterAndThenCastsOnce) {
  for (const Animation& a : kAnimations) {
    SCOPED_TRACE(a.name);
    spells.clear();
    caster(3, 30, 10, 10);
    const int args[] = {3, 12, 10, a.value};
    ASSERT_GE(create_effect_by_kind(a.kind, args, 4), 0);
    // One short pass shows that the cast is really delayed, with the caster still held in its
    // casting state.
    tick_effect_slots(6, 0);
    EXPECT_TRUE(spells.empty());
    EXPECT_TRUE(casting(3));
    run_passes(1500, 6);
    EXPECT_EQ(spells, std::vector<int>{3});
    EXPECT_EQ(slots_of(a.kind), 0) << "every slot of the animation ended";
    // The picture may stand on the caster's cell or on the target's, so both are summed; zero
    // means neither keeps an object.
    EXPECT_EQ(objects_of(kEffectObjectType, 10, 10) + objects_of(kEffectObjectType, 12, 10), 0);
    reset_effect_slots();
  }
}

TEST_F(CastingTest, AnimationsEndAndCastAtOneTickAPassToo) {
  for (const Animation& a : kAnimations) {
    SCOPED_TRACE(a.name);
    spells.clear();
    caster(3, 30, 10, 10);
    // Varied draws: particles that die on passes of either parity.
    effects.rolls.clear();
    // 7919 is odd and 32768 is a power of two, so the 20000 draws are all different: 0, 7919,
    // 15838, 23757, 31676, 6827 and so on.
    for (int i = 0; i < 20000; ++i) effects.rolls.push_back(i * 7919 % 32768);
    ASSERT_GE(a.create(3, 12, 10, a.value), 0);
    run_passes(6000, 1);
    EXPECT_EQ(spells, std::vector<int>{3});
    EXPECT_EQ(slots_of(a.kind), 0);
    reset_effect_slots();
  }
}

TEST_F(CastingTest, ACloudWhoseCasterStoppedOrDiedEndsWithoutTheSpell) {
  struct Case {
    const char* what;
    void (*change)();
  } cases[] = {
      {"stopped casting", [] { figures[30]->figureMarks = 0; }},
      {"died", [] { troops[3]->figureCount = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spells.clear();
    caster(3, 30, 10, 10);
    const int slot = create_cast_cloud(3, 12, 10, 750);
    ASSERT_GE(slot, 0);
    run_passes(20, 6);
    // More than 200 particles must remain when the caster is changed, because at 200 the cloud
    // would already have cast.
    EXPECT_GT(effectSlots[slot].launchHeight, 200);
    c.change();
    EXPECT_LT(run_until_free(slot, 6), 5000);
    EXPECT_TRUE(spells.empty());
  }
}

TEST_F(CastingTest, ACloudCastsWhenTwoHundredParticlesAreLeft) {
  const int slot = create_cast_cloud(3, 12, 10, 750);
  int before = 0, passes = 0;
  while (spells.empty() && passes < 2000) {
    // Keeps the count from before the pass, so that after the loop the two values enclose the very
    // pass that cast. One pass may remove several particles, which is why the test asks for at
    // most 200 and not exactly 200.
    before = effectSlots[slot].launchHeight;
    tick_effect_slots(6, passes++);
  }
  ASSERT_EQ(spells.size(), 1u);
  EXPECT_GT(before, 200);
  EXPECT_LE(effectSlots[slot].launchHeight, 200);
}

TEST_F(CastingTest, ACloudWithoutParticleMemoryIsNotMadeAndDoesNotCast) {
  // Unlike a lack of slots, a cloud with no particles returns -1 without casting, and it leaves no
  // slot half built.
  EXPECT_EQ(create_cast_cloud(3, 12, 10, 0), -1);
  EXPECT_TRUE(spells.empty());
  EXPECT_EQ(slots_of(kEffectBuilding) + slots_of(20), 0);
}

TEST_F(CastingTest, TheStarsArcsStartAtNinetyAndTwoSeventyAndRunHalfACircle) {
  const int last = create_cast_star(3, 0, 0, 325);
  // The creator returns its last slot. Two arcs and five lines take slots 0 to 6, which the loop
  // below tells apart by arcB.
  ASSERT_GE(last, 6);
  int arcs = 0, lines = 0;
  for (int slot = 0; slot <= last; ++slot) {
    const EffectSlot& s = effectSlots[slot];
    if (s.arcB == 200) {
      // Here step holds the angle where the arc starts and length the one where it ends: 90 to 270
      // and 270 to 450.
      EXPECT_EQ(s.length - s.step, 180);
      EXPECT_EQ(s.step, arcs == 0 ? 90 : 270);
      ++arcs;
    } else {
      EXPECT_EQ(s.arcB, -1);
      ++lines;
    }
  }
  EXPECT_EQ(arcs, 2);
  EXPECT_EQ(lines, 5);
  const EffectSlot& first = effectSlots[0];
  EXPECT_EQ(first.x, 199) << "sin 90 x 200, truncated";
  EXPECT_EQ(first.y, 0);
}

TEST_F(CastingTest, TheSigilTurnsOpaqueAfterEightyTicksAndCastsAfterItsCountdown) {
  const int slot = create_cast_sigil(3, 12, 10, 0);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(objects_of(kEffectObjectType, 12, 10), 1);
  run_passes(79, 1);
  EXPECT_LT(effectSlots[slot].arcB, 255);
  // The countdown stays at 800 until the sigil is opaque.
  EXPECT_EQ(effectSlots[slot].startHeight, 800);
  run_passes(1, 1);
  EXPECT_GE(effectSlots[slot].arcB, 255);
  EXPECT_EQ(effectSlots[slot].startHeight, 796) << "the countdown starts on the same pass";
  // The spell is due on pass 254 in all: 79 + 1 up to full opacity, then 173 quiet passes and the
  // one that casts.
  run_passes(173, 1);
  EXPECT_TRUE(spells.empty());
  run_passes(1, 1);
  EXPECT_EQ(spells, std::vector<int>{3});
  EXPECT_EQ(effect_slot_kind(slot), kEffectFree);
  EXPECT_EQ(objects_of(kEffectObjectType, 12, 10), 0);
}

TEST_F(CastingTest, ASigilOffTheMapCastsAtOnce) {
  // Column 40 lies outside the map, so no picture can be placed and the spell is cast straight
  // away, as when slots run out.
  EXPECT_EQ(create_cast_sigil(3, 40, 10, 0), -1);
  EXPECT_EQ(spells, std::vector<int>{3});
}

TEST_F(CastingTest, TheAuraShowsTheCastersPicturesAndEndsWithItsParticles) {
  struct Case {
    int kind;
    int set, frames;
  } cases[] = {{45, 50, 8}, {47, 51, 8}, {46, 54, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    spells.clear();
    caster(3, 30, 10, 10, c.kind);
    const int slot = create_cast_aura(3, 10, 10, 100);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(effectSlots[slot].arcA, c.set);
    EXPECT_EQ(effectSlots[slot].arcB, c.frames);
    EXPECT_EQ(objects_of(kEffectObjectType, 10, 10), 1);
    run_passes(40, 3);  // particles live 70..120 ticks' worth: one a pass at 3 ticks
    EXPECT_TRUE(spells.empty());
    run_until_free(slot, 3);
    EXPECT_EQ(spells, std::vector<int>{3});
    EXPECT_EQ(objects_of(kEffectObjectType, 10, 10), 0);
  }
}

TEST_F(CastingTest, WispsCircleInAndCastOnlyInTheSecondPhase) {
  struct Case {
    uint8_t marks;
    size_t spells;
  } cases[] = {{kCastingStarted | kCastingSecondPhase, 1}, {kCastingStarted, 0}};
  for (const Case& c : cases) {
    spells.clear();
    caster(3, 30, 10, 10);
    // Replaces the marks set by caster(), so the two cases differ in the second-phase mark alone.
    // The wisps end in both, but without that mark they end without a spell.
    figures[30]->figureMarks = c.marks;
    const int slot = create_wisps(3, 0, 0, 4);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(effectSlots[slot].launchHeight, 20);
    EXPECT_LT(run_until_free(slot, 3), 5000);
    EXPECT_EQ(spells.size(), c.spells);
  }
}

}  // namespace
