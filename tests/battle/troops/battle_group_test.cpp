/*
 * Checks how troops are linked into battle groups, how groups change and how they act together. A
 * group is a chain kept in the troops themselves: each `groupLink` holds the leader in its upper
 * half and the next member in its lower half, with 0 for no group. Tests build troops with the
 * fixture, join or leave, then walk the chain with helpers of their own and compare it with the
 * expected order. An index given as its complement stands for a change that a peer made. Several
 * tests use fake orders and messages to see what a group change sets off elsewhere.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battle/troops/battle_group.h"
#include "battle/troops/group_slot.h"
#include "orders_fixture.h"
#include "platform/sys/byte_order.h"

namespace {

// Link 0x00010003 reads as leader 1, next 3. The unsigned cast keeps the shift from dragging a
// sign bit into the leader.
int leader_of(int t) { return static_cast<int>(static_cast<uint32_t>(troops[t]->groupLink.get()) >> 16); }
int next_of(int t) { return static_cast<int>(troops[t]->groupLink.get() & 0xffff); }

// The troops of the chain that `leader` starts, in order.
std::vector<int> chain(int leader) {
  // The limit of 20 ends the walk if a faulty chain runs in a circle. The result is empty when the
  // first troop has no group.
  std::vector<int> members;
  for (int t = leader; t != kGroupEnd && members.size() < 20; t = next_of(t)) {
    if (!troops[t] || troops[t]->groupLink.get() == 0) break;
    members.push_back(t);
  }
  return members;
}

// Every group: the leader's word starts its chain, every member names the leader, the chain ends
// with 0xffff, holds at least two troops and reaches every troop that names the leader.
void expect_sound_chains(const std::string& when) {
  for (int t = 0; t < kRegimentSlots; ++t) {
    if (!troops[t] || troops[t]->groupLink.get() == 0) continue;
    const int leader = leader_of(t);
    // A failed ASSERT leaves only this helper, not the calling test; it guards the reads through
    // `leader` below.
    ASSERT_NE(troops[leader], nullptr) << when;
    EXPECT_EQ(leader_of(leader), leader) << when << ": leader of " << t;
    const std::vector<int> members = chain(leader);
    EXPECT_GE(members.size(), 2u) << when;
    EXPECT_EQ(next_of(members.back()), kGroupEnd) << when;
    // Reading the leader from each troop and then searching the chain catches a member that still
    // names its leader but was dropped from the links.
    EXPECT_NE(std::find(members.begin(), members.end(), t), members.end()) << when << ": " << t << " unreachable";
    for (int m : members) EXPECT_EQ(leader_of(m), leader) << when;
  }
}

}  // namespace

// The builders are public because the case tables call them through a `BattleGroupTest&` from
// lambdas, where protected members of the base could not be reached.
class BattleGroupTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    open_map(40, 40);
  }

 public:
  // A regiment of n figures in its own row; ranged when asked.
  Troop* regiment(int slot, int n = 4, bool ranged = false) {
    // Figures stand side by side from column 2 in the row numbered like the slot. Their numbers
    // start at 100 + 20 * slot, so regiment 2 begins at figure 140; more than 20 figures would run
    // into the next slot's numbers.
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < n; ++i) cells.emplace_back(2 + i, slot);
    Troop* t = army(slot, cells, 100 + 20 * slot);
    t->rangedKind = ranged ? 1 : 0;
    return t;
  }
  // Column 30 keeps the hero clear of the regiments, which start at column 2.
  Troop* champion(int slot, int value) { return hero(slot, 30, slot, 100 + 20 * slot, value); }
  // A troop of one figure that is no hero.
  Troop* single(int slot) { return regiment(slot, 1); }
};

TEST_F(BattleGroupTest, JoiningBuildsOrderedChains) {
  // One scenario: build troops, make the joins in order, then compare the last result and the
  // chain.
  struct Case {
    const char* what;
    std::function<void(BattleGroupTest&)> build;
    std::vector<std::pair<int, int>> joins;  // (a, b) in order
    // The leader's slot after the join, or -1 for a refusal.
    int lastResult;
    std::vector<int> expected;  // the chain from its leader; empty: nobody in a group
  };
  // In the case of the stronger hero the first joins give 1, 2, 3. Joining 3 with hero 4, of value
  // 9 against 5, puts 4 in front and moves 1 to the end: 4, 2, 3, 1. That join names member 3, so
  // a join need not go through the leader.
  const std::vector<Case> cases = {
      {"two regiments without a hero", [](BattleGroupTest& f) { f.regiment(1), f.regiment(2); }, {{1, 2}}, -1, {}},
      {"a hero leads a regiment", [](BattleGroupTest& f) { f.regiment(1), f.champion(2, 5); }, {{1, 2}}, 2, {2, 1}},
      {"the hero of greater value leads",
       [](BattleGroupTest& f) { f.champion(1, 5), f.champion(2, 9); },
       {{1, 2}},
       2,
       {2, 1}},
      {"on equal value the first leads",
       [](BattleGroupTest& f) { f.champion(1, 7), f.champion(2, 7); },
       {{1, 2}},
       1,
       {1, 2}},
      {"a sixth troop joins, a seventh is refused",
       [](BattleGroupTest& f) {
         // Six troops fit: the hero and regiments 2 to 6. Regiment 7 gets -1 and the chain stays
         // as it was.
         f.champion(1, 5);
         for (int t = 2; t <= 7; ++t) f.regiment(t);
       },
       {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}},
       -1,
       {1, 2, 3, 4, 5, 6}},
      {"a second single-figure troop is refused",
       [](BattleGroupTest& f) { f.champion(1, 5), f.regiment(2), f.single(3), f.single(4); },
       {{1, 2}, {1, 3}, {1, 4}},
       -1,
       {1, 2, 3}},
      {"a melee regiment goes before the first archer",
       [](BattleGroupTest& f) { f.champion(1, 5), f.regiment(2), f.regiment(3, 4, true), f.regiment(4); },
       {{1, 2}, {1, 3}, {3, 4}},
       1,
       {1, 2, 4, 3}},
      {"a regiment goes before a single-figure member",
       [](BattleGroupTest& f) { f.champion(1, 5), f.single(2), f.regiment(3); },
       {{1, 2}, {1, 3}},
       1,
       {1, 3, 2}},
      {"a stronger hero takes the lead and the old leader goes last",
       [](BattleGroupTest& f) { f.champion(1, 5), f.regiment(2), f.regiment(3), f.champion(4, 9); },
       {{1, 2}, {2, 3}, {3, 4}},
       4,
       {4, 2, 3, 1}},
      {"troops of other sides do not join",
       [](BattleGroupTest& f) { f.champion(1, 5), f.regiment(2)->side = 3; },
       {{1, 2}},
       -1,
       {}},
      {"a block mover does not join",
       [](BattleGroupTest& f) { f.champion(1, 5), f.regiment(2)->moveFlags = 1; },
       {{1, 2}},
       -1,
       {}},
      {"two troops of groups do not merge",
       [](BattleGroupTest& f) { f.champion(1, 5), f.regiment(2), f.champion(3, 5), f.regiment(4); },
       {{1, 2}, {3, 4}, {1, 3}},
       -1,
       {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs empty troop slots, so the fixture is rebuilt inside the loop.
    TearDown();
    SetUp();
    c.build(*this);
    int result = 0;
    for (const auto& [a, b] : c.joins) {
      result = join_battle_group(a, b);
      // Checked after each join, refused ones included, so a half-made link is caught where it
      // arises.
      expect_sound_chains(c.what);
    }
    EXPECT_EQ(result, c.lastResult);
    if (c.expected.empty()) {
      // Slots that the case left empty are null and are skipped.
      for (int t = 1; t < 8; ++t)
        if (troops[t]) {
          EXPECT_EQ(troops[t]->groupLink.get(), 0) << t;
        }
    } else {
      EXPECT_EQ(chain(c.expected[0]), c.expected);
    }
  }
}

TEST_F(BattleGroupTest, JoiningCopiesTheGroupFormationAlongTheChain) {
  champion(1, 5)->groupFormation = 2;
  regiment(2);
  regiment(3);
  join_battle_group(1, 2);
  // Names regiment 2 and not the leader; the formation must still reach regiment 3.
  join_battle_group(2, 3);
  EXPECT_EQ(troops[2]->groupFormation, 2);
  EXPECT_EQ(troops[3]->groupFormation, 2);
}

TEST_F(BattleGroupTest, LeavingKeepsTheRestTogetherUnlessTheGroupFallsApart) {
  struct Case {
    const char* what;
    int leaver;
    std::vector<int> expected;  // chain of troop 1 afterwards; empty: dissolved
  };
  // A leader's departure dissolves the group even though three troops remain, while another
  // member's leaves the rest linked in their old order.
  const std::vector<Case> cases = {
      {"a middle member leaves", 3, {1, 2, 4}},
      {"the last member leaves", 4, {1, 2, 3}},
      {"the leader leaves", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    champion(1, 5);
    // Builds the chain 1, 2, 3, 4 before each departure.
    for (int t = 2; t <= 4; ++t) {
      regiment(t);
      join_battle_group(1, t);
    }
    leave_battle_group(c.leaver);
    expect_sound_chains(c.what);
    EXPECT_EQ(troops[c.leaver]->groupLink.get(), 0);
    if (c.expected.empty())
      for (int t = 1; t <= 4; ++t) EXPECT_EQ(troops[t]->groupLink.get(), 0) << t;
    else
      EXPECT_EQ(chain(1), c.expected);
  }
}

// One remaining troop is no group, so its link has to be cleared along with the leaver's.
TEST_F(BattleGroupTest, TheLastMemberOfTwoLeavingDissolvesTheGroup) {
  champion(1, 5);
  regiment(2);
  ASSERT_EQ(join_battle_group(1, 2), 1);
  leave_battle_group(2);
  EXPECT_EQ(troops[1]->groupLink.get(), 0);
  EXPECT_EQ(troops[2]->groupLink.get(), 0);
}

TEST_F(BattleGroupTest, LocalChangesReachThePeersAndRemoteOnesAreNotSentBack) {
  orderFakes.multiplayer = 1;
  champion(1, 5);
  regiment(2);
  regiment(3);
  ASSERT_EQ(join_battle_group(1, 2), 1);
  ASSERT_EQ(sent_types(), std::vector<int>{kMsgAddUnitToGroup});
  // The message holds the two joined slots as 32-bit little-endian numbers.
  EXPECT_EQ(load_le<int32_t>(orderFakes.sent[0].bytes.data()), 1);
  EXPECT_EQ(load_le<int32_t>(orderFakes.sent[0].bytes.data() + 4), 2);

  // ~1 is -2: the sign marks the change as a peer's, and the complement gives back slot 1.
  EXPECT_EQ(join_battle_group(~1, 3), 1) << "the peer's join links the same way";
  EXPECT_EQ(chain(1), (std::vector<int>{1, 2, 3}));
  leave_battle_group(~2);
  EXPECT_EQ(chain(1), (std::vector<int>{1, 3}));
  // Still only the first join's message; echoing a peer's change would send it back to its origin.
  EXPECT_EQ(orderFakes.sent.size(), 1u);

  // A local leave is announced, and since only 1 and 3 were left it also ends the group.
  leave_battle_group(3);
  EXPECT_EQ(sent_types(), (std::vector<int>{kMsgAddUnitToGroup, kMsgSubUnitFromGroup}));
  expect_sound_chains("after the leave");
}

TEST_F(BattleGroupTest, AnotherMachinesTroopIsNotChangedLocally) {
  orderFakes.multiplayer = 1;
  champion(1, 5);
  // Controller 6 marks the regiment as another machine's, so this machine refuses the join and
  // sends nothing.
  regiment(2)->controller = 6;
  EXPECT_EQ(join_battle_group(1, 2), -1);
  EXPECT_TRUE(orderFakes.sent.empty());
}

TEST_F(BattleGroupTest, IndexesFromPeersOutsideTheTableAreRefused) {
  champion(1, 5);
  regiment(2);
  // For -5 the complement is 4, an ordinary slot with no troop, so that case also tries an empty
  // slot. As second argument it stays negative.
  for (int bad : {800, 4095, 70000, -5}) {
    EXPECT_EQ(join_battle_group(~bad, 2), -1) << bad;
    EXPECT_EQ(join_battle_group(~1, bad), -1) << bad;
    leave_battle_group(~bad);
  }
  EXPECT_EQ(troops[1]->groupLink.get(), 0);
}

TEST_F(BattleGroupTest, TheRefereeHearsOfGroupChangesInTutorials) {
  orderFakes.tutorial = 1;
  champion(1, 5);
  regiment(2);
  join_battle_group(1, 2);
  leave_battle_group(~2);
  // A join reports the second troop with 0, a leave the leaver with 1. The peer's leave is passed
  // on as ~2, not turned back into 2.
  EXPECT_EQ(orderFakes.refereeEvents,
            (std::vector<OrderFakes::Call>{{kRefereeGroupEvent, 2, 0}, {kRefereeGroupEvent, ~2, 1}}));
}

TEST_F(BattleGroupTest, MembersJoinTheAttackOfOneOfThem) {
  champion(1, 5);
  regiment(2)->targetTroop = 9;
  regiment(3)->troopClass = 36;
  regiment(4);
  for (int t = 2; t <= 4; ++t) join_battle_group(1, t);
  group_attack_leader_target(2, 1);
  // Troop 2's target 9 goes to members 1 and 4. Troop 3, of class 36, gets no order, nor does
  // troop 2 itself.
  EXPECT_EQ(orderFakes.attackOrders, (std::vector<OrderFakes::Call>{{1, 9, 2}, {4, 9, 2}}));

  orderFakes.attackOrders.clear();
  // Once troop 2 is in `B_KAMPF`, the same call gives no orders.
  troops[2]->state = B_KAMPF;
  group_attack_leader_target(2, 1);
  group_attack_leader_target(4, 3);
  EXPECT_TRUE(orderFakes.attackOrders.empty());
}

TEST_F(BattleGroupTest, AGroupFormationSendsEveryMemberToItsPlace) {
  Troop* leader = champion(1, 5);
  // Figure 120 is the hero's, 100 + 20 * 1. Moving it to (20, 20) sets the point from which the
  // members' places are counted.
  figures[120]->col = 20;
  figures[120]->row = 20;
  regiment(2, 4);
  join_battle_group(1, 2);
  ASSERT_EQ(set_group_formation(1, 0), 0);
  int col = 0, row = 0, facing = 0;
  group_member_slot(20, 20, 2, 0, leader->facing, &col, &row, &facing);
  // Pins the computed place, three columns left and two rows down from the leader, so the checks
  // below do not rest on the tested function alone.
  EXPECT_EQ(std::make_pair(col, row), std::make_pair(17, 22));
  EXPECT_EQ(troops[2]->state, B_BEWEGEN);
  // Figure 140 is the first of regiment 2.
  EXPECT_EQ(motion(140).targetCol, 17);
  EXPECT_EQ(motion(140).targetRow, 22);
  EXPECT_EQ(troops[2]->targetFormation, 16);
}

TEST_F(BattleGroupTest, AnEmptyLayoutChangesNothing) {
  champion(1, 5)->groupFormation = 1;
  regiment(2);
  join_battle_group(1, 2);
  // The result is 0 here as well as for a formation that was taken, so only `groupFormation` tells
  // them apart.
  EXPECT_EQ(set_group_formation(2, 5), 0);
  EXPECT_EQ(troops[1]->groupFormation, 1);
  EXPECT_EQ(troops[2]->state, B_NIX);
  battleGroupSlots[5][4] = 2;  // a place for the second member after the leader
  set_group_formation(2, 5);
  EXPECT_EQ(troops[1]->groupFormation, 5);
  EXPECT_EQ(troops[2]->groupFormation, 5);
}

TEST_F(BattleGroupTest, GroupStrengthCountsTheChainAndItsValues) {
  champion(1, 5);
  regiment(2)->value = 30;
  regiment(3)->value = 40;
  join_battle_group(1, 2);
  join_battle_group(1, 3);
  int sum = -1;
  // Asked through the last member, yet the whole chain counts: 5 + 30 + 40 = 75.
  EXPECT_EQ(group_strength(3, &sum), 3);
  EXPECT_EQ(sum, 75);
  EXPECT_EQ(group_strength(9, &sum), 0);
  // A troop without a group must overwrite the sum; otherwise the 75 from before would remain.
  EXPECT_EQ(sum, 0);
  store_group_formation(3, 6);
  for (int t = 1; t <= 3; ++t) EXPECT_EQ(troops[t]->groupFormation, 6) << t;
  dissolve_battle_group(2);
  for (int t = 1; t <= 3; ++t) EXPECT_EQ(troops[t]->groupLink.get(), 0) << t;
}

TEST_F(BattleGroupTest, TheChainWalkerListsTheGroupFromItsLeaderAndStopsAtABrokenLink) {
  for (int slot = 1; slot <= 5; ++slot) regiment(slot);
  // Writes raw links, since the broken chains below could not be set up by proper joins: `link(1,
  // 1, 3)` stores 0x00010003.
  auto link = [](int t, int leader, int next) { troops[t]->groupLink = leader << 16 | next; };
  // Must have room for `kGroupChainLimit` entries, because a cycle fills it completely.
  int members[kGroupChainLimit];
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<int> expected;
  };
  // The walk keeps what it collected before the fault and leaves out the faulty entry: with 3
  // pointing to empty slot 9, the result is 1, 3.
  const Case cases[] = {
      {"a whole chain", [&] { link(1, 1, 3), link(3, 1, 2), link(2, 1, kGroupEnd); }, {1, 3, 2}},
      {"a member of another group", [&] { link(1, 1, 3), link(3, 4, kGroupEnd); }, {1}},
      {"an empty slot", [&] { link(1, 1, 3), link(3, 1, 9); }, {1, 3}},
      {"a slot past the table", [&] { link(1, 1, 3), link(3, 1, 0xfffe); }, {1, 3}},
      {"a troop outside any group", [&] { link(1, 1, 5), troops[5]->groupLink = 0; }, {1}},
      {"no group at all", [&] { troops[1]->groupLink = 0; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int slot = 1; slot <= 5; ++slot) troops[slot]->groupLink = 0;
    c.arrange();
    const int n = battle_group_chain(1, members);
    // Only the first n entries are compared; what lies behind them is no part of the result.
    EXPECT_EQ(std::vector<int>(members, members + n), c.expected);
  }
}

TEST_F(BattleGroupTest, TheChainWalkerEndsACycleAfterEightHundredSteps) {
  regiment(1);
  regiment(2);
  troops[1]->groupLink = 1 << 16 | 2;
  troops[2]->groupLink = 1 << 16 | 1;  // back to the leader: a cycle
  int members[kGroupChainLimit];
  // Entries repeat as 1, 2, 1, 2 until the limit, so a caller can meet the same troop more than
  // once.
  EXPECT_EQ(battle_group_chain(1, members), kGroupChainLimit);
}
