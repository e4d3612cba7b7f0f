/*
 * Checks the fires and craters that explosions leave on the map: the object created, the cell bits
 * or terrain changed, the cells painted and the messages sent. The fixture's fakes supply the
 * clock, the random rolls and the network role, and they record painting and sending. Rolls are
 * consumed in order, so a test's list has to match the sequence of draws in the code. Both makers
 * first decide by the acting troop whether this machine may act, and repeated hits on the same
 * spot reuse the existing object.
 */
#include <gtest/gtest.h>

#include "battle/troops/burn_marks.h"
#include "battle/troops/map_messages.h"
#include "map_fixture.h"

namespace {

using BurnMarks = MapTest;

TEST_F(BurnMarks, ABurnableCellGetsTheBurningBitAColourAndOneFire) {
  make_map(4, 4);
  // Bit 0x2000 makes the cell burnable, and the fire adds 0x8000, which gives 0xa000.
  area(1, 2).areaBits = 0x2000;
  fakes.seconds = 500;
  fakes.rolls = {5};  // the variant; the colours and the start roll come up 0
  const int fire = make_burn_mark(kActorNone, 1, 2, 9, 1, 0);
  ASSERT_GT(fire, 0);
  EXPECT_EQ(area(1, 2).areaBits, 0xa000);
  const MapObject& o = mapObjects[fire];
  EXPECT_EQ(o.type, kObjFire);
  EXPECT_EQ((std::vector<int>{o.params[0], o.params[1], o.params[2]}), (std::vector<int>{5, 20, 10}));
  EXPECT_EQ(o.graphicId, 4);  // strength capped
  EXPECT_EQ(o.extra, 500);
  ASSERT_EQ(fakes.painted.size(), 1u);
  EXPECT_EQ(fakes.painted[0].colour, 27 << 11 | 30 << 5);  // the reddest, darkest 5-6-5 fire colour

  // A cell that burns already returns the complement of its fire's index. This is negative, so
  // callers can tell it from a new fire and still recover the index with another ~.
  EXPECT_EQ(make_burn_mark(kActorNone, 1, 2, 2, 1, 0), ~fire);  // burns already
  EXPECT_EQ(mapObjects[fire].graphicId, 4);
  EXPECT_EQ(chain(1, 2).size(), 1u);
}

TEST_F(BurnMarks, AFireStartsInThePastByItsNegativeStrengthOrARandomSecond) {
  make_map(4, 4);
  for (CellArea& a : areas_) a.areaBits = 0x4000;
  fakes.seconds = 100;
  // One roll for the variant and two for each of eight colours make 17, so the 7 that follows is
  // the start roll.
  fakes.rolls.assign(17, 0);  // the variant and the eight colours
  fakes.rolls.push_back(7);   // start: 100 - 7 % 4
  EXPECT_EQ(mapObjects[make_burn_mark(kActorNone, 0, 0, 2, 1, 0)].extra, 97);
  // A strength of -3 puts the start at 87, thirteen seconds back, instead of using the random
  // offset of at most three.
  EXPECT_EQ(mapObjects[make_burn_mark(kActorNone, 1, 0, -3, 1, 0)].extra, 87);
}

TEST_F(BurnMarks, FireColoursFollowThePixelFormatAndCycleThroughEight) {
  make_map(12, 1);
  for (CellArea& a : areas_) a.areaBits = 0x2000;
  fakes.rgb565 = 0;
  fakes.rolls = {0};
  // The first roll of each pair raises red above 27: colour 0 gets 27 and colour 4 gets 27 + 4 =
  // 31, the largest value in five bits. With 5-5-5 pixels red sits at bit 10 instead of 11.
  for (int i = 0; i < 8; ++i) fakes.rolls.insert(fakes.rolls.end(), {i % 5, 4});  // red, green
  for (int c = 0; c < 10; ++c) make_burn_mark(kActorNone, c, 0, 1, 1, 0);
  ASSERT_EQ(fakes.painted.size(), 10u);
  EXPECT_EQ(fakes.painted[0].colour, 27 << 10 | 18 << 5);
  EXPECT_EQ(fakes.painted[4].colour, 31 << 10 | 18 << 5);
  // Ten fires use eight colours, so the ninth and tenth repeat the first and second.
  EXPECT_EQ(fakes.painted[8].colour, fakes.painted[0].colour);
  EXPECT_EQ(fakes.painted[9].colour, fakes.painted[1].colour);
}

TEST_F(BurnMarks, OnlyBurnableCellsOrKindTwoOnDryGroundBurn) {
  make_map(4, 4);
  cell(2, 0).terrain = 11;
  // A refusal returns -1 and leaves no bit, object or paint behind. Kind 1 needs a burnable cell,
  // whereas kind 2 lights the same cell in the last check.
  EXPECT_EQ(make_burn_mark(kActorNone, 0, 0, 1, 1, 0), -1);
  EXPECT_EQ(make_burn_mark(kActorNone, 2, 0, 1, 2, 0), -1);  // water
  EXPECT_EQ(make_burn_mark(kActorNone, 4, 0, 1, 2, 0), -1);  // off the map
  EXPECT_EQ(area(0, 0).areaBits, 0);
  EXPECT_TRUE(chain(0, 0).empty());
  EXPECT_TRUE(fakes.painted.empty());
  EXPECT_GT(make_burn_mark(kActorNone, 0, 0, 1, 2, 0), 0);
}

TEST_F(BurnMarks, InANetworkGameTheMessageGoesOutEvenWhenNothingBurns) {
  make_map(4, 4);
  fakes.multiplayer = 1;
  fakes.host = 1;
  fakes.rolls = {6};
  EXPECT_EQ(make_burn_mark(kActorNone, 3, 1, 7, 1, 0), -1);
  ASSERT_EQ(fakes.sent.size(), 1u);
  uint8_t want[kMakeFireBytes];
  // The message carries the strength already capped from 7 to 4 and the rolled variant 6, so both
  // are settled before the cell is tested.
  write_make_fire(want, kActorNone, 3, 1, 4, 1, 6);
  EXPECT_EQ(fakes.sent[0].type, MSG_MAKE_FIRE);
  EXPECT_EQ(fakes.sent[0].bytes, std::vector<uint8_t>(want, want + sizeof want));
}

TEST_F(BurnMarks, NetworkRulesDecideWhoBurnsAndWhoSends) {
  make_map(4, 4);
  for (CellArea& a : areas_) a.areaBits = 0x2000;
  fakes.multiplayer = 1;
  ASSERT_EQ(alloc_troop(4), 1);
  troops[4]->controller = 5;  // another machine's troop
  ASSERT_EQ(alloc_troop(6), 1);
  troops[6]->controller = 1;

  // The result 0 means that this machine must not act, unlike the -1 of a cell that cannot burn. A
  // joiner gets it without an actor, and so does a troop controlled elsewhere.
  EXPECT_EQ(make_burn_mark(kActorNone, 0, 0, 1, 1, 0), 0);  // a joiner without an actor
  EXPECT_EQ(make_burn_mark(4, 0, 0, 1, 1, 0), 0);
  EXPECT_EQ(make_crater(kActorNone, 0, 0), 0);
  EXPECT_EQ(make_crater(4, 0, 0), 0);
  EXPECT_TRUE(fakes.sent.empty());
  EXPECT_TRUE(chain(0, 0).empty());

  // A received mark is applied but not sent on; otherwise the machines would keep echoing each
  // other's messages.
  const int peers = make_burn_mark(kActorRemote, 0, 0, 1, 1, 3);
  ASSERT_GT(peers, 0);
  EXPECT_EQ(mapObjects[peers].params[0], 3);  // the received variant
  EXPECT_GT(make_crater(kActorRemote, 2, 2), 0);
  EXPECT_TRUE(fakes.sent.empty());

  EXPECT_GT(make_burn_mark(6, 1, 0, 1, 1, 0), 0);
  EXPECT_GT(make_crater(6, 0, 3), 0);
  ASSERT_EQ(fakes.sent.size(), 2u);
  EXPECT_EQ(fakes.sent[0].type, MSG_MAKE_FIRE);
  uint8_t krater[kMakeKraterBytes];
  write_make_krater(krater, 6, 0, 3);
  EXPECT_EQ(fakes.sent[1].type, MSG_MAKE_KRATER);
  EXPECT_EQ(fakes.sent[1].bytes, std::vector<uint8_t>(krater, krater + sizeof krater));
}

using Craters = MapTest;

TEST_F(Craters, ACraterIsMadeOnTheCentreAndPaintsItAndItsNeighbours) {
  make_map(6, 6);
  fakes.rolls = {3, 10};
  const int crater = make_crater(kActorNone, 2, 2);
  ASSERT_GT(crater, 0);
  const MapObject& o = mapObjects[crater];
  EXPECT_EQ(o.type, kObjCrater);
  // The rolls 3 and 10 come out as 10 + 3 = 13 and 10 + 10 = 20.
  EXPECT_EQ((std::vector<int>{o.params[0], o.params[1], o.params[2]}), (std::vector<int>{0, 13, 20}));
  EXPECT_EQ(o.graphicId, 0x4702);
  // Seven cells are the centre and its six neighbours.
  EXPECT_EQ(fakes.painted.size(), 7u);
  for (const PaintedCell& p : fakes.painted) EXPECT_EQ(p.colour, 0xcd60);
  cell(4, 4).terrain = kTerrainRock;
  // Cell (4, 4) is three steps from (2, 2), just far enough to get a crater of its own, and rock
  // starts in a separate graphic sequence.
  EXPECT_EQ(mapObjects[make_crater(kActorNone, 4, 4)].graphicId, 0x46f8);
}

TEST_F(Craters, ASecondCraterDeepensTheFirstWithEvenOddsAndNeverAddsOne) {
  make_map(6, 6);
  cell(2, 2).terrain = kTerrainRock;
  const int crater = make_crater(kActorNone, 2, 2);
  fakes.painted.clear();
  // Rolls of 0 leave the crater as it is, rolls of 1 deepen it; the deepest step stays.
  fakes.rolls = {0, 1, 0, 1, 1, 1};
  // Only a roll of 1 moves on: 0x46f8, 0x46fa, 0x46fe, 0x46ff. The sixth roll is also 1 but finds
  // the deepest graphic.
  const int want[] = {0x46f8, 0x46fa, 0x46fa, 0x46fe, 0x46ff, 0x46ff};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(make_crater(kActorNone, 2, 2), crater);
    EXPECT_EQ(mapObjects[crater].graphicId, want[i]) << i;
  }
  EXPECT_EQ(chain(2, 2).size(), 1u);
  EXPECT_TRUE(fakes.painted.empty());
}

TEST_F(Craters, ACraterWithinTwoStepsIsDeepenedInsteadOfMakingANewOne) {
  make_map(8, 8);
  const int near = make_crater(kActorNone, 3, 2);
  fakes.painted.clear();
  fakes.rolls = {1};
  EXPECT_EQ(make_crater(kActorNone, 3, 4), near);  // two rows straight up: the second ring
  EXPECT_EQ(mapObjects[near].graphicId, 0x4704);
  EXPECT_TRUE(chain(3, 4).empty());
  // The centre and first ring are painted while they are searched, before the second ring turns up
  // the old crater. The paint therefore stays although no new crater is made.
  EXPECT_EQ(fakes.painted.size(), 7u);          // the centre and its neighbours were looked at first
  EXPECT_GT(make_crater(kActorNone, 3, 7), 0);  // three rows away
}

TEST(CraterGraphics, EachStepDeepensWithinItsOwnSequenceUpToTheDeepest) {
  // Graphics outside a sequence, such as 0x4703, come back unchanged, just like the deepest ones.
  const std::pair<int, int> steps[] = {{0x4702, 0x4704}, {0x4708, 0x470a}, {0x470a, 0x470b}, {0x470b, 0x470b},
                                       {0x46fa, 0x46fe}, {0x46ff, 0x46ff}, {0x4703, 0x4703}};
  for (const auto& [from, to] : steps) EXPECT_EQ(deeper_crater_graphic(from), to) << std::hex << from;
}

TEST_F(Craters, WaterWallsCavesAndStructuresRefuseACrater) {
  for (int terrain : {10, 11, 12, 13, 24, 18, 20, 25}) {
    make_map(3, 3);
    cell(1, 1).terrain = static_cast<int8_t>(terrain);
    EXPECT_EQ(make_crater(kActorNone, 1, 1), 0) << terrain;
    EXPECT_TRUE(chain(1, 1).empty());
  }
  make_map(3, 3);
  // Bit 15 is set here together with an actual reference, 2; the terrain itself would allow a
  // crater.
  area(1, 1).complexRef = 0x8002;
  EXPECT_EQ(make_crater(kActorNone, 1, 1), 0);
  EXPECT_EQ(make_crater(kActorNone, 3, 1), 0);
}

TEST_F(Craters, TheCentreBecomesHardGroundOnlyWhenThatIsCostlier) {
  struct Case {
    int terrain, cost;
    int after;
  };
  // Hard ground costs 5. Cost 2 is replaced, while an equal 5 and a higher 9 stay. Terrain 9 is an
  // exception: it costs only 1 and still keeps its type.
  const Case cases[] = {{0, 2, kTerrainHard}, {6, 5, 6}, {4, 9, 4}, {9, 1, 9}};
  for (const Case& c : cases) {
    make_map(3, 3);
    fakes.terrainCost[kTerrainHard] = 5;
    fakes.terrainCost[c.terrain] = c.cost;
    cell(1, 1).terrain = static_cast<int8_t>(c.terrain);
    EXPECT_GT(make_crater(kActorNone, 1, 1), 0);
    EXPECT_EQ(cell(1, 1).terrain, c.after) << c.terrain;
  }
}

}  // namespace
