/*
 * Checks how a spirit troop is summoned around a cell and how a peer rebuilds it from the host's
 * message. Each test starts from a caster in slot 5, whose controller and owner the spirits must
 * take over. The building machine picks the figures and cells and sends them in one message. The
 * bytes kept by the fixture are then handed to receive_summon_message, which must put the same
 * figures into the same cells. Messages with a wrong sender, size or field must leave the world as
 * it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "battle/control/summon_circle.h"
#include "battle/control/summon_messages.h"
#include "battle/control/summon_receive.h"
#include "summon_fixture.h"

namespace summon_spirit_test {

namespace {

constexpr int kCaster = 5;

class SpiritTest : public SummonTest {
 protected:
  // The base set-up runs first because it lays out the map the caster is placed on. Controller 3
  // and owner 2 differ, so a summoning that mixes up the two fields is noticed.
  void SetUp() override {
    SummonTest::SetUp();
    soldier(kCaster, 20, 3, 3);
    troops[kCaster]->controller = 3;
    troops[kCaster]->owner = 2;
  }
  // The spirit figures of a troop: column, row, figure index and class letter.
  struct Placed {
    int col, row, figure, letter;
  };
  // Reads the figures in the order of the troop's list, so two snapshots can be compared index by
  // index.
  static std::vector<Placed> placed(int troop) {
    std::vector<Placed> out;
    const Troop& t = *troops[troop];
    for (int i = 0; i < t.figureCount; ++i) {
      const Figure& f = *figures[t.figureList[i]];
      out.push_back({f.col, f.row, t.figureList[i], f.classLetter});
    }
    return out;
  }
};

TEST_F(SpiritTest, TheSpiritTroopHasTheAskedFiguresAroundTheCellWithTheVariantForANegativeCount) {
  // The sign of the count picks the class letter and its size the number of figures: -3 gives
  // three variant spirits, and 12 is cut to the limit of 10.
  struct Case {
    int n, figures, letter;
  } cases[] = {{2, 2, kSpiritClassLetter}, {-3, 3, kSpiritVariantLetter}, {12, 10, kSpiritClassLetter}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // The rolls spread over the range 0 to 32767 (0, 7919, 15838, 23757, 31676, 6827 and so on),
    // so the figures do not all ask for the same cell.
    for (int i = 0; i < 400; ++i) effects.rolls.push_back(i * 7919 % 32768);  // scattered figures
    const int troop = summon_spirit_troop(kCaster, 15, 15, c.n);
    ASSERT_GE(troop, 0);
    const Troop& t = *troops[troop];
    EXPECT_STREQ(t.name, "Geist");
    EXPECT_STREQ(t.text, "Geist");
    EXPECT_EQ(t.side, 4);
    EXPECT_EQ(t.hitPoints, 1000);
    EXPECT_EQ(t.aiStance, 153);
    EXPECT_EQ(t.speedPercent, 200);
    EXPECT_EQ(t.controller, 3);
    EXPECT_EQ(t.owner, 2);
    EXPECT_EQ(t.figureCount, c.figures);
    EXPECT_EQ(t.fullStrength, c.figures);
    for (const Placed& p : placed(troop)) {
      EXPECT_EQ(p.letter, c.letter);
      // Column and row offsets together may reach 14, which bounds how far a spirit can be
      // scattered from the asked cell.
      EXPECT_LE(std::abs(p.col - 15) + std::abs(p.row - 15), 14);
      EXPECT_EQ(cell(p.col, p.row).figureSlots[0], p.figure) << "alone in the first slot of its cell";
      EXPECT_EQ(figures[p.figure]->hp, 1000);
      EXPECT_EQ(figures[p.figure]->troop, troop);
      EXPECT_NE(figures[p.figure]->figureFlags & 0x40, 0);
      EXPECT_EQ(figures[p.figure]->anims[9].value(), 1u);
    }
  }
}

TEST_F(SpiritTest, WithEveryCellAroundTakenTheSpiritTroopKeepsNoFigures) {
  // Only the third slot is filled, so a cell must count as taken even while its first slot is
  // free. The troop itself is still made and returned, but with no figures.
  for (int r = 0; r < mapHeight; ++r)
    for (int c = 0; c < mapWidth; ++c)
      if (cell(c, r).figureSlots[0] == 0) cell(c, r).figureSlots[2] = 3999;
  const int troop = summon_spirit_troop(kCaster, 15, 15, 4);
  ASSERT_GE(troop, 0);
  EXPECT_EQ(troops[troop]->figureCount, 0);
}

TEST_F(SpiritTest, AJoiningMachineBuildsNothingAndTheHostsMessageRebuildsTheSameTroopThere) {
  play_as(2);
  EXPECT_EQ(summon_spirit_troop(kCaster, 15, 15, -3), -1);
  EXPECT_TRUE(sent.empty());

  play_as(1);
  effects.die = 5;
  const int troop = summon_spirit_troop(kCaster, 15, 15, -3);
  ASSERT_GE(troop, 0);
  // The snapshot has to be taken before the wipe below, which clears the figures it reads.
  const auto host = placed(troop);
  const auto told = sent_of(kMsgSummonGhost);
  ASSERT_EQ(told.size(), 1u);
  ASSERT_EQ(told[0].bytes.size(), static_cast<size_t>(kSummonGhostBytes));

  // The same world before the summoning, as the peer has it.
  for (const Placed& p : host) {
    cell(p.col, p.row).figureSlots[0] = 0;
    std::memset(figures[p.figure], 0, sizeof(Figure));
  }
  // Only the contents are zeroed and the pointers stay, so the receiver has to accept a cleared
  // troop and cleared figures as free.
  std::memset(troops[troop], 0, sizeof(Troop));
  // The fixture still plays the host here; the true argument alone marks the message as coming
  // from the host.
  EXPECT_TRUE(receive_summon_message(kMsgSummonGhost, true, told[0].bytes.data(), kSummonGhostBytes));
  const auto peer = placed(troop);
  ASSERT_EQ(peer.size(), 3u);
  for (size_t i = 0; i < peer.size(); ++i) {
    EXPECT_EQ(peer[i].col, host[i].col);
    EXPECT_EQ(peer[i].row, host[i].row);
    EXPECT_EQ(peer[i].figure, host[i].figure);
    EXPECT_EQ(peer[i].letter, kSpiritVariantLetter);
  }
  EXPECT_STREQ(troops[troop]->name, "Geist");
}

TEST_F(SpiritTest, APeerDropsASpiritMessageThatIsNotTheHostsOrNamesSomethingOutOfRange) {
  struct Case {
    const char* name;
    bool fromHost;
    SpiritMessage m;
  };
  // This message is valid in every field, as the end of the test shows, and each case below spoils
  // one thing about it.
  SpiritMessage good;
  good.troop = 40;
  good.caster = kCaster;
  good.count = 1;
  good.cols[0] = 10;
  good.rows[0] = 10;
  good.figures[0] = 900;
  auto with = [&](auto change) {
    SpiritMessage m = good;
    change(m);
    return m;
  };
  // Most values lie one step past a limit: troop 800 after 799, eleven figures after ten, row 32
  // on a map of 32 rows. INT32_MIN has no positive counterpart in 32 bits, so taking its absolute
  // value cannot be relied on to expose it.
  const Case cases[] = {
      {"from another machine", false, good},
      {"troop 800", true, with([](SpiritMessage& m) { m.troop = 800; })},
      {"negative troop", true, with([](SpiritMessage& m) { m.troop = -1; })},
      {"caster beyond the table", true, with([](SpiritMessage& m) { m.caster = 810; })},
      {"eleven figures", true, with([](SpiritMessage& m) { m.count = 11; })},
      {"eleven variant figures", true, with([](SpiritMessage& m) { m.count = -11; })},
      {"the least count a word holds", true, with([](SpiritMessage& m) { m.count = INT32_MIN; })},
      {"figure 0", true, with([](SpiritMessage& m) { m.figures[0] = 0; })},
      {"figure 4000", true, with([](SpiritMessage& m) { m.figures[0] = 4000; })},
      {"a living figure", true, with([](SpiritMessage& m) { m.figures[0] = 20; })},
      {"cell off the map", true, with([](SpiritMessage& m) { m.rows[0] = 32; })},
      {"a standing troop", true, with([](SpiritMessage& m) { m.troop = kCaster; })},
  };
  // A loaded animation makes the caster's figure 20 count as living, which the "a living figure"
  // case depends on.
  figures[20]->anims[0].raw = 10000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t bytes[kSummonGhostBytes];
    write_summon_ghost(bytes, c.m);
    // True comes back for refused messages too, so it does not say that a troop was built; only
    // the state of the world tells.
    EXPECT_TRUE(receive_summon_message(kMsgSummonGhost, c.fromHost, bytes, kSummonGhostBytes));
    EXPECT_EQ(troops[40], nullptr);
    EXPECT_EQ(cell(10, 10).figureSlots[0], 0);
    EXPECT_STRNE(troops[kCaster]->name, "Geist");
  }
  // The builder is also called directly, because it must refuse this count without help from the
  // receiving function.
  EXPECT_FALSE(build_spirit_troop_from_host(with([](SpiritMessage& m) { m.count = INT32_MIN; })));
  EXPECT_EQ(troops[40], nullptr);
  uint8_t bytes[kSummonGhostBytes];
  write_summon_ghost(bytes, good);
  // One byte less is refused and the same bytes at full length are accepted, so the size alone
  // made the difference.
  EXPECT_TRUE(receive_summon_message(kMsgSummonGhost, true, bytes, kSummonGhostBytes - 1));
  EXPECT_EQ(troops[40], nullptr) << "short";
  EXPECT_TRUE(receive_summon_message(kMsgSummonGhost, true, bytes, kSummonGhostBytes));
  ASSERT_NE(troops[40], nullptr);
  EXPECT_EQ(cell(10, 10).figureSlots[0], 900);
}

}  // namespace
}  // namespace summon_spirit_test
