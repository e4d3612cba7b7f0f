/*
 * Checks how troop cells, centres, copies and distances are worked out from the global troop and
 * figure tables. Most tests build troops with make_troop, which allocates a troop slot and a run
 * of figure slots and links them both ways, then call one function and read the result from its
 * outputs or from the tables. The tables are shared state, so within one test each troop needs its
 * own slot and figure range. The fixture empties them before it destroys the heap that holds the
 * records.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "battle/troops/troop_geometry.h"
#include "troop_fixture.h"

using TroopGeometry = TroopTablesTest;

TEST_F(TroopGeometry, FigureCellRefusesBadIndexesQuietly) {
  make_troop(3, {{12, 7}}, 4090);
  // -9 is no cell of a map, so an output that was written by mistake cannot pass for an untouched
  // one.
  int col = -9, row = -9;
  figure_cell(3, 4090, &col, &row);
  EXPECT_EQ(col, 12);
  EXPECT_EQ(row, 7);

  // Figure 4091 has a record but was never linked to troop 3, so its refusal below must come from
  // the membership check and not from an empty slot.
  ASSERT_EQ(alloc_figure(4091, 0), 1);
  struct Case {
    int troop, figure;
  };
  // Troops -1 and 810 lie outside the table and troop 4 is an empty slot. Of the figures, 4091 is
  // no member, -1 is out of range, and 4089 and 0 have no record.
  const Case refused[] = {{-1, 4090}, {810, 4090}, {4, 4090}, {3, 4091}, {3, -1}, {3, 4089}, {3, 0}};
  for (const Case& c : refused) {
    col = -9;
    row = -9;
    figure_cell(c.troop, c.figure, &col, &row);
    EXPECT_EQ(col, -9) << c.troop << "/" << c.figure;
    EXPECT_EQ(row, -9) << c.troop << "/" << c.figure;
  }
}

TEST_F(TroopGeometry, TroopCentre) {
  struct Case {
    std::vector<std::pair<int, int>> cells;
    int col, row;
  };
  // From three figures on, the centre is the mean cell with the fraction dropped: rows 2, 2, 5 and
  // 5 give 14 / 4 = 3.5, so 3.
  const Case cases[] = {
      {{{5, 5}}, 5, 5},
      {{{10, 4}, {14, 9}}, 10, 4},  // two figures: the first member's cell
      {{{400, 300}, {402, 300}}, 400, 300},
      {{{2, 2}, {6, 2}, {2, 5}, {6, 5}}, 4, 3},
      {{{400, 300}, {405, 300}, {401, 303}}, 402, 301},  // beyond column and row 255
      {{{498, 0}, {499, 1}, {497, 2}}, 498, 1},
  };
  int slot = 0;
  for (const Case& c : cases) {
    // Twenty figure numbers are set aside for each troop (1, 21, 41 and so on), so no two troops
    // share a figure.
    make_troop(slot, c.cells, 1 + 20 * slot);
    int col = -1, row = -1;
    troop_centre(slot, &col, &row);
    EXPECT_EQ(col, c.col) << "troop " << slot;
    EXPECT_EQ(row, c.row) << "troop " << slot;
    ++slot;
  }
}

// With the middle member unreadable, the centre is the mean of the other two: (10 + 30) / 2 = 20
// and (10 + 12) / 2 = 11. The rule for two figures does not apply, since it goes by the troop's
// count and not by the members found.
TEST_F(TroopGeometry, TroopCentreSkipsMissingMembersAndBadCounts) {
  Troop* t = make_troop(0, {{10, 10}, {20, 10}, {30, 12}}, 1);
  t->figureList[1] = 4095;  // outside the accessible figures
  t->figureCount = 250;     // from a damaged file: only the 20 list entries count
  int col = -1, row = -1;
  troop_centre(0, &col, &row);
  EXPECT_EQ(col, 20);
  EXPECT_EQ(row, 11);

  // Figure number 0 means no member. With nobody left to average, the outputs must stay as they
  // were, just as for a slot past the table and for an empty one.
  t->figureList[0] = t->figureList[2] = 0;
  col = row = -1;
  troop_centre(0, &col, &row);
  EXPECT_EQ(col, -1);
  troop_centre(kTroopSlots, &col, &row);
  troop_centre(5, &col, &row);
  EXPECT_EQ(col, -1);
  EXPECT_EQ(row, -1);
}

TEST_F(TroopGeometry, CopyTroopOfAHeroCopies108Bytes) {
  Troop* src = make_troop(7, {{40, 30}}, 11, true);
  std::strcpy(src->name, "Held");
  src->hitPoints = 250;
  HeroFigure* h = hero_figure(11);
  ASSERT_NE(h, nullptr);
  h->base.hp = 180;
  // These ten entries exist only in a hero record, behind its 68-byte base: 68 + 10 * 4 = 108.
  // Different values show an entry that was lost or moved.
  for (int i = 0; i < 10; ++i) h->anims2[i].raw = 20000u + i;

  ASSERT_EQ(copy_troop(7, kPlanningTroop, kCopyFigureBase), 1);
  const Troop* dst = troops[kPlanningTroop];
  ASSERT_NE(dst, nullptr);
  EXPECT_STREQ(dst->name, "Held");
  EXPECT_EQ(dst->hitPoints, 250);
  // The copy's list must name the new figures while the source keeps its own, or a change to the
  // copy would reach the real hero.
  EXPECT_EQ(dst->figureList[0], kCopyFigureBase);
  EXPECT_EQ(src->figureList[0], 11);
  HeroFigure* copy = hero_figure(kCopyFigureBase);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->base.troop, kPlanningTroop);
  EXPECT_EQ(h->base.troop, 7);
  EXPECT_EQ(copy->base.hp, 180);
  EXPECT_EQ(copy->base.col, 40);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(copy->anims2[i].raw, 20000u + i);
}

TEST_F(TroopGeometry, CopyTroopOfARegiment) {
  Troop* src = make_troop(2, {{1, 1}, {2, 1}, {1, 2}}, 100);
  src->fullStrength = 4;
  src->figureList[3] = 103;  // a dead member: not copied
  // A copy slot left over from an earlier plan is reused; its old values are overwritten.
  ASSERT_EQ(alloc_figure(4001, 1), 1);
  // The leftover is a hero record with hp 77, while the member copied into it is a plain figure
  // with hp 0. The check for 0 below shows that nothing of it survives.
  figures[4001]->hp = 77;

  ASSERT_EQ(copy_troop(2, kWheelTroop, kCopyFigureBase), 1);
  const Troop* dst = troops[kWheelTroop];
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dst->figureList[i], kCopyFigureBase + i);
    const Figure* f = figures[kCopyFigureBase + i];
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->troop, kWheelTroop);
    EXPECT_EQ(f->col, figures[100 + i]->col);
    EXPECT_EQ(f->row, figures[100 + i]->row);
    EXPECT_EQ(f->hp, 0);
  }
  // List entries past figureCount are carried over unchanged, so this one still holds a number
  // from the source's range. Readers of a copy must stop at figureCount.
  EXPECT_EQ(dst->figureList[3], 103);
  EXPECT_EQ(figures[kCopyFigureBase + 3], nullptr);

  // Copying again into the same slots changes nothing but the copied values.
  figures[101]->col = 9;
  ASSERT_EQ(copy_troop(2, kWheelTroop, kCopyFigureBase), 1);
  EXPECT_EQ(figures[kCopyFigureBase + 1]->col, 9);
}

TEST_F(TroopGeometry, CopyTroopCarriesEveryTroopByte) {
  Troop* src = make_troop(4, {{1, 1}, {2, 1}, {3, 1}}, 200);
  std::mt19937 gen(16);
  auto* bytes = reinterpret_cast<uint8_t*>(src);
  // Bytes 170 and 171 keep what make_troop put there. The fixed seed gives the same noise in every
  // run.
  for (size_t i = 0; i < sizeof(Troop); ++i)
    if (i < 170 || i > 171) bytes[i] = static_cast<uint8_t>(gen());
  // The noise also overwrote the member list, which has to name real figures again before the copy
  // follows it.
  for (int i = 0; i < 3; ++i) src->figureList[i] = static_cast<uint16_t>(200 + i);
  // A plain record whose class letter says hero: only its 68 bytes exist to be copied.
  figures[201]->classLetter = kHeroClassLetter;
  figures[201]->hp = 31;

  ASSERT_EQ(copy_troop(4, kPlanningTroop, kCopyFigureBase), 1);
  const auto* copied = reinterpret_cast<const uint8_t*>(troops[kPlanningTroop]);
  for (size_t i = 0; i < sizeof(Troop); ++i) {
    // Bytes 237 to 242 are the first three list entries, 3 * 2 bytes, which the copy renumbers.
    // All others must match.
    if (i < 237 || i >= 243) {
      EXPECT_EQ(copied[i], bytes[i]) << "byte +" << i;
    }
  }
  EXPECT_EQ(figures[kCopyFigureBase + 1]->hp, 31);
  EXPECT_EQ(figures[kCopyFigureBase + 1]->troop, kPlanningTroop);
}

TEST_F(TroopGeometry, CopyTroopOntoTheMembersOwnSlotsRenewsAPlainRecordWithTheHeroLetter) {
  // The copy slots are the members' own: renewing slot 301 as a hero record replaces the plain
  // record being copied, whose 68 bytes alone may be read.
  make_troop(3, {{5, 5}, {6, 5}}, 300);
  figures[301]->classLetter = kHeroClassLetter;
  figures[301]->hp = 44;
  figures[301]->anims[9].raw = 12345;

  ASSERT_EQ(copy_troop(3, kPlanningTroop, 300), 1);
  HeroFigure* renewed = hero_figure(301);
  ASSERT_NE(renewed, nullptr);
  EXPECT_EQ(renewed->base.hp, 44);
  EXPECT_EQ(renewed->base.col, 6);
  EXPECT_EQ(renewed->base.anims[9].raw, 12345u);
  EXPECT_EQ(renewed->base.troop, kPlanningTroop);
  // The plain record had no such entries to give, so the new hero record must hold zeros here.
  for (const Addr32& a : renewed->anims2) EXPECT_EQ(a.raw, 0u);
  EXPECT_EQ(figures[300]->troop, kPlanningTroop);
  EXPECT_EQ(figures[300]->col, 5);
}

TEST_F(TroopGeometry, CopyTroopRefusesBadSlotsAndStopsAtTheTableEnd) {
  make_troop(1, {{1, 1}, {2, 1}, {3, 1}}, 1);
  EXPECT_EQ(copy_troop(0, 5, 4000), 0);  // empty source
  EXPECT_EQ(copy_troop(-1, 5, 4000), 0);
  EXPECT_EQ(copy_troop(1, kTroopSlots, 4000), 0);
  // A troop cannot be copied onto itself. None of these refusals may leave a half-made troop
  // behind, which is why slot 5 is checked next.
  EXPECT_EQ(copy_troop(1, 1, 4000), 0);
  EXPECT_EQ(troops[5], nullptr);

  // Only two figure slots remain for three members. The copy still succeeds, but its count is cut
  // to the two that fit.
  ASSERT_EQ(copy_troop(1, 5, kFigureSlots - 2), 1);
  EXPECT_EQ(troops[5]->figureCount, 2);
  EXPECT_EQ(figures[kFigureSlots - 1]->troop, 5);
}

TEST_F(TroopGeometry, Distances) {
  make_troop(0, {{0, 0}, {1, 0}}, 1);
  make_troop(1, {{3, 4}}, 3);
  // A troop of two is measured from its first member, so this is (0, 0) to (3, 4), exactly 5.
  EXPECT_EQ(troop_distance(0, 1), 5);
  EXPECT_EQ(figure_distance(2, 3), 4);  // (1, 0) to (3, 4): 4.47
  EXPECT_EQ(figure_distance(1, 1), 0);
  EXPECT_EQ(troop_distance(0, 9), 0);  // empty slot
  EXPECT_EQ(figure_distance(1, 4091), 0);
  // Distance 0 also stands for "not measurable", so callers cannot tell it from two figures on one
  // cell. Both argument orders are tried because either figure may be the bad one.
  figures[3]->troop = 9;  // the figure's troop slot is empty
  EXPECT_EQ(figure_distance(2, 3), 0);
  EXPECT_EQ(figure_distance(3, 2), 0);
  figures[3]->troop = 1;
  troops[1]->figureList[0] = 0;
  EXPECT_EQ(troop_distance(0, 1), 0);
}

// The reach is compared with the whole-number distance: an offset of (8, 1) is 8.06 cells, counts
// as 8, and so lies within a reach of 8.
TEST_F(TroopGeometry, TroopsWithinAReachAgreeWithTheRoundedDistance) {
  make_troop(0, {{20, 20}}, 1);
  make_troop(1, {{20, 20}}, 2);
  for (int col = 0; col < 40; ++col)
    for (int row = 0; row < 40; ++row) {
      figures[2]->col = static_cast<int16_t>(col);
      figures[2]->row = static_cast<int16_t>(row);
      for (const int reach : {0, 1, 2, 8, 9, 10})
        ASSERT_EQ(troops_within(0, 1, reach), troop_distance(0, 1) <= reach) << col << "," << row << " " << reach;
    }
  EXPECT_TRUE(troops_within(0, 9, 0)) << "an empty slot counts as no distance";
  EXPECT_FALSE(troops_within(0, 9, -1));
}
