/*
 * Steps a single worker through building bridges, fords and towers and checks the terrain, the
 * site object and the messages that result. A worker alternates between a building half and a
 * carrying half, told apart by kFlagCarrying; build_step forces the building half so that progress
 * can be counted call by call. Progress lives in the site's map object and not in the worker. The
 * sent messages are recorded in two parallel lists, which the peer tests decode or feed back into
 * receive_building_message. The last tests cover where material is fetched and where a troop
 * member may stand.
 */
#include "battle/troops/building_steps.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/troops/building_messages.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/supply_point.h"
#include "movement_fixture.h"

namespace {

// Filled in step by record_send, so entry i of one list belongs to entry i of the other. They
// outlive a test, which is why SetUp empties them.
std::vector<std::vector<uint8_t>> sentPayloads;
std::vector<int> sentTypes;
// Records the building messages (the map objects' own messages are tested with them).
int record_send(int, const void* payload, int size, int type) {
  // Other message types still report success with 1, so the sender carries on as usual but the
  // counts here hold building messages only.
  if (type != MSG_UPDATE_BRUECKE && type != MSG_UPDATE_TURM) return 1;
  const auto* p = static_cast<const uint8_t*>(payload);
  sentPayloads.emplace_back(p, p + size);
  sentTypes.push_back(type);
  return 1;
}
// Reads the payload as little-endian 32-bit words: bytes 12 00 00 00 in hex become 0x12. A tail
// shorter than four bytes is left out.
std::vector<int> words_of(const std::vector<uint8_t>& bytes) {
  std::vector<int> out;
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    out.push_back(static_cast<int>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | bytes[i + 3] << 24));
  return out;
}

// A one-figure worker (troop 2, figure 10) of the local player on an open 16 x 14 map.
class Building : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    sentPayloads.clear();
    sentTypes.clear();
    // Hooked in after the base SetUp, so that the base cannot put its own sender back over this
    // one.
    troopsHooks.gamecomSend = record_send;
    map(std::vector<std::string>(14, std::string(16, '.')), 64);
  }
  Troop* worker(int kind, int col, int row, int d, std::pair<int, int> at = {2, 2}) {
    Troop* t = place_troop(2, {at}, 10);
    t->buildKind = static_cast<uint8_t>(kind);
    // Packs the anchor and the direction into one word: column 4, row 4, direction 2 gives
    // 0x400402. The direction must stay below 256 and the row below 4096, or they would run into
    // the next field.
    t->moveTarget = col << 20 | row << 8 | d;
    t->speedPercent = 100;
    figures[10]->hp = 10;
    return t;
  }
  // One step in the building half (the worker is back at the site).
  int build_step(bool tower = false) {
    // Dropping the carrying flag skips the trip for material. Without this every second call would
    // be a carrying half and the step counts in the tests would not hold.
    figures[10]->figureFlags &= static_cast<uint8_t>(~kFlagCarrying);
    troops[2]->state = B_NIX;  // the event code steps an idle worker
    return tower ? build_tower_step(2) : build_bridge_step(2);
  }
  std::set<int> cells_of(int terrain) {
    std::set<int> out;
    for (int i = 0; i < mapCellCount; ++i)
      if (mapCells[i].terrain == terrain) out.insert(i);
    return out;
  }
};

TEST_F(Building, ABridgeLaysItsRowsAtTheirStagesAndEndsAfterSixteenSteps) {
  worker(1, 4, 4, 2);
  at(4, 4).elevation = 3;
  std::vector<int> layingStages;
  int steps = 0, done = 0;
  while (!done && steps < 40) {
    // The site object does not exist before the first step, so a failed search counts as stage 0.
    // The stage is read before the step because the step itself raises it.
    const int object = find_map_object(kObjBridgeSite, 4, 4);
    const int stage = object > 0 ? mapObjects[object].params[0] >> 4 : 0;
    for (int i = 0; i < mapCellCount; ++i)
      if (mapCells[i].terrain == kTerrainBridge) mapCells[i].terrain = 0;  // see every row laid again
    // Any bridge cell found after this call was laid by it, since the loop above has just wiped
    // the earlier rows.
    done = build_step();
    ++steps;
    if (!cells_of(kTerrainBridge).empty()) layingStages.push_back(stage);
  }
  EXPECT_EQ(done, 1);
  EXPECT_EQ(steps, 16);
  EXPECT_EQ(layingStages, (std::vector<int>{0, 4, 8, 12, 14, 15}));
}

TEST_F(Building, ABridgeRowRunsAlongTheLineAndTwoCellsAcross) {
  worker(1, 4, 4, 2);
  at(4, 4).elevation = 3;
  build_step();  // row 0: the anchor and two cells south-west of it
  // Going south-west keeps the column from an even row and lowers it by one from an odd row: (4,
  // 4), then (4, 5), then (3, 6).
  EXPECT_EQ(cells_of(kTerrainBridge), (std::set<int>{cell(4, 4), cell(4, 5), cell(3, 6)}));
  const int object = find_map_object(kObjBridgeSite, 4, 4);
  for (int i = 0; i < 3; ++i) build_step();  // stages 1..3 lay nothing
  EXPECT_EQ(cells_of(kTerrainBridge).size(), 3u);
  // The high four bits hold the stage and the low four the direction: after four steps in
  // direction 2 the byte is 0x42.
  EXPECT_EQ(mapObjects[object].params[0], 4 << 4 | 2) << "stage over direction";
  build_step();  // row 1: one step east
  // The row starts one cell east of the anchor and again runs south-west: (5, 4), (5, 5), (4, 6).
  EXPECT_TRUE(cells_of(kTerrainBridge).count(cell(5, 4)) && cells_of(kTerrainBridge).count(cell(4, 6)));
  for (int i = 0; i < 4; ++i) build_step();
  EXPECT_TRUE(cells_of(kTerrainBridge).count(cell(6, 5))) << "row 2: east, then south-east";
  for (int c : cells_of(kTerrainBridge)) EXPECT_EQ(mapCells[c].elevation, 3) << "the anchor's height";
}

TEST_F(Building, AFordInDirectionDIsDoneAfterEightMinusDStepsAtItsOwnSite) {
  for (int d = 0; d < 6; ++d) {
    fresh();
    map(std::vector<std::string>(14, std::string(16, '.')), 64);
    Troop* t = worker(kBuildFord, 6, 6, d);
    // This site differs from the target (6, 6), so the check below proves that the ford object is
    // placed at the target and not where the worker was found.
    t->buildSite = 9 << 20 | 11 << 8;  // where the event code found the worker
    // The loop counts only calls that return 0, and the finishing call adds the one in steps + 1.
    // Direction 0 therefore needs 8 steps and direction 5 only 3.
    int steps = 0;
    while (build_step() == 0 && steps < 20) ++steps;
    EXPECT_EQ(steps + 1, 8 - d) << "direction " << d;
    EXPECT_GE(find_map_object(kObjFordSite, 6, 6), 0);
    EXPECT_EQ(find_map_object(kObjBridgeSite, 6, 6), -1);
  }
}

TEST_F(Building, AWorkerWithoutSupplyFetchesFromItsOwnSite) {
  struct Case {
    int kind;
    int32_t site;
  };
  // The two kinds pack buildSite differently: kind 1 as column << 16 | row, the ford as column <<
  // 20 | row << 8. Both entries mean (9, 11), so reading one with the other's layout would send
  // the worker elsewhere.
  const Case cases[] = {{1, 9 << 16 | 11}, {kBuildFord, 9 << 20 | 11 << 8}};
  for (const Case& c : cases) {
    fresh();
    map(std::vector<std::string>(14, std::string(16, '.')), 64);
    Troop* t = worker(c.kind, 6, 6, 1);
    t->buildSite = c.site;
    // The map has neither forest nor a supply troop, so the worker falls back on its own site as
    // the place to fetch from.
    build_step();
    EXPECT_NE(figures[10]->figureFlags & kFlagCarrying, 0) << "the next half carries material back";
    EXPECT_EQ(motion(10).targetCol, 9) << "kind " << c.kind;
    EXPECT_EQ(motion(10).targetRow, 11) << "kind " << c.kind;
  }
}

TEST_F(Building, AWorkerCarryingMaterialDoesNotBuildOnAStartedSite) {
  worker(1, 4, 4, 2);
  build_step();
  const int object = find_map_object(kObjBridgeSite, 4, 4);
  const uint8_t progress = mapObjects[object].params[0];
  figures[10]->figureFlags |= kFlagCarrying;
  troops[2]->state = B_NIX;
  moves.rolls = {0};  // no offset across the line
  // Called directly because build_step would clear the carrying flag. This half leaves the stage
  // alone and only flips the flag for the next one.
  EXPECT_EQ(build_bridge_step(2), 0);
  EXPECT_EQ(mapObjects[object].params[0], progress);
  EXPECT_EQ(figures[10]->figureFlags & kFlagCarrying, 0) << "the next half builds";
}

TEST_F(Building, ALocalWorkerSendsEachBridgeStep) {
  moves.multiplayer = 1;
  Troop* t = worker(1, 4, 4, 2);
  at(4, 4).elevation = 3;
  build_step();
  ASSERT_EQ(sentTypes.size(), 1u);
  EXPECT_EQ(sentTypes[0], MSG_UPDATE_BRUECKE);
  // The third word is the progress byte after the step, stage 1 over direction 2. The three laid
  // cells follow, then the height 3.
  EXPECT_EQ(words_of(sentPayloads[0]), (std::vector<int>{4, 4, 0x12, cell(4, 4), cell(4, 5), cell(3, 6), 3, 2}));
  build_step();
  // A first cell of -1 marks a step that lays nothing; the message still goes out so that the
  // peer's stage keeps up.
  EXPECT_EQ(words_of(sentPayloads[1]), (std::vector<int>{4, 4, 0x22, -1, 0, 0, 3, 2})) << "stage 1 lays nothing";

  t->controller = 2;  // a computer player's worker sends nothing
  build_step();
  EXPECT_EQ(sentTypes.size(), 2u);
}

TEST_F(Building, ATowerWallsNineteenCellsAtStageTwelveAndAPeerGetsThemAll) {
  moves.multiplayer = 1;
  worker(10, 7, 6, 0);
  int steps = 0;
  while (build_step(true) == 0 && steps < 20) ++steps;
  EXPECT_EQ(steps + 1, 16);
  EXPECT_EQ(mapObjects[find_map_object(kObjTowerSite, 7, 6)].extra, kTowerExtra);
  const std::set<int> walls = cells_of(kTerrainWall), ramps = cells_of(kTerrainRamp);
  // The anchor, its ring of 6 and the second ring of 12 make 19 cells; two of them become ramps,
  // which leaves 17 walls.
  EXPECT_EQ(walls.size(), 17u);
  EXPECT_EQ(ramps, (std::set<int>{cell(6, 4), cell(8, 8)})) << "two steps out north-west and south-east";
  EXPECT_EQ(at(7, 6).terrain, kTerrainWall);
  EXPECT_EQ(at(7, 8).terrain, kTerrainWall) << "two rows down: the second ring";
  EXPECT_EQ(at(5, 6).terrain, kTerrainWall) << "two steps west";

  // A peer's map of the same size takes the messages and ends with the same terrain.
  std::vector<MapCell> local(mapCells, mapCells + mapCellCount);
  // The replay writes into the same mapCells, so the terrain is wiped after the copy is taken;
  // otherwise the comparison would pass without any message being applied.
  for (int i = 0; i < mapCellCount; ++i) mapCells[i].terrain = 0;
  for (size_t i = 0; i < sentTypes.size(); ++i)
    EXPECT_TRUE(
        receive_building_message(sentTypes[i], sentPayloads[i].data(), static_cast<int>(sentPayloads[i].size())));
  for (int i = 0; i < mapCellCount; ++i) EXPECT_EQ(mapCells[i].terrain, local[static_cast<size_t>(i)].terrain) << i;
  EXPECT_EQ(troops[2]->buildKind, 0) << "the last message ends the peer's task";
}

TEST_F(Building, APeerChecksEveryCellOfABuildingMessage) {
  object(kObjBridgeSite, 2, 4, 4);
  const int good[8] = {4, 4, 0x32, cell(5, 5), cell(5, 6), cell(5, 7), 2, 2};
  uint8_t bytes[kBuildingMessageBytes];
  write_building_message(bytes, good);
  EXPECT_TRUE(receive_building_message(MSG_UPDATE_BRUECKE, bytes, kBuildingMessageBytes));
  EXPECT_EQ(at(5, 6).terrain, kTerrainBridge);
  EXPECT_EQ(at(5, 6).elevation, 2);
  EXPECT_EQ(mapObjects[find_map_object(kObjBridgeSite, 4, 4)].params[0], 0x32);

  // Each bad message also names the valid cell (1, 1). That cell must stay untouched, which shows
  // that one bad value drops the whole message before anything is written.
  const int bad[][8] = {
      {4, 4, 0x42, cell(1, 1), 99999, cell(1, 2), 2, 2},        // a cell beyond the map
      {40, 4, 0x42, cell(1, 1), cell(1, 2), cell(1, 3), 2, 2},  // an anchor off the map
  };
  for (const auto& words : bad) {
    write_building_message(bytes, words);
    EXPECT_TRUE(receive_building_message(MSG_UPDATE_BRUECKE, bytes, kBuildingMessageBytes));
    EXPECT_EQ(at(1, 1).terrain, 0);
  }
  // The return value tells whether the type belongs to this receiver, not whether the message was
  // applied: a short one is taken and dropped, while type 9 is left to others.
  EXPECT_TRUE(receive_building_message(MSG_UPDATE_TURM, bytes, 31)) << "short: dropped";
  EXPECT_FALSE(receive_building_message(9, bytes, kBuildingMessageBytes));
}

TEST_F(Building, SupplyComesFromANearSupplyTroopThenForestAndNeverFromAfar) {
  struct Case {
    const char* what;
    int troopCol;   // -1: no supply troop
    int forestCol;  // -1: no forest
    bool found;
    int col, row;
  };
  // The worker stands at (2, 6); the supply troop faces east, so its supply cell lies two steps
  // south-west of its figure.
  const Case cases[] = {
      {"a supply troop within 20 beats a nearer forest", 20, 3, true, 19, 8},
      {"forest when the supply troop is farther than 20", 24, 16, true, 16, 6},
      {"a far supply troop is still better than no forest", 24, -1, true, 23, 8},
      {"forest alone", -1, 9, true, 9, 6},
      {"nothing nearer than 30", 33, -1, false, 0, 0},
  };
  for (const Case& c : cases) {
    fresh();
    map(std::vector<std::string>(14, std::string(40, '.')), 8);
    worker(1, 4, 4, 0, {2, 6});
    if (c.forestCol >= 0) at(c.forestCol, 6).terrain = static_cast<int8_t>(kTerrainForest);
    if (c.troopCol >= 0) {
      Troop* s = place_troop(5, {{c.troopCol, 6}}, 30);
      s->troopClass = kSupplyTroopClass;
      s->moveFlags = 1;
      s->facing = 2;
    }
    int col = 0, row = 0;
    EXPECT_EQ(find_supply_point(2, &col, &row), c.found) << c.what;
    if (!c.found) continue;
    EXPECT_EQ(col, c.col) << c.what;
    EXPECT_EQ(row, c.row) << c.what;
  }
}

TEST_F(Building, ASupplyTroopMustBeTheOwnersBlockOfClassThirty) {
  worker(1, 4, 4, 0, {2, 6});
  // The troop starts with the wrong owner, then gets the right owner but no block flag, then both.
  // Each refusal thus has a single cause.
  Troop* s = place_troop(5, {{6, 6}}, 30, 2);  // another owner
  s->troopClass = kSupplyTroopClass;
  s->moveFlags = 1;
  int col = -1, row = -1;
  EXPECT_FALSE(find_supply_point(2, &col, &row));
  s->owner = troops[2]->owner;
  s->moveFlags = 0;
  EXPECT_FALSE(find_supply_point(2, &col, &row));
  s->moveFlags = 1;
  EXPECT_TRUE(find_supply_point(2, &col, &row));
}

TEST_F(Building, AMemberMayStandOnPassableGroundOrAWallButNotOnACrowdOrAFellow) {
  place_troop(3, {{3, 3}, {4, 3}}, 20);
  // Terrain 17 and walls get the same high cost, so the cost alone cannot explain why one refuses
  // a figure and the other holds it.
  troopsHooks.terrainStepCost = [](int terrain) { return terrain == 17 || terrain == kTerrainWall ? 99 : 2; };
  EXPECT_TRUE(member_position_valid(3, 1, 21));
  EXPECT_FALSE(member_position_valid(3, 1, 20)) << "member 1 is another figure";
  EXPECT_FALSE(member_position_valid(3, 2, 22)) << "beyond the living members";
  EXPECT_FALSE(member_position_valid(900, 0, 20));

  at(4, 3).terrain = 17;  // NO_GO
  EXPECT_FALSE(member_position_valid(3, 1, 21));
  at(4, 3).terrain = static_cast<int8_t>(kTerrainWall);
  EXPECT_TRUE(member_position_valid(3, 1, 21)) << "walls cost much but hold figures";

  at(4, 3).figureSlots[1] = uint16_t{40};
  at(4, 3).figureSlots[2] = uint16_t{41};
  EXPECT_FALSE(member_position_valid(3, 1, 21)) << "all three slots taken";
  // Frees the slot again so that the last check can fail only because the member shares its
  // leader's cell.
  at(4, 3).figureSlots[2] = uint16_t{0};

  figures[21]->col = 3;  // on its leader's cell
  EXPECT_FALSE(member_position_valid(3, 1, 21));
}

}  // namespace
