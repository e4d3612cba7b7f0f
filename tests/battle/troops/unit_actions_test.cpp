/*
 * Checks the choice of a unit's action, the crossing test for two line segments and the alarm
 * flag. The choice depends on the troop's kind, on whether there is a target, on a situation
 * number and on a draw that the tests queue in fakes.rolls before the call. An answer of -1 means
 * no action.
 */
#include "battle/troops/unit_actions.h"

#include <gtest/gtest.h>

#include <set>

#include "battle/troops/alarm.h"
#include "map_fixture.h"

namespace {

class UnitActions : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    make_map(4, 4);
    make_troop(7, {{1, 1}}, 10);
  }
  // Every answer the kind gives in the column, over enough draws 0..11.
  std::set<int> answers(int kind, int target, int situation) {
    troops[7]->unitKind = static_cast<uint8_t>(kind);
    std::set<int> out;
    // Twelve draws run through whole cycles of two, three, four and six choices, so no possible
    // answer is missed.
    for (int roll = 0; roll < 12; ++roll) {
      fakes.rolls = {roll, roll};
      out.insert(choose_unit_action(7, target, situation));
    }
    return out;
  }
};

TEST_F(UnitActions, EachKindOffersItsAbilitiesBySituation) {
  struct Row {
    int kind;
    std::set<int> withTarget, noTarget, first, second;
  };
  // Kind 45, for example, answers 0 whenever it has a target, 1 or 2 without one, nothing in
  // situation 1 and 3 in situation 2.
  const Row rows[] = {
      {17, {0, 1}, {0, 1}, {-1}, {-1}},      {131, {0, 1}, {0, 1}, {-1}, {-1}},
      {33, {0, 1}, {3}, {-1}, {2, 4}},       {34, {0, 1, 2}, {0, 1, 2}, {-1}, {4}},
      {35, {0, 1, 2}, {0, 1, 2}, {-1}, {4}}, {37, {0, 1, 2, 4}, {2, 4}, {3}, {-1}},
      {45, {0}, {1, 2}, {-1}, {3}},          {46, {0, 1}, {1}, {2}, {3}},
      {47, {0, 1, 2}, {1, 2}, {-1}, {4}},    {211, {0, 1, 2}, {1, 2}, {-1}, {3, 4}},
      {212, {0, 4}, {1, 3}, {-1}, {2}},      {213, {0, 1, 4}, {-1}, {-1}, {2, 3}},
      {20, {-1}, {-1}, {-1}, {-1}},
  };
  // Whole sets are compared, so an extra answer fails just as a missing one does.
  for (const Row& r : rows) {
    EXPECT_EQ(answers(r.kind, 3, 0), r.withTarget) << "kind " << r.kind;
    EXPECT_EQ(answers(r.kind, -1, 0), r.noTarget) << "kind " << r.kind;
    EXPECT_EQ(answers(r.kind, 3, 1), r.first) << "kind " << r.kind;
    EXPECT_EQ(answers(r.kind, 3, 2), r.second) << "kind " << r.kind;
    EXPECT_EQ(answers(r.kind, 3, 3), std::set<int>{-1}) << "kind " << r.kind << ": no such situation";
  }
}

TEST_F(UnitActions, TheDrawPicksEachChoiceInTurnAndKind33RarelyTakesFour) {
  troops[7]->unitKind = 37;
  // Four choices are picked by the draw modulo 4, so draw 4 wraps round to the first.
  const int expected[] = {0, 1, 2, 4, 0};
  for (int roll = 0; roll < 5; ++roll) {
    fakes.rolls = {roll};
    EXPECT_EQ(choose_unit_action(7, 1, 0), expected[roll]) << roll;
  }
  troops[7]->unitKind = 33;
  int fours = 0;
  for (int roll = 0; roll < 6; ++roll) {
    fakes.rolls = {roll};
    fours += choose_unit_action(7, 1, 2) == 4;
  }
  EXPECT_EQ(fours, 1);
  EXPECT_EQ(choose_unit_action(300, 1, 0), -1) << "no troop in the slot";
}

TEST_F(UnitActions, SegmentsCrossOnlyWellInsideTheFirst) {
  struct Case {
    int x1, y1, x2, y2, x3, y3, x4, y4;
    bool cross;
  };
  // The second segment stands upright at x3 in the crossing cases, so x3 / 10 is the place of the
  // crossing along the first: 2 gives 0.2 and counts, 1 gives 0.1 and does not.
  const Case cases[] = {
      {0, 0, 10, 0, 5, -5, 5, 5, true},     // the middle
      {0, 0, 10, 0, 1, -5, 1, 5, false},    // at 0.1: not well inside
      {0, 0, 10, 0, 2, -5, 2, 5, true},     // 0.2
      {0, 0, 10, 0, 9, -5, 9, 5, false},    // 0.9
      {0, 0, 10, 0, 0, 5, 10, 5, false},    // parallel
      {0, 0, 10, 0, 12, -5, 12, 5, false},  // beyond the end
  };
  for (const Case& c : cases)
    EXPECT_EQ(segments_cross(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.cross) << c.x3;
}

TEST_F(UnitActions, TheAlarmStaysRaisedUntilTheBattleStarts) {
  EXPECT_EQ(alarmFlags.load(), 0u);
  // A troop number of -1 and a cell outside the 4 by 4 map raise the alarm all the same, and
  // raising it twice leaves the same value.
  raise_alarm(-1, 99, 99, 5);
  raise_alarm(4, 0, 0, 0);
  EXPECT_EQ(alarmFlags.load(), kAlarmRaised);
  reset_alarm();
  EXPECT_EQ(alarmFlags.load(), 0u);
}

}  // namespace
