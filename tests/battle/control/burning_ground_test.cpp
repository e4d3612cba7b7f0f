/*
 * Checks a ground fire from its start to the last cooling, and the message by which a host shares
 * burnt cells with its peers. A fire begins with start_ground_fire and then lives in an effect
 * slot, so the tests move it on by calling tick_effect_slots and read its progress from the slot's
 * arcA and arcB. What it did to the map is read from the cell graphics, which are given one
 * distinct value per scorch stage. Slots, cells and transition tables are shared state, so loops
 * over cases put back what the previous case changed.
 */
#include "battle/control/burning_ground.h"

#include <gtest/gtest.h>

#include "battle/troops/map_objects.h"
#include "battle/troops/terrain_change.h"
#include "summon_fixture.h"

namespace burning_ground_test {

namespace {

constexpr int kCaster = 5;
constexpr int kStage[4] = {500, 501, 502, 503};  // ground graphics of the scorch stages
constexpr int kPlain = 7;

class BurningGroundTest : public SummonTest {
 protected:
  void SetUp() override {
    SummonTest::SetUp();
    // The four stage graphics must differ from each other and from kPlain, because showing() tells
    // a stage by the cell's graphic alone.
    for (int s = 0; s < 4; ++s) transitionBaseTiles[s] = static_cast<uint16_t>(kStage[s]);
    for (MapCell& c : cells) c.graphic = kPlain;
    soldier(kCaster, 20, 2, 2)->hp = 100;
    troops[kCaster]->magic = 3;
  }
  void TearDown() override {
    reset_transition_tables();
    SummonTest::TearDown();
  }
  int showing(int stage) const {
    int n = 0;
    for (const MapCell& c : cells) n += c.graphic == kStage[stage];
    return n;
  }
  // Starts a fire and runs the passes of its fall.
  int land_fire(int col, int row) {
    // Stops at the first pass that leaves startHeight below 171, when no cell is alight yet, so
    // the caller's next pass is the first one that spreads. EXPECT_GE does not end the function,
    // hence the loop checks the slot again before using it as an index.
    const int slot = start_ground_fire(kCaster, col, row);
    EXPECT_GE(slot, 0);
    while (slot >= 0 && effectSlots[slot].startHeight >= 171) tick_effect_slots(50, 0);
    return slot;
  }
};

TEST_F(BurningGroundTest, AMagicThreeCasterSetsSixteenToTwentyFourCellsAlight) {
  struct Case {
    int roll, cells;
  } cases[] = {{0, 16}, {8, 24}, {9, 16}, {13, 20}};
  // The count is 16 + roll % 9: a roll of 8 gives 24, 9 wraps back to 16, and 13 leaves 4 and
  // gives 20.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    effects.rolls = {c.roll};
    const int slot = start_ground_fire(kCaster, 15, 15);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(effectSlots[slot].arcB, c.cells);
    reset_effect_slots();
  }
}

TEST_F(BurningGroundTest, WithFiftyTickPassesTheFireSpreadsSixCellsAPassAndHurtsTheirFigures) {
  Figure* centre = soldier(1, 11, 15, 15);
  const int slot = land_fire(15, 15);
  tick_effect_slots(50, 1);
  EXPECT_EQ(effectSlots[slot].arcA, 6);
  EXPECT_EQ(showing(1), 6);
  EXPECT_EQ(centre->hp, 70) << "30 + 0 with a die of 0";
  // Six more cells burn on each pass until the planned count is reached. With 16 cells that would
  // be 6, 12 and then 16.
  tick_effect_slots(50, 2);
  EXPECT_EQ(showing(1), 12);
}

TEST_F(BurningGroundTest, WaterNeverBurns) {
  struct Case {
    const char* name;
    int waterRing;  // cells of rings 0..waterRing around the target are water
    int alight;
  } cases[] = {{"a water target", 0, 0}, {"a burning cell among water", 9, 0}, {"dry ground", -1, 16}};
  // A ring of 0 wets the target alone, and the fire then lights nothing although the cells around
  // it are dry. A ring of 9 followed by drying the centre leaves one cell that can burn, and -1
  // skips the wetting loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (MapCell& m : cells) {
      m.graphic = kPlain;
      m.terrain = 0;
    }
    for (int r = 0; r <= c.waterRing; ++r)
      walkRing({15, 15}, r, 0, 2, true, [&](HexCell h) { cell(h.col, h.row).terrain = 10; });
    if (c.waterRing > 0) cell(15, 15).terrain = 0;  // only the centre is dry
    const int slot = land_fire(15, 15);
    for (int i = 0; i < 10; ++i) tick_effect_slots(50, i);
    // arcA counts the cells dealt with, not those that caught fire, so it reaches 16 even over
    // water; ten passes are more than the three that 16 cells need.
    EXPECT_EQ(effectSlots[slot].arcA, 16) << "the count runs on";
    EXPECT_EQ(showing(1), c.waterRing > 0 ? 1 : c.alight);
    reset_effect_slots();
  }
}

TEST_F(BurningGroundTest, TheFirstCoolingReachesElevenRingsAndTheLaterOnesTen) {
  const int slot = land_fire(15, 15);
  // Ten columns away in the same row is ring 10, which only the first cooling covers (rings 0 to
  // 10). This cell therefore stops at stage 2, while the centre is cooled again and again until it
  // shows stage 0.
  cell(25, 15).graphic = kStage[1];  // alight in ring 10
  // The limit of 100 passes keeps the test from hanging should the slot never end.
  int pass = 0;
  while (effect_slot_kind(slot) == 40 && pass < 100) tick_effect_slots(50, pass++);
  EXPECT_EQ(effect_slot_kind(slot), kEffectFree);
  EXPECT_EQ(cell(15, 15).graphic, kStage[0]) << "the final burnt ground";
  EXPECT_EQ(cell(25, 15).graphic, kStage[2]);
  EXPECT_EQ(showing(0), 16);
  EXPECT_EQ(pass, 31) << "1500 ticks after landing";
}

TEST_F(BurningGroundTest, CoolingSwapsTheNeighboursTransitionsForThoseOfTheNewStage) {
  for (int k = 0; k < kTransitionMasks; ++k)
    for (int s = 0; s < 4; ++s) transitionTiles[s][k] = static_cast<uint16_t>(600 + 100 * s + k);
  cell(10, 10).graphic = kStage[1];
  // Stage s and mask k give the graphic 600 + 100 * s + k, so 705 is mask 5 of stage 1 and must
  // become 805, the same mask of stage 2. Both objects stand on a neighbour of the reskinned cell.
  const int a = create_map_object(1, 0, 0, 0, 700 + 5, kCreateAlways, 11, 10, 0);
  const int b = create_map_object(1, 0, 0, 0, 42, kCreateAlways, 11, 10, 0);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  reskin_burnt_transitions(10, 10, 1, 2);
  EXPECT_EQ(mapObjects[a].graphicId, 800 + 5);
  EXPECT_EQ(mapObjects[b].graphicId, 42) << "not a transition of stage 1";
}

TEST_F(BurningGroundTest, AHostTellsEachCellBeforeChangingItAndAJoiningMachineChangesNone) {
  struct Case {
    int machine, messages, alight;
  } cases[] = {{0, 0, 6}, {1, 6, 6}, {2, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    play_as(c.machine);
    for (MapCell& m : cells) m.graphic = kPlain;
    sent.clear();
    const int slot = land_fire(15, 15);
    // Runs at the moment of sending and looks up the graphic of the cell named by the third word,
    // at byte 8. Had the cell been changed first, the probe would hold kStage[1] instead of
    // kPlain.
    probe = [](const uint8_t* b) { return static_cast<int>(mapCells[read_le32(b + 8)].graphic); };
    tick_effect_slots(50, 1);
    EXPECT_EQ(effectSlots[slot].arcA, 6) << "every machine counts";
    EXPECT_EQ(showing(1), c.alight);
    const auto told = sent_of(kMsgSetVerbrennt);
    ASSERT_EQ(static_cast<int>(told.size()), c.messages);
    for (const SentMessage& m : told) {
      EXPECT_EQ(m.word(2), m.word(1) * mapWidth + m.word(0));
      EXPECT_EQ(m.word(3), 1);
      EXPECT_EQ(m.probe, kPlain) << "sent before the cell changed";
      EXPECT_EQ(cells[m.word(2)].graphic, kStage[1]);
    }
    reset_effect_slots();
  }
}

TEST_F(BurningGroundTest, APeerAppliesOnlyTheHostsCellsWithinTheMap) {
  struct Case {
    const char* name;
    bool fromHost;
    int words[4];
    int size;
    bool applied;
  } cases[] = {
      {"from another machine", false, {4, 4, 4 * 32 + 4, 1}, kSetVerbrenntBytes, false},
      {"negative cell index", true, {40, 40, -1, 1}, kSetVerbrenntBytes, false},
      {"cell index past the map", true, {40, 40, 32 * 32, 1}, kSetVerbrenntBytes, false},
      {"stage 4", true, {4, 4, 4 * 32 + 4, 4}, kSetVerbrenntBytes, false},
      {"short", true, {4, 4, 4 * 32 + 4, 1}, kSetVerbrenntBytes - 1, false},
      {"from the host", true, {4, 4, 4 * 32 + 4, 1}, kSetVerbrenntBytes, true},
  };
  // The map is kept between cases, so the one accepted message has to come last; after it every
  // later count would be 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t bytes[kSetVerbrenntBytes];
    for (int i = 0; i < 4; ++i) store_le<int32_t>(bytes + 4 * i, c.words[i]);
    // The handler returns true for a message of its own kind even when it rejects the contents, so
    // only the map shows whether the message was applied.
    EXPECT_TRUE(receive_set_verbrennt(kMsgSetVerbrennt, c.fromHost, bytes, c.size));
    EXPECT_EQ(showing(1), c.applied ? 1 : 0);
  }
  EXPECT_EQ(cell(4, 4).graphic, kStage[1]);
  EXPECT_FALSE(receive_set_verbrennt(kMsgSetVerbrennt + 1, true, nullptr, 0));
}

}  // namespace
}  // namespace burning_ground_test
