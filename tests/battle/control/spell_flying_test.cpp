/*
 * Follows meteors, seekers, the healing burst and the beam from their creation through
 * tick_effect_slots until their slots are free. The fixture feeds the dice from effects.rolls and
 * records sounds, debris and sent changes, so results are read from that log, from the slots and
 * from the figures' hit points. With fixed dice the tests expect exact pass counts; with varied
 * dice they check ranges and totals. The effect slots are shared state, so the loops that run
 * several cases empty them after each one.
 */
#include "battle/control/spell_flying.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "battle/control/effect_geometry.h"
#include "battle/control/particle_pool.h"
#include "battle/troops/cell_marks.h"
#include "particle_fixture.h"

namespace {

constexpr int kMeteor = 14, kSeeker = 15, kHealBurst = 25, kBeam = 29;

class FlyingSpellTest : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    soldier(3, 30, 10, 10);
  }
  // Varied dice for effects whose draws must differ.
  void vary_dice(int n = 200000) {
    effects.rolls.clear();
    // The fixed seed makes the dice vary within a run but repeat from run to run, so a failure can
    // be reproduced. Rolls lie between 0 and 32767.
    std::minstd_rand gen(7);
    for (int i = 0; i < n; ++i) effects.rolls.push_back(static_cast<int>(gen() % 32768));
  }
  static std::vector<int> live_slots(int kind) {
    std::vector<int> out;
    for (int i = 0; i < kEffectSlots; ++i)
      if (effect_slot_kind(i) == kind) out.push_back(i);
    return out;
  }
  // Passes of `ticks` until no slot of the kind is left, at most `limit`.
  static int run_until_gone(int kind, int ticks, int limit = 5000) {
    // The limit keeps an effect that never ends from hanging the test. The loop stops quietly
    // there, so callers that care about the end check the slot count afterwards.
    int passes = 0;
    while (passes < limit && slots_of(kind) > 0) tick_effect_slots(ticks, passes++);
    return passes;
  }
  int sounds_of(int sound) const {
    return static_cast<int>(std::count_if(effects.sounds.begin(), effects.sounds.end(),
                                          [&](const EffectLog::Sound& s) { return s.sound == sound; }));
  }
};

// ---- Meteors ----

struct MeteorCase {
  const char* name;
  int col, row, spread;
  int made;  // meteors of 4 that start
  // Targets reach half the spread to either side of the cell, clipped to the map. Spread 6 at
  // column 0 means -3 to 3 and leaves 0 to 3; spread 4 at column 29 leaves 27 to 29. From column
  // -20 a spread of 4 ends at -18, so no target is left.
  int colLo, colHi, rowLo, rowHi;
};
constexpr MeteorCase kMeteorCases[] = {
    {"spread 0 falls on the cell itself", 12, 10, 0, 4, 12, 12, 10, 10},
    {"spread 6 by the corner stays on the map", 0, 0, 6, 4, 0, 3, 0, 3},
    {"spread 4 at the far edge stays on the map", 29, 29, 4, 4, 27, 29, 27, 29},
    {"a spread that misses the map makes nothing", -20, 5, 4, 0, 0, 0, 0, 0},
};

TEST_F(FlyingSpellTest, MeteorsLandWithinTheirSpreadOnTheMap) {
  for (const MeteorCase& c : kMeteorCases) {
    SCOPED_TRACE(c.name);
    vary_dice();
    effects.debris.clear();
    // The returned number is the count asked for, even when no meteor starts; the live slots below
    // tell how many were really made.
    EXPECT_EQ(create_meteors(3, 4, 0, c.col, c.row, c.spread), 4);
    const std::vector<int> slots = live_slots(kMeteor);
    ASSERT_EQ(static_cast<int>(slots.size()), c.made);
    std::set<std::pair<int, int>> targets;
    for (int slot : slots) {
      const EffectSlot& s = effectSlots[slot];
      // For a meteor distX and distY hold the target cell, not a distance.
      EXPECT_GE(s.distX, c.colLo);
      EXPECT_LE(s.distX, c.colHi);
      EXPECT_GE(s.distY, c.rowLo);
      EXPECT_LE(s.distY, c.rowHi);
      targets.insert({s.distX, s.distY});
    }
    run_until_gone(kMeteor, 5);
    EXPECT_EQ(slots_of(kMeteor), 0) << "every meteor lands and fades";
    // Each landing throws 8 to 12 debris pieces from its own target cell.
    EXPECT_GE(static_cast<int>(effects.debris.size()), 8 * c.made);
    EXPECT_LE(static_cast<int>(effects.debris.size()), 12 * c.made);
    for (const EffectLog::Debris& d : effects.debris) EXPECT_TRUE(targets.count({d.col, d.row}));
    // No effect object may stay behind on a target cell once the meteors have faded.
    for (const auto& [col, row] : targets) EXPECT_EQ(objects_of(kEffectObjectType, col, row), 0);
    reset_effect_slots();
  }
}

TEST_F(FlyingSpellTest, AMeteorLandsAfterItsFallAndNotBefore) {
  // Fixed dice: speed 120 (8 a round), distance 1200: 150 rounds, 3 a pass at 5 ticks.
  ASSERT_EQ(create_meteors(3, 1, 0, 12, 10, 0), 1);
  // 49 passes make 147 rounds, just short of the 150 the fall takes. Two more bring it to 153, so
  // the landing falls in between.
  run_passes(49, 5);
  EXPECT_TRUE(effects.debris.empty());
  run_passes(2, 5);
  EXPECT_FALSE(effects.debris.empty());
}

// ---- Seekers ----

TEST_F(FlyingSpellTest, EachSeekerFiresItsAnimationExactlyOnceAndEnds) {
  // Passes of one tick could fire the animation repeatedly and passes of six could step over it;
  // both must give one sound for each seeker. Single ticks also need many more passes, hence the
  // higher limit below.
  for (int ticks : {1, 6}) {
    SCOPED_TRACE(ticks);
    vary_dice();
    effects.sounds.clear();
    EXPECT_EQ(create_seekers(3, 20, 14, 5), 5);
    EXPECT_EQ(slots_of(kSeeker), 5);
    run_until_gone(kSeeker, ticks, 20000);
    EXPECT_EQ(slots_of(kSeeker), 0);
    EXPECT_EQ(sounds_of(54002), 5);
    reset_effect_slots();
  }
}

TEST_F(FlyingSpellTest, SeekersOfACasterWithoutFiguresAreNotMade) {
  // The troop itself still exists, but without a figure there is nothing for a seeker to start
  // from.
  troops[3]->figureCount = 0;
  EXPECT_EQ(create_seekers(3, 20, 14, 5), 0);
  EXPECT_EQ(slots_of(kSeeker), 0);
}

// ---- Healing burst ----

TEST_F(FlyingSpellTest, AHealingBurstNeverRaisesAFigureAboveItsTroopsHitPoints) {
  // Wounded, whole and over-full figures on every cell the burst can reach.
  constexpr int kMax = 50;
  // Hit points 47, 50, 55 and 1 against a maximum of 50. At 47 a heal of more than three points
  // has to be cut short, and at 55 it must not pull the figure down to the maximum.
  const int start[] = {kMax - 3, kMax, kMax + 5, 1};
  int slot = 10, figure = 100;
  std::vector<std::pair<int, int>> standing;  // figure, its start hit points
  for (int row = 4; row <= 16; ++row)
    for (int col = 6; col <= 18; ++col, ++slot, figure += 3) {
      // The pattern mixes the four starting values over all 13 by 13 cells, so each kind stands at
      // many distances from the centre.
      const int hp = start[(row + col) % 4];
      make_troop(slot, 2, {{col, row}}, figure);
      troops[slot]->hitPoints = kMax;
      figures[figure]->hp = static_cast<int16_t>(hp);
      standing.push_back({figure, hp});
    }
  vary_dice();
  ASSERT_GE(create_heal_burst(3, 12, 10, 400), 0);
  run_until_gone(kHealBurst, 5);
  int healed = 0;
  for (const auto& [f, hp] : standing) {
    const int now = figures[f]->hp;
    if (hp > kMax) {
      EXPECT_EQ(now, hp) << "a figure above its maximum is left alone";
    } else {
      EXPECT_GE(now, hp);
      EXPECT_LE(now, kMax);
    }
    healed += now - hp;
  }
  // Without this sum a burst that healed nobody would pass every check above.
  EXPECT_GT(healed, 0);
}

// Two copies of a network battle with dice apart: the burst's caster decides which figures it
// heals and sends each gain; the other copy heals nobody on its own and ends as the caster's.
TEST_F(FlyingSpellTest, InANetworkGameTheBurstsCasterDecidesTheHealsAndTheOtherCopyTakesThemIn) {
  std::vector<int> wounded;
  int slot = 10;
  for (int row = 6; row <= 14; ++row)
    for (int col = 8; col <= 16; ++col, ++slot) {
      make_troop(slot, 2, {{col, row}}, 100 + slot);
      troops[slot]->hitPoints = 50;
      wounded.push_back(100 + slot);
    }
  const auto burst = [&](unsigned seed) {
    // Both copies start from the same wounds, so any difference comes from the dice or from who
    // decides. The reset also undoes the first copy's heals before the second one runs.
    for (int f : wounded) figures[f]->hp = int16_t{10};
    effects.rolls.clear();
    std::minstd_rand gen(seed);
    for (int i = 0; i < 200000; ++i) effects.rolls.push_back(static_cast<int>(gen() % 32768));
    ASSERT_GE(create_heal_burst(3, 12, 10, 400), 0);
    run_until_gone(kHealBurst, 5);
  };
  const auto hit_points = [&] {
    std::vector<int> hp;
    for (int f : wounded) hp.push_back(figures[f]->hp);
    return hp;
  };
  play_network_copy(3, true);
  burst(7);
  const std::vector<int> healed = hit_points();
  // A copy of the messages is needed, because the log is emptied before the other machine's part
  // is played.
  const std::vector<EffectLog::Change> word = effects.sent;
  ASSERT_FALSE(word.empty());
  EXPECT_NE(healed, std::vector<int>(wounded.size(), 10));

  effects.sent.clear();
  play_network_copy(3, false);
  // Another seed, so that heals made from this copy's own dice would not match the caster's.
  burst(8);
  EXPECT_TRUE(effects.sent.empty());
  EXPECT_EQ(hit_points(), std::vector<int>(wounded.size(), 10)) << "not healed by this copy's own dice";
  // The messages arrive only after this copy's burst has ended and must still bring each figure to
  // the caster's value.
  take_in(word);
  EXPECT_EQ(hit_points(), healed);
}

// ---- Beam ----

class BeamTest : public FlyingSpellTest {
 protected:
  void SetUp() override {
    FlyingSpellTest::SetUp();
    place_target(1000);
  }
  // The target troop 5, one figure (50) east of the caster.
  void place_target(int hp) {
    // Figure 50 is taken out of every cell first, because the tests place the target again and a
    // cell must not list the figure twice.
    for (MapCell& c : cells)
      for (auto& f : c.figureSlots)
        if (f == 50) f = 0;
    soldier(5, 50, 16, 10, hp);
    troops[5]->hitPoints = static_cast<uint16_t>(hp);
  }
  // The cell three steps from the caster in a direction, as the beam's source point shows it.
  static std::pair<int, int> source_cell(int dir) {
    int col = 10, row = 10;
    for (int i = 0; i < 3; ++i) hex_step(&col, &row, dir);
    return {col, row};
  }
};

TEST_F(BeamTest, SuccessiveBeamsStartFromSidesTurnedByTwoFiveAndThreeSextants) {
  const int toward = hex_direction(10, 10, 16, 10);
  // The sides come round in a cycle of three, and the fourth beam shows that it starts over. The
  // slots are not emptied in this loop, so each beam is made while the earlier ones still exist.
  const int turns[] = {2, 5, 3, 2};
  for (int turn : turns) {
    SCOPED_TRACE(turn);
    const int slot = create_beam(3, 5, 60, 10);
    ASSERT_GE(slot, 0);
    const auto [col, row] = source_cell((toward + turn) % 6);
    EXPECT_EQ(effectSlots[slot].x, raised_anchor_x(col, row) + 21);
    EXPECT_EQ(effectSlots[slot].y, raised_anchor_y(row) + 21);
  }
}

struct BeamEnd {
  const char* name;
  int hp;            // of the target's one figure
  bool killedAside;  // the figure dies by other means after 50 ticks
  // Strikes fall every 150 ticks: the killing first one comes in pass 15, and eight of them fill
  // the 1200 ticks, or 120 passes, of a full beam. At 80 points each they take 640 of 1000.
  int passes;        // of 10 ticks until the beam is gone
  int hpLeft;        // -1: dead
};
constexpr BeamEnd kBeamEnds[] = {
    {"a target that survives takes 8 strikes in 1200 ticks", 1000, false, 120, 1000 - 8 * 80},
    {"the strike that kills the last figure ends the beam", 80, false, 15, -1},
    {"a target that loses its last figure otherwise ends it", 1000, true, 6, -1},
};

TEST_F(BeamTest, ABeamEndsWithItsTimeOrWithItsTargetsLastFigure) {
  for (const BeamEnd& c : kBeamEnds) {
    SCOPED_TRACE(c.name);
    place_target(c.hp);
    const int slot = create_beam(3, 5, 60, 10);
    ASSERT_GE(slot, 0);
    int passes = 0;
    while (passes < 500 && effect_slot_kind(slot) == kBeam) {
      tick_effect_slots(10, passes++);
      // The counter was already raised, so the figure is lost after five full passes and the beam
      // notices it in the sixth.
      if (c.killedAside && passes == 5) troops[5]->figureCount = 0;
    }
    EXPECT_EQ(passes, c.passes);
    if (c.hpLeft >= 0) {
      EXPECT_EQ(figures[50]->hp, c.hpLeft);
    } else {
      EXPECT_EQ(troops[5]->figureCount, 0);
    }
    reset_effect_slots();
  }
}

TEST_F(BeamTest, ABeamWithoutParticlesStrikesAndEndsCleanly) {
  // A beam whose ends meet has no particles; a restored game can hold one too.
  const int slot = create_beam(3, 5, 60, 10);
  ASSERT_GE(slot, 0);
  // The particles go back to the pool while the slot still leads to them; the slot's fields are
  // cleared only afterwards.
  free_particles(nullptr, 0, slot_particles(effectSlots[slot]));
  effectSlots[slot].picture = 0;
  effectSlots[slot].launchHeight = 0;
  int passes = 0;
  while (passes < 500 && effect_slot_kind(slot) == kBeam) tick_effect_slots(10, passes++);
  // Timing and damage must equal those of a beam with particles, because strikes do not depend on
  // what is drawn.
  EXPECT_EQ(passes, 120);
  EXPECT_EQ(figures[50]->hp, 1000 - 8 * 80);
}

TEST_F(BeamTest, AnEmptyParticleRequestTakesNoBlockOfThePool) {
  void* p = alloc_particles(nullptr, 0, 0);
  // A negative block number means that the pointer belongs to no block of the pool. Freeing it
  // must still be accepted, so callers need no special case for zero particles.
  EXPECT_LT(particle_block_of(p), 0);
  for (int block = 0; block < 100; ++block) EXPECT_EQ(particle_block_tag(block), 0);
  free_particles(nullptr, 0, p);
}

}  // namespace
