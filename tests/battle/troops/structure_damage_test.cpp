/*
 * Checks what damage does to structures and to the objects lying on a cell. A structure's hit
 * points live in a holder object; damage_complex lowers them and the structure takes the state
 * they call for, while set_complex_damage asks for a state directly and answers with the one that
 * holds afterwards. damage_cell_objects walks the objects of one cell and breaks each by its type.
 * The tests read the results from cells, troops and object chains, and from the calls, messages
 * and painted cells the fixtures record. Dice rolls are queued in fakes.rolls before the blow that
 * uses them.
 */
#include "battle/troops/structure_damage.h"

#include <gtest/gtest.h>

#include "battle/troops/burn_marks.h"
#include "battle/troops/damage_messages.h"
#include "damage_fixture.h"

namespace {

constexpr int kGate = 0, kWall = 1, kPowderStore = 2;
constexpr int kTreePicture = 6, kStumpPicture = 7;

// Two structures over a 12 x 10 map: a gate with its hit points in a holder at (4, 4) whose
// destroyed state covers (4, 4), (5, 4) and (4, 5); a wall at (8, 4) whose ruin covers (8, 4) and
// (9, 4) and a powder store at (7, 6) whose ruin covers (8, 4) too; a tree that leaves a stump.
class StructureDamage : public DamageTest {
 protected:
  // Order matters: the wall is copied from the gate and the store from the wall, so each inherits
  // what it does not set, such as the 100 hit points. The holders come after make_map and take
  // their places from the anchors.
  void SetUp() override {
    DamageTest::SetUp();
    Complex gate{};
    gate.complexFlags = 1;
    gate.maxHp = uint16_t{100};
    gate.anchorCol = uint16_t{4};
    gate.anchorRow = uint16_t{4};
    gate.definition = uint16_t{0};
    Complex wall = gate;
    wall.complexFlags = 0;
    wall.anchorCol = uint16_t{8};
    wall.definition = uint16_t{1};
    Complex store = wall;
    store.anchorCol = uint16_t{7};
    store.anchorRow = uint16_t{6};
    store.definition = uint16_t{2};
    complexes_ = {gate, wall, store};
    make_map(12, 10);
    for (auto [c, r, x] :
         {std::tuple{4, 4, kGate}, {5, 4, kGate}, {4, 5, kGate}, {8, 4, kWall}, {9, 4, kWall}, {7, 6, kPowderStore}})
      area(c, r).complexRef = static_cast<uint16_t>(x);
    for (int x = 0; x < 3; ++x) {
      // The structure's index goes where other objects carry their picture, and the last argument
      // becomes the hit points in extra.
      holder[x] = create_map_object(kObjHpHolder, 2, 0, 0, x, 0, complexes[x].anchorCol, complexes[x].anchorRow, 100);
      mapObjects[holder[x]].params[0] = 2;
    }

    // Objects find their entry here by picture number. The tree, entry 6, names destructible 0
    // with its last number; the stump, entry 7, has -1 and so cannot break further.
    dmg.levelObjects = {{},           {1, 500, -1},  {1, 501, -1}, {1, 502, -1},
                        {4, 503, -1}, {1, 4576, -1}, {1, 700, 0},  {1, 701, -1}};
    // The stump's object id 701, two parameters it receives (9 and 8), then new terrains for the
    // cell and its neighbours, where -1 changes nothing: 5 for the cell itself and 7 for the one
    // to the east.
    dmg.destructibles = {{701, 9, 8, {5, -1, -1, 7, -1, -1, -1}}};
    // States are numbered 0 whole, 1 open, 2 and 3 damaged, 4 destroyed. Each footprint cell takes
    // four bytes, beginning with the column offset, the row offset and the terrain it is given.
    auto& gateStates = dmg.structures[0];
    gateStates[0] = {1, {0, 0, 19, 0}};
    gateStates[1] = {4, {0, 0, 21, 0}};
    gateStates[2] = {2, {0, 0, 19, 0}};
    gateStates[3] = {2, {0, 0, 19, 0}};
    gateStates[4] = {3, {0, 0, 16, 0, 1, 0, 16, 0, 0, 1, 16, 0}};  // (0, 1) lies one column right
    auto& wallStates = dmg.structures[1];
    for (int s = 0; s < 4; ++s) wallStates[s] = {s == 0 ? 1 : 2, {0, 0, 19, 0}};
    wallStates[4] = {3, {0, 0, 16, 0, 1, 0, 16, 0}};
    auto& storeStates = dmg.structures[2];
    storeStates[0] = {5, {0, 0, 19, 0}};
    // The byte 0xfe is the offset -2, so (7, 6) plus (1, -2) gives (8, 4), the wall's cell.
    storeStates[4] = {3, {0, 0, 16, 0, 1, 0xfe, 16, 0}};  // (7, 6) and (8, 4)
  }
  void set_hp(int x, int hp) { mapObjects[holder[x]].extra = static_cast<int16_t>(hp); }
  // Read as unsigned, so a large value does not come out negative.
  int hp(int x) const { return static_cast<uint16_t>(mapObjects[holder[x]].extra.get()); }
  int object(int type, int graphic, int hp, int col = 3, int row = 3) {
    return create_map_object(type, 0, 0, 0, graphic, 0, col, row, hp);
  }
  int holder[3] = {};
};

TEST_F(StructureDamage, TheStateFollowsTheHitPointsLeft) {
  struct Case {
    int damage, state;
  };
  // Of 100 points, 67 left is still whole, 66 to 34 is state 2, 33 to 1 is state 3 and 0 is a
  // ruin. State 1 is left out because it means open. A damage of 70000 does not fit in 16 bits and
  // must still leave 0.
  for (const Case& c :
       {Case{33, 0}, Case{34, 2}, Case{66, 2}, Case{67, 3}, Case{99, 3}, Case{100, 4}, Case{70000, 4}}) {
    set_hp(kWall, 100);
    // Reset by hand, as a ruin would not come back by itself when its hit points are restored.
    complexes[kWall].complexState = 0;
    damage_complex(-1, c.damage, 8, 4, index(8, 4));
    EXPECT_EQ(complexes[kWall].complexState, c.state) << c.damage;
    EXPECT_EQ(hp(kWall), std::max(0, 100 - c.damage));
  }
  // Neither a cell without a structure nor a negative index may do harm; the calls only have to
  // return.
  damage_complex(-1, 10, 1, 1, index(1, 1));  // no structure
  damage_complex(-1, 10, 1, 1, -5);
}

TEST_F(StructureDamage, AnOpenGateStaysOpenUntilItFalls) {
  EXPECT_EQ(set_complex_damage(kGate, kComplexOpen), kComplexOpen);
  EXPECT_TRUE(called("effect36 " + std::to_string(holder[kGate]) + " 2 3 20")) << "the opening show";
  EXPECT_EQ(cell(4, 4).terrain, 21);
  // 10 points are left, which would be state 3 for a closed structure, but an open gate keeps its
  // state until they reach 0.
  damage_complex(-1, 90, 4, 4, index(4, 4));
  EXPECT_EQ(complexes[kGate].complexState, kComplexOpen);
  EXPECT_EQ(set_complex_damage(kGate, 2), kComplexOpen);
  damage_complex(-1, 10, 4, 4, index(4, 4));
  EXPECT_EQ(complexes[kGate].complexState, kComplexDestroyed);
  EXPECT_EQ(set_complex_damage(kGate, 0), kComplexDestroyed) << "a ruin never closes again";
  EXPECT_EQ(set_complex_damage(kGate, kComplexOpen), kComplexDestroyed);
}

TEST_F(StructureDamage, ClosingAGateTakesTheStateItsHitPointsGive) {
  set_complex_damage(kGate, kComplexOpen);
  // 50 of 100 points lie in the range of state 2, so closing gives 2 although 0 was asked for.
  set_hp(kGate, 50);
  // Drops the record of the opening, so only calls made by the closing can match below.
  dmg.calls.clear();
  EXPECT_EQ(set_complex_damage(kGate, 0), 2);
  EXPECT_TRUE(called("effect36 " + std::to_string(holder[kGate]) + " 2 0 20"));
  EXPECT_EQ(set_complex_damage(kGate, 7), 2) << "no such state";
  EXPECT_EQ(set_complex_damage(3, 0), -1) << "no such structure";
  EXPECT_EQ(set_complex_damage(-1, 0), -1);
}

TEST_F(StructureDamage, ARuinKillsTheFiguresOnItExceptSiegeTroops) {
  troop_in_row(3, 10, 2, 4, 4);  // on (4, 4) and (5, 4)
  // The cell (5, 5) belongs to the ruin through the shift of odd rows, so this troop survives by
  // its class and not by its place.
  Troop* siege = troop_in_row(4, 20, 1, 5, 5);
  siege->troopClass = 'p';
  troop_in_row(5, 30, 1, 4, 6);  // beside the ruin
  // An event object on a ruin cell: its script 9 holds the trigger opcode and has to be cleared
  // when the gate falls.
  object(16, 9, 0, 5, 5);
  dmg.scriptOpcode[9] = kEventTriggerOpcode;
  dmg.structureGoals = 1;
  EXPECT_EQ(set_complex_damage(kGate, kComplexDestroyed), kComplexDestroyed);
  EXPECT_EQ(troops[3]->figureCount, 0);
  EXPECT_EQ(siege->figureCount, 1);
  EXPECT_EQ(troops[5]->figureCount, 1);
  for (auto [c, r] : {std::pair{4, 4}, {5, 4}, {5, 5}}) EXPECT_EQ(cell(c, r).terrain, 16) << c << "," << r;
  EXPECT_EQ(cell(4, 5).terrain, 0) << "odd offsets shift one column right in even anchor rows";
  EXPECT_TRUE(called("clearscript 9"));
  EXPECT_TRUE(called("referee 5 -1 0"));
  EXPECT_EQ(fakes.painted.size(), 3u);
  // Each colour channel of a 16-bit 5-6-5 white is shifted down by 3 and masked to its own bits,
  // giving 0x18e3, a dark grey.
  for (const PaintedCell& p : fakes.painted) EXPECT_EQ(p.colour, (0xf800 >> 3 & 0xf800) | (0x07e0 >> 3 & 0x07e0) | 0x3);
  EXPECT_GT(fakes.groundChanges, 0);
}

TEST_F(StructureDamage, AnExplosiveRuinDamagesTheOtherStructuresOnIt) {
  EXPECT_EQ(set_complex_damage(kPowderStore, kComplexDestroyed), kComplexDestroyed);
  EXPECT_EQ(complexes[kWall].complexState, kComplexDestroyed) << "2000 damage";
  EXPECT_EQ(hp(kWall), 0);
  // The wall is already a ruin; asking again must leave the store a ruin as well.
  set_complex_damage(kWall, kComplexDestroyed);
  EXPECT_EQ(complexes[kPowderStore].complexState, kComplexDestroyed);
}

TEST_F(StructureDamage, AReburnBurnsTheFootprintOfTheStateItHas) {
  area(8, 4).areaBits = uint16_t{0x2000};
  // A reburn is a request and not a state: it sets the burning bit 0x8000 on the footprint and
  // answers with the unchanged state 0.
  EXPECT_EQ(set_complex_damage(kWall, kComplexReburn), 0);
  EXPECT_TRUE(area(8, 4).areaBits & 0x8000);
  EXPECT_EQ(complexes[kWall].complexState, 0);
}

TEST_F(StructureDamage, StructureHitsFollowTheNetworkRules) {
  fakes.multiplayer = 1;
  damage_complex(-1, 10, 8, 4, index(8, 4));
  EXPECT_EQ(hp(kWall), 100) << "a client leaves hits without actor to the host";
  troop_in_row(3, 10, 1, 1, 1)->controller = 1;
  damage_complex(3, 10, 8, 4, index(8, 4));
  EXPECT_EQ(hp(kWall), 90);
  ASSERT_EQ(fakes.sent.size(), 1u);
  EXPECT_EQ(fakes.sent[0].type, MSG_OBJEKT_TREFFER_FERN);
  // Four little-endian 32-bit numbers: damage 10, column 8, row 4 and cell index 4 * 12 + 8 = 56.
  EXPECT_EQ(fakes.sent[0].bytes, (std::vector<uint8_t>{10, 0, 0, 0, 8, 0, 0, 0, 4, 0, 0, 0, 56, 0, 0, 0}));
  // A hit reported by a peer is applied but not sent on, or it would travel back and forth.
  damage_complex(kActorRemote, 10, 8, 4, index(8, 4));
  EXPECT_EQ(hp(kWall), 80);
  EXPECT_EQ(fakes.sent.size(), 1u);
}

TEST_F(StructureDamage, CellObjectsBreakByTheirType) {
  // A tree hit for 4 loses 6; hit again it falls and leaves its stump, changing the ground.
  const int tree = object(0, kTreePicture, 10);
  EXPECT_EQ(damage_cell_objects(-1, index(3, 3), 4), 4);
  EXPECT_EQ(damage_cell_objects(-1, index(3, 3), 4), 0);
  EXPECT_EQ(mapObjects[tree].graphicId, kStumpPicture);
  EXPECT_EQ(mapObjects[tree].params[1], 9);
  EXPECT_EQ(mapObjects[tree].params[2], 8);
  EXPECT_EQ(cell(3, 3).terrain, 5);
  EXPECT_EQ(cell(4, 3).terrain, 7) << "the eastern neighbour";
  EXPECT_EQ(cell(2, 3).terrain, 0);
  EXPECT_EQ(damage_cell_objects(-1, index(3, 3), 4), 0) << "a stump has no hit points";

  // A blow far beyond the hit points counts as destroying, not as a 16-bit wrap.
  dmg.destructibles[0].remainsId = 0;
  object(2, kTreePicture, 100, 6, 6);
  // Half again makes 60000, and 100 - 60000 cut to 16 bits would be 5636, a tree still standing.
  // With remainsId 0 no stump stays, so the chain is empty.
  damage_cell_objects(-1, index(6, 6), 40000);
  EXPECT_TRUE(chain(6, 6).empty());

  // Breakable and fragile objects, a bomb lying on the ground.
  object(26, 0, 9, 1, 1);
  damage_cell_objects(-1, index(1, 1), 5);
  EXPECT_EQ(mapObjects[chain(1, 1)[0]].extra, 2);
  damage_cell_objects(-1, index(1, 1), 2);
  EXPECT_TRUE(chain(1, 1).empty());
  EXPECT_EQ(cell(1, 1).terrain, kTerrainHard);
  // This type goes only when the blow is strong enough and the roll is right: 5 with a roll of 3
  // fails, 6 with a 2 fails, 6 with a 3 removes it.
  object(45, 0, 1, 2, 1);
  fakes.rolls = {3};
  damage_cell_objects(-1, index(2, 1), 5);
  EXPECT_EQ(chain(2, 1).size(), 1u) << "a light blow";
  fakes.rolls = {2, 3};
  damage_cell_objects(-1, index(2, 1), 6);
  EXPECT_EQ(chain(2, 1).size(), 1u);
  damage_cell_objects(-1, index(2, 1), 6);
  EXPECT_TRUE(chain(2, 1).empty());
  object(kObjItem, 60, 0, 9, 8);
  damage_cell_objects(-1, index(9, 8), 1);
  EXPECT_TRUE(called("explode 9 8"));
  EXPECT_TRUE(chain(9, 8).empty());
}

TEST_F(StructureDamage, AnExplosiveObjectBlastsTheHexagonAroundIt) {
  Troop* t = troop_in_row(3, 10, 3, 5, 1, 400);  // (5, 1), (6, 1), (7, 1)
  object(18, 0, 10, 5, 3);
  // The blow costs 9 of the 10 points. The answer is 0 all the same, so the point left has to be
  // read from the object.
  EXPECT_EQ(damage_cell_objects(-1, index(5, 3), 6), 0);
  EXPECT_EQ(mapObjects[chain(5, 3)[0]].extra, 1);
  damage_cell_objects(-1, index(5, 3), 1);
  EXPECT_TRUE(chain(5, 3).empty());
  int hard = 0;
  for (int c = 0; c < mapCellCount; ++c) hard += mapCells[c].terrain == kTerrainHard;
  // A hexagon of radius 2 holds 1 + 6 + 12 = 19 cells.
  EXPECT_EQ(hard, 19);
  // The figure began with 400, so the blast took 300.
  EXPECT_EQ(figures[10]->hp, 100) << "two rows up lies inside";
  EXPECT_EQ(t->figureCount, 3);
}

TEST_F(StructureDamage, AWalkThatRestartsAfterARemovalHitsNoObjectTwice) {
  object(0, kTreePicture, 100);
  object(45, 0, 1);
  fakes.rolls = {3};
  // The tree loses 15 once. Were it hit again after the other object's removal restarts the walk,
  // 70 would be left.
  EXPECT_EQ(damage_cell_objects(-1, index(3, 3), 10), 85);
  EXPECT_EQ(chain(3, 3).size(), 1u);
}

TEST_F(StructureDamage, ATransportHitMayWipeOutItsTroop) {
  Troop* t = troop_in_row(3, 10, 2, 1, 1);
  t->state = kStateAboardTransport;
  // The last argument, 3, is here the slot of the troop aboard, not hit points.
  object(47, 0, 3, 6, 2);
  fakes.rolls = {3};
  damage_cell_objects(4, index(6, 2), 6);
  EXPECT_EQ(t->figureCount, 0);
  // Each loss names the actor 4, the troop 3 and the figure.
  EXPECT_EQ(dmg.losses, (std::vector<Loss>{{4, 3, 10}, {4, 3, 11}}));
  EXPECT_TRUE(chain(6, 2).empty());
}

TEST_F(StructureDamage, ObjectHitsGoToThePeersFromTheMachineThatMadeThem) {
  fakes.multiplayer = 1;
  object(0, kTreePicture, 100);
  EXPECT_EQ(damage_cell_objects(-1, index(3, 3), 2), 0) << "a client answers nothing for hits without actor";
  EXPECT_TRUE(fakes.sent.empty());
  fakes.host = 1;
  // A blow of 2 costs the tree 3, so 94 includes the client's earlier blow, which answered 0: 100,
  // 97, 94, then 91 after the remote hit.
  EXPECT_EQ(damage_cell_objects(-1, index(3, 3), 2), 94);
  ASSERT_EQ(fakes.sent.size(), 1u);
  EXPECT_EQ(fakes.sent[0].type, MSG_HIT_STDOBJ);
  // Actor -1, cell index 3 * 12 + 3 = 39 and the plain damage 2, before the half is added.
  EXPECT_EQ(fakes.sent[0].bytes, (std::vector<uint8_t>{255, 255, 255, 255, 39, 0, 0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(damage_cell_objects(kActorRemote, index(3, 3), 2), 91);
  EXPECT_EQ(fakes.sent.size(), 1u);
}

TEST_F(StructureDamage, ACellEventFiresOnlyForTheTriggerOpcode) {
  const int other = object(5, 8, 0);
  const int trigger = object(16, 9, 0);
  dmg.scriptOpcode = {{8, 41}, {9, kEventTriggerOpcode}};
  // With 1 the call only reports that a trigger lies here; with 2 it runs the script and removes
  // that object, so a further call finds nothing.
  EXPECT_EQ(trigger_cell_event(index(3, 3), 1), 1);
  EXPECT_EQ(chain(3, 3).size(), 2u);
  EXPECT_EQ(trigger_cell_event(index(3, 3), 2), 1);
  // The cell is passed as -1 - index, here -40, which keeps even cell 0 negative.
  EXPECT_TRUE(called("microcode " + std::to_string(-1 - index(3, 3)) + " " + std::to_string(trigger)));
  EXPECT_EQ(chain(3, 3), std::vector<int>{other});
  EXPECT_EQ(trigger_cell_event(index(3, 3), 2), 0);
  EXPECT_EQ(trigger_cell_event(-1, 2), 0);
}

}  // namespace
