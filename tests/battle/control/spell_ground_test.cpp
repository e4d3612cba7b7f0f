/*
 * Casts the ground spells on a fixture map, steps their effect slots by hand and checks what they
 * leave on cells, figures and map objects. A creator returns a slot index, or -1 when it makes
 * nothing; tick_effect_slots then moves the slots on, so passes times ticks give a spell's length.
 * Burning and slowing are read as bits of the cell areas, healing and damage as figure hit points.
 * Those tables outlive a single cast, so a loop over several cases clears the areas or the slots
 * between them.
 */
#include "battle/control/spell_ground.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "battle/control/missile.h"
#include "battle/control/particle_effects.h"
#include "battle/troops/cell_marks.h"
#include "battle/troops/hex_geometry.h"
#include "particle_fixture.h"

namespace {

constexpr int kFireWall = 22, kFireBomb = 26, kDrain = 28, kTroopHeal = 30, kEruption = 31, kSlowZone = 33;
constexpr int kAnimation = 2;
constexpr uint16_t kBurning = 0x8000;

class GroundSpellTest : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    soldier(3, 30, 5, 5);
  }
  void set_magic(int troop, int magic) { troops[troop]->magic = static_cast<uint8_t>(magic); }
  // Passes of `ticks` until the slot is freed; the passes taken.
  static int run_slot(int slot, int kind, int ticks, int limit = 20000) {
    // The end is seen as a change of the slot's kind. A slot that never ends gives back `limit`,
    // so a caller can tell the two apart by comparing with it. Pass numbers start again from 0 on
    // each call.
    int passes = 0;
    while (passes < limit && effect_slot_kind(slot) == kind) tick_effect_slots(ticks, passes++);
    return passes;
  }
  std::vector<std::pair<int, int>> burning_cells() const {
    std::vector<std::pair<int, int>> out;
    // Cells lie row by row: index i is column i % mapWidth, row i / mapWidth.
    for (int i = 0; i < mapCellCount; ++i)
      if (cellAreas[i].areaBits & kBurning) out.push_back({i % mapWidth, i / mapWidth});
    return out;
  }
  void clear_areas() {
    for (CellArea& a : areas) a.areaBits = 0, a.complexRef = kComplexNone;
  }
  bool slowed(int col, int row) const { return (cellAreas[row * mapWidth + col].complexRef & kSlowingBit) != 0; }
};

// ---- Fire wall ----

struct WallCase {
  int magic, cells, reach;
};
// The line holds its centre and `reach` cells on either side, so cells = 2 x reach + 1: magic 3
// gives 7. Magic 0 burns as much as magic 1.
constexpr WallCase kWalls[] = {{3, 7, 3}, {2, 5, 2}, {1, 3, 1}, {0, 3, 1}};

TEST_F(GroundSpellTest, AFireWallBurnsALineAsLongAsItsCastersMagic) {
  for (const WallCase& c : kWalls) {
    SCOPED_TRACE(c.magic);
    clear_areas();
    set_magic(3, c.magic);
    const int slot = create_fire_wall(3, 12, 10, 5);
    ASSERT_GE(slot, 0);
    run_slot(slot, kFireWall, 5);
    const auto burnt = burning_cells();
    ASSERT_EQ(static_cast<int>(burnt.size()), c.cells);
    // The line's centre is the cell under the wall's point by the missiles' rule.
    int centreCol = 0, centreRow = 0;
    // The wall has already run to its end here, so this counts on x and y staying readable in a
    // slot after it is freed.
    ASSERT_TRUE(cell_under_point(effectSlots[slot].x, effectSlots[slot].y, &centreCol, &centreRow));
    EXPECT_TRUE(std::count(burnt.begin(), burnt.end(), std::pair{centreCol, centreRow}));
    // A straight line: both ends `reach` steps out in opposite directions from the centre.
    int ends = 0;
    // Walks `reach` steps from the centre in each of the six directions and counts the end cells
    // that burn. A straight line is met in two of them; a bent or shifted one of the same size
    // would give another number.
    for (int d = 0; d < 6; ++d) {
      int col = centreCol, row = centreRow;
      for (int k = 0; k < c.reach; ++k) hex_step(&col, &row, d);
      ends += static_cast<int>(std::count(burnt.begin(), burnt.end(), std::pair{col, row}));
    }
    EXPECT_EQ(ends, 2);
  }
}

TEST_F(GroundSpellTest, AFireWallBurnsOnceAndEndsWhateverThePassSize) {
  for (int ticks : {1, 2, 7, 50}) {
    SCOPED_TRACE(ticks);
    clear_areas();
    const int slot = create_fire_wall(3, 12, 10, 5);
    int passes = 0;
    while (burning_cells().empty() && passes < 1000) tick_effect_slots(ticks, passes++);
    EXPECT_FALSE(burning_cells().empty());
    // Taken right after the first pass that burns anything, so it holds the whole line only if the
    // wall lights its cells in one pass. A wall lit cell by cell would fail the last check.
    const size_t burnt = burning_cells().size();
    // A result below the limit of 1000 means the slot really ended and the loop did not just give
    // up.
    EXPECT_LT(run_slot(slot, kFireWall, ticks, 1000), 1000);
    EXPECT_EQ(effect_slot_kind(slot), kEffectFree);
    EXPECT_EQ(burning_cells().size(), burnt) << "burnt once";
  }
}

// ---- Fire bomb ----

TEST_F(GroundSpellTest, AFireBombBlastsAfterItsFallWithTheCastersMagic) {
  struct Case {
    int magic, strength;
  };
  // The strengths follow 5 + 30 x magic: 35, 65 and 95.
  for (const Case c : {Case{1, 35}, Case{2, 65}, Case{3, 95}}) {
    SCOPED_TRACE(c.magic);
    set_magic(3, c.magic);
    const int slot = create_fire_bomb(3, 12, 10, 1);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(objects_of(kEffectObjectType, 12, 10), 1);
    // Each pass of 10 ticks lowers the bomb by 40, so 800 takes 20 passes. The map object must go
    // with the slot, and the blast then lives on in an animation slot of its own.
    EXPECT_EQ(run_slot(slot, kFireBomb, 10), 20) << "800 at 4 a tick";
    EXPECT_EQ(objects_of(kEffectObjectType, 12, 10), 0);
    ASSERT_EQ(slots_of(kAnimation), 1);
    for (int i = 0; i < kEffectSlots; ++i)
      if (effect_slot_kind(i) == kAnimation) {
        // The blast's strength travels in the animation slot's step field.
        EXPECT_EQ(effectSlots[i].step, c.strength);
      }
    // The blast's animation is still in the table; left there, the next case would count two.
    reset_effect_slots();
  }
}

TEST_F(GroundSpellTest, AFireBombOffTheMapIsNotMade) {
  EXPECT_EQ(create_fire_bomb(3, -1, 10, 1), -1);
  EXPECT_EQ(create_fire_bomb(3, 12, 30, 1), -1);
  EXPECT_EQ(slots_of(kFireBomb), 0);
}

// ---- Drain ----

TEST_F(GroundSpellTest, ADrainLastsItsTimeAndTakesAtMostOneHitPointAPass) {
  // With 1000 hit points the target outlives the drain: 225 passes at one point each take 225 at
  // the most.
  soldier(5, 50, 12, 10, 1000);
  const int slot = create_drain(3, 5, -1, 15);
  ASSERT_GE(slot, 0);
  // Mode -1 makes the drain keep its target troop in arcB; the next test shows another mode
  // leaving -1 there.
  EXPECT_EQ(effectSlots[slot].arcB, 5);
  int passes = 0;
  while (passes < 2000 && effect_slot_kind(slot) == kDrain) {
    const int before = figures[50]->hp;
    // The game clock does not move by itself here, so its third counter is set to the pass number
    // before every step.
    gameClock.SetCounters(0, 0, passes, 0);
    tick_effect_slots(5, passes++);
    EXPECT_LE(before - figures[50]->hp, 1);
  }
  // 1125 ticks in passes of 5 make 225 passes.
  EXPECT_EQ(passes, 1125 / 5);
  EXPECT_LT(figures[50]->hp, 1000);
}

TEST_F(GroundSpellTest, ADrainWithAnotherModeHasNoTarget) {
  soldier(5, 50, 12, 10, 1000);
  const int slot = create_drain(3, 5, 0, 15);
  EXPECT_EQ(effectSlots[slot].arcB, -1);
  // The drain still runs its course without a target, and the troop beside it loses nothing.
  run_slot(slot, kDrain, 5);
  EXPECT_EQ(figures[50]->hp, 1000);
}

// ---- Healing light ----

TEST_F(GroundSpellTest, AHealingLightHealsOnceAndNeverAboveTheMaximum) {
  struct Figure3 {
    int start, after;
  };
  // Value 50: each figure gains 25..50; the fixed dice give 25.
  constexpr Figure3 kFigures[] = {{10, 35}, {40, 50}, {50, 50}, {60, 60}};
  // Two figures on each of two cells, so the heal has to reach beyond the target cell and past the
  // first figure of a cell.
  make_troop(5, 2, {{12, 10}, {12, 10}, {13, 10}, {13, 10}}, 50);
  troops[5]->hitPoints = 50;
  for (int i = 0; i < 4; ++i) figures[50 + i]->hp = static_cast<int16_t>(kFigures[i].start);
  const int slot = create_troop_heal(3, 5, 0, 50);
  ASSERT_GE(slot, 0);
  // 158 ticks of fall, then 100 to the healing.
  for (int i = 0; i < 257; ++i) tick_effect_slots(1, i);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(figures[50 + i]->hp, kFigures[i].start);
  tick_effect_slots(1, 257);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(figures[50 + i]->hp, kFigures[i].after) << i;
  // The slot lasts 150 ticks beyond the healing, 408 in all, and must not heal again in that time.
  EXPECT_EQ(run_slot(slot, kTroopHeal, 1), 150);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(figures[50 + i]->hp, kFigures[i].after);
  EXPECT_EQ(objects_of(kEffectObjectType, 12, 10) + objects_of(kEffectObjectType, 13, 10), 0);
}

// Two copies of a network battle with dice apart: the caster's copy throws the gains and sends
// them; the other copy heals nobody on its own and ends as the caster's once it takes them in.
TEST_F(GroundSpellTest, InANetworkGameTheCastersCopyThrowsTheHealAndTheOtherTakesItIn) {
  make_troop(5, 2, {{12, 10}, {12, 10}, {13, 10}, {13, 10}}, 50);
  // A maximum of 100 keeps the cap out of the way, so the results show the dice alone.
  troops[5]->hitPoints = 100;
  const auto cast = [&](int die) {
    // Both casts start from 10 hit points, so the two copies can be compared figure by figure.
    for (int i = 0; i < 4; ++i) figures[50 + i]->hp = int16_t{10};
    effects.die = die;
    run_slot(create_troop_heal(3, 5, 0, 50), kTroopHeal, 1);
  };
  play_network_copy(3, true);
  cast(7);  // gains of 25 + 7
  // Copied before the log is cleared below, since the other copy takes in these same changes
  // later.
  const std::vector<EffectLog::Change> word = effects.sent;
  ASSERT_EQ(word.size(), 4u);
  for (const EffectLog::Change& c : word) EXPECT_EQ(c.type, 9) << "SUB_HP";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(figures[50 + i]->hp, 42);

  effects.sent.clear();
  play_network_copy(3, false);
  // This copy's own die would give 10 + 25 + 20 = 55, which differs from the caster's 42, so a
  // heal thrown here could not pass unseen.
  cast(20);
  EXPECT_TRUE(effects.sent.empty());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(figures[50 + i]->hp, 10) << "not healed by this copy's own dice";
  take_in(word);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(figures[50 + i]->hp, 42);
}

// ---- Eruption ----

TEST_F(GroundSpellTest, AnEruptionStrikesTheHexagonOfRadiusThreeAfter200Ticks) {
  // Figures at the centre and at distances 1 to 4 east of it.
  for (int k = 0; k <= 4; ++k) soldier(10 + k, 100 + k, 12 + k, 10, 100);
  const int args[] = {3, 12, 10, 250, 300, 1};
  const int slot = create_effect_by_kind(kEruption, args, 6);
  ASSERT_GE(slot, 0);
  // 19 passes of 10 make 190 ticks, one pass short of the strike; the next reaches 200.
  run_passes(19, 10);
  for (int k = 0; k <= 4; ++k) EXPECT_EQ(figures[100 + k]->hp, 100);
  run_passes(1, 10);
  for (int k = 0; k <= 3; ++k) EXPECT_LT(figures[100 + k]->hp, 100) << k;
  // Distance 4 is the first cell outside the hexagon.
  EXPECT_EQ(figures[104]->hp, 100);
  EXPECT_EQ(effect_slot_kind(slot), kEruption) << "its particles still fly";
  EXPECT_LT(run_slot(slot, kEruption, 10), 40);
}

// ---- Slowing zone ----

TEST_F(GroundSpellTest, ASlowingZoneMarksItsDiscAndPutsSixCornersOnItsRing) {
  const int slot = create_slow_zone(3, 12, 10, 3);
  ASSERT_GE(slot, 0);
  for (int row = 0; row < mapHeight; ++row)
    for (int col = 0; col < mapWidth; ++col) {
      // The disc of radius 3: the cells reached by three steps or fewer.
      bool inDisc = col == 12 && row == 10;
      for (int d = 0; d < 6 && !inDisc; ++d) {
        int c = 12, r = 10;
        for (int j = 1; j <= 3 && !inDisc; ++j) {
          hex_step(&c, &r, d);
          int cc = c, rr = r;
          inDisc = cc == col && rr == row;
          for (int k = 1; k < 3 && !inDisc; ++k) {
            // The side walk uses the copies cc and rr, so the walk outwards along d is not
            // disturbed. On a small ring it can run past the corner, as with j = 1, k = 2, but
            // that cell is two steps from the centre and still in the disc.
            hex_step(&cc, &rr, (d + 2) % 6);
            inDisc = cc == col && rr == row;
          }
        }
      }
      EXPECT_EQ(slowed(col, row), inDisc) << col << "," << row;
    }
  for (int d = 0; d < 6; ++d) {
    int c = 12, r = 10;
    for (int j = 0; j < 3; ++j) hex_step(&c, &r, d);
    const MapCell& m = cell(c, r);
    ASSERT_GT(m.firstObject, 0) << d;
    EXPECT_EQ(mapObjects[m.firstObject].type, kEffectObjectType);
    // Each corner object carries its direction in params[0] and its zone's slot in graphicId.
    EXPECT_EQ(mapObjects[m.firstObject].params[0], d);
    EXPECT_EQ(mapObjects[m.firstObject].graphicId, slot);
  }
  // 90 passes of 50 ticks; afterwards neither slowing bits nor corner objects may stay behind.
  EXPECT_EQ(run_slot(slot, kSlowZone, 50), 4500 / 50);
  for (int i = 0; i < mapCellCount; ++i) EXPECT_EQ(cellAreas[i].complexRef & kSlowingBit, 0);
  for (int i = 1; i < mapObjectCount; ++i) EXPECT_NE(mapObjects[i].type, kEffectObjectType);
}

// On row 10 the zones cover columns 7 to 13 and 11 to 17, so 12 is shared while 8 and 16 belong to
// one zone each. The first ends 1000 ticks before the second, and its end must not wipe the bit on
// cells the second still covers.
TEST_F(GroundSpellTest, OverlappingSlowingZonesKeepSharedCellsSlowedUntilBothEnd) {
  const int first = create_slow_zone(3, 10, 10, 3);
  run_passes(20, 50);  // 1000 ticks later
  const int second = create_slow_zone(3, 14, 10, 3);
  ASSERT_TRUE(slowed(12, 10) && slowed(8, 10) && slowed(16, 10));
  run_slot(first, kSlowZone, 50);
  EXPECT_EQ(effect_slot_kind(second), kSlowZone);
  EXPECT_TRUE(slowed(12, 10)) << "shared by both zones";
  EXPECT_TRUE(slowed(16, 10)) << "the second zone's own";
  EXPECT_FALSE(slowed(8, 10)) << "the first zone's own";
  run_slot(second, kSlowZone, 50);
  EXPECT_FALSE(slowed(12, 10));
  EXPECT_FALSE(slowed(16, 10));
}

}  // namespace
