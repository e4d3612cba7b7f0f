// The scenario reader of the netplay driver: every setting read, and a line that is no setting
// refused with its number.
#include <gtest/gtest.h>

#include "scenario.h"

namespace netplay {
namespace {

TEST(NetplayScenario, ReadsEverySettingOfAJoiner) {
  // One setting stands on each line, and the text after # on the first must not end up in the host
  // address checked below.
  const auto s = parse_scenario(
      "join 127.0.0.1  # the host\nname Berta\narmy 0 2\ndeploy 3 5 7\norder 5 move 3 10 8\n"
      "order 8 attack 3 7\norder 9 volley 4 7\norder 12 spell 3 1 7\nrandom 42 3\nwander 4\nstep 10\npace 0\n"
      "seconds 600\nclocks c/d 3\ndraw\ndigest d.txt\nlog l.txt\nlobby 127.0.0.9\n");
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->host);
  EXPECT_EQ(s->hostAddress, "127.0.0.1");
  EXPECT_EQ(s->name, "Berta");
  EXPECT_EQ(s->army, (std::vector<int>{0, 2}));
  ASSERT_EQ(s->deploy.size(), 1u);
  EXPECT_EQ(s->deploy[0].col, 5);
  // The orders keep the order of their lines. In "order 5 move 3 10 8" the last two numbers are
  // the column and row, so the first order's row is 8.
  ASSERT_EQ(s->orders.size(), 4u);
  EXPECT_EQ(s->orders[0].kind, OrderKind::kMove);
  EXPECT_EQ(s->orders[0].row, 8);
  EXPECT_EQ(s->orders[1].target, 7);
  EXPECT_EQ(s->orders[2].kind, OrderKind::kVolley);
  // A spell names its ability before its target: "spell 3 1 7" gives ability 1 and target 7, where
  // an attack or volley has the target right after the troop.
  EXPECT_EQ(s->orders[3].ability, 1);
  EXPECT_EQ(s->orders[3].target, 7);
  EXPECT_EQ(s->randomSeed, 42u);
  EXPECT_EQ(s->randomEvery, 3);
  EXPECT_EQ(s->wanderRadius, 4);
  EXPECT_EQ(s->stepMs, 10u);
  EXPECT_EQ(s->paceMs, 0u);
  EXPECT_EQ(s->seconds, 600);
  EXPECT_TRUE(s->draw);
  EXPECT_EQ(s->clocks, "c/d");
  EXPECT_EQ(s->clockSeats, 3);
  EXPECT_EQ(s->digest, "d.txt");
  EXPECT_EQ(s->log, "l.txt");
  EXPECT_EQ(s->lobby, "127.0.0.9");
}

TEST(NetplayScenario, RandomOrdersAttackHalfTheTimeUnlessTheShareIsGiven) {
  // A missing share gives 50, while a written 0 must stay 0, so zero cannot serve as the mark for
  // "not given".
  EXPECT_EQ(parse_scenario("host\nlevel a.gh2\nrandom 7 3\n")->randomAttackPercent, 50);
  EXPECT_EQ(parse_scenario("host\nlevel a.gh2\nrandom 7 3 10\n")->randomAttackPercent, 10);
  EXPECT_EQ(parse_scenario("host\nlevel a.gh2\nrandom 7 3 0\n")->randomAttackPercent, 0);
}

TEST(NetplayScenario, RefusesALineThatIsNoSettingWithItsNumber) {
  struct Case {
    const char* text;
    // Counted from 1; 0 means that no single line is at fault but the scenario as a whole lacks
    // something.
    int line;
  };
  const Case cases[] = {
      {"host\nlevel a.gh2\nfly 3\n", 3},
      {"host\nlevel a.gh2\norder 5 move 3 10\n", 3},
      {"host\nlevel a.gh2\norder -1 move 3 10 8\n", 3},
      {"host\nlevel a.gh2\norder 5 dance 3 4\n", 3},
      {"host\nlevel a.gh2\ndeploy 3 x 7\n", 3},
      {"host\nlevel a.gh2\nstep 0\n", 3},
      {"host\nlevel a.gh2\narmy 70000\n", 3},
      {"host\nlevel a.gh2\nrandom 7 3 101\n", 3},
      {"host\nlevel a.gh2\nrandom 0 3\n", 3},
      {"host\nlevel a.gh2\nrandom 7 3 10 4\n", 3},
      {"join\n", 1},
      {"host\nlevel a.gh2\nlobby\n", 3},
      {"host\n", 0},  // a host without a level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No case expects -1, so a refusal that leaves the number unwritten fails too, even where 0 is
    // expected.
    int bad = -1;
    EXPECT_FALSE(parse_scenario(c.text, &bad));
    EXPECT_EQ(bad, c.line);
  }
}

}  // namespace
}  // namespace netplay
