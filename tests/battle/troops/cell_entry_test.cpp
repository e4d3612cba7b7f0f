/*
 * Exercises figure_enters_cell, the work done once a figure has arrived in a cell: objects lying
 * there act on it, area bits are booked, tower holders are counted and contact with an enemy
 * starts a melee. It answers 1 when there was contact that leads to melee and 0 otherwise, also
 * when a trap killed the figure. Figures are put straight onto their cells, so no movement runs
 * beforehand. Results are read from the tables, and from the moves.calls log where the order of
 * calls matters.
 */
#include "battle/troops/cell_entry.h"

#include "battle/troops/map_objects.h"
#include "movement_fixture.h"

namespace {

class CellEntryTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    map({"......", "......", "......", "......"});
  }
  // Passes the position recorded in the figure. A test that moves a figure by hand must therefore
  // set both col and cell before it calls this again.
  int enter(int figure) {
    const Figure& f = *figures[figure];
    return figure_enters_cell(figure, f.cell, f.col, f.row);
  }
};

TEST_F(CellEntryTest, AnArcherTakesAmmunitionOfItsKindUpToTenShots) {
  struct Case {
    int rangedKind, objectType, ammo, ammoAfter;
    bool objectStays;
  } cases[] = {
      {1, kObjArrows, 9, 10, false}, {2, kObjArrows, 9, 10, false}, {1, kObjArrows, 10, 10, true},
      {3, kObjBolts, 4, 5, false},   {12, kObjSpears, 2, 3, false}, {1, kObjBolts, 4, 4, true},
      {3, kObjArrows, 4, 4, true},   {0, kObjSpears, 4, 4, true},
  };
  // A bundle adds one shot and is then used up: kind 3 with bolts goes from 4 to 5. At 10 shots,
  // or with the wrong kind of ammunition, the count stays and so does the object.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ranged kind " << c.rangedKind << " object " << c.objectType);
    fresh();
    Troop* t = place_troop(1, {{2, 2}}, 10);
    t->rangedKind = static_cast<uint8_t>(c.rangedKind);
    figures[10]->ammo = static_cast<uint8_t>(c.ammo);
    object(c.objectType, 0, 2, 2);
    enter(10);
    EXPECT_EQ(figures[10]->ammo, c.ammoAfter);
    EXPECT_EQ(find_map_object(c.objectType, 2, 2) >= 0, c.objectStays);
  }
}

TEST_F(CellEntryTest, TwoBundlesOnOneCellAreBothPickedUpWhileShotsAreMissing) {
  Troop* t = place_troop(1, {{2, 2}}, 10);
  t->rangedKind = 1;
  figures[10]->ammo = 8;
  object(kObjArrows, 0, 2, 2);
  // The roost lies between the two bundles, so the scan has to go on past a removed object and
  // past one of another type to reach the second bundle: 8 + 1 + 1 = 10.
  object(kObjBirdRoost, 0, 2, 2);
  object(kObjArrows, 0, 2, 2);
  enter(10);
  EXPECT_EQ(figures[10]->ammo, 10);
  EXPECT_EQ(find_map_object(kObjArrows, 2, 2), -1);
  EXPECT_EQ(moves.calls.front(), "birds 1 at 2,2 x4");
}

TEST_F(CellEntryTest, ASprungTrapIsInertAndATrapThatKillsEndsTheEntry) {
  place_troop(1, {{2, 2}, {3, 2}}, 10);
  figures[10]->hp = 150;
  // An armed trap takes 100 hit points: 150 falls to 50. The index is kept because the trap stays
  // in the table and only its first parameter changes.
  const int trap = object(kObjTrap, kTrapArmed, 2, 2);
  EXPECT_EQ(enter(10), 0);
  EXPECT_EQ(figures[10]->hp, 50);
  EXPECT_EQ(mapObjects[trap].params[0], kTrapSprung);

  figures[10]->hp = 150;
  enter(10);
  EXPECT_EQ(figures[10]->hp, 150);  // sprung: nothing more

  figures[11]->hp = 150;
  object(kObjTrap, 9, 3, 2, 1);  // graphic 1: removed after it sprang
  enter(11);
  EXPECT_EQ(find_map_object(kObjTrap, 3, 2), -1);

  // 100 damage is more than the 80 hit points left, so figure 11 dies. Figure 10 remains, which
  // takes the troop from two figures to one.
  figures[11]->hp = 80;
  object(kObjTrap, 9, 3, 2);
  EXPECT_EQ(enter(11), 0);
  EXPECT_EQ(troops[1]->figureCount, 1);
}

TEST_F(CellEntryTest, EventsItemsAndRoostsOnTheCellAct) {
  Troop* t = place_troop(1, {{2, 2}}, 10, 3);
  const int event = object(kObjCellEvent, 0, 2, 2);
  object(kObjItem, 0, 2, 2);
  object(kObjBatRoost, 0, 2, 2);
  moves.rolls = {3};
  enter(10);
  // The local variable hides the fixture's cell(), hence the this->. On this map of six columns
  // the cell number is 2 * 6 + 2 = 14.
  const int cell = this->cell(2, 2);
  // A cell event passes the complement of the cell number as its owner: for cell 14 that is -15.
  // The result is negative for any valid cell, so it cannot be mistaken for a plain index.
  EXPECT_TRUE(called("microcode " + std::to_string(~cell) + " " + std::to_string(event)));
  EXPECT_TRUE(called("pick up 1 " + std::to_string(cell)));
  EXPECT_TRUE(called("bats 1 at 2,2 x18"));
  EXPECT_EQ(find_map_object(kObjBatRoost, 2, 2), -1);

  moves.calls.clear();
  t->controller = 1;  // the local player picks items up by hand
  enter(10);
  EXPECT_FALSE(called("pick up 1 " + std::to_string(cell)));
}

TEST_F(CellEntryTest, TheFirstFigureBooksAreasAndOnlyChangesGoToTheReferee) {
  Troop* t = place_troop(1, {{2, 2}, {3, 2}}, 10);
  // The top bit of 0x8005 is not booked: the log and the figure's mask both show 5.
  set_area(2, 2, 0x8005);
  set_area(3, 2, 0x0002);
  t->items[0] = 4;
  enter(10);
  // The area call comes first, and the referee hears of it only because the figure's mask changed
  // to 5.
  EXPECT_EQ(moves.calls, (std::vector<std::string>{"area 1 fig 10 bits 5", "referee 3 1 5", "referee 1 1 5"}));
  EXPECT_EQ(motion(10).areaMask, 5);

  moves.calls.clear();
  // The mask is already 5, so the area is booked again but no referee event follows.
  enter(10);  // same areas again
  EXPECT_EQ(moves.calls, (std::vector<std::string>{"area 1 fig 10 bits 5"}));

  moves.calls.clear();
  // Figure 11 stands on the cell with bits 2. Its mask is updated, yet nothing is logged, since
  // the first figure speaks for the troop.
  enter(11);  // not the first figure: only its own mask
  EXPECT_TRUE(moves.calls.empty());
  EXPECT_EQ(motion(11).areaMask, 2);
}

TEST_F(CellEntryTest, ContactWithAnEnemyPutsBothTroopsIntoMelee) {
  place_troop(1, {{2, 2}}, 10, 1);
  place_troop(2, {{3, 2}}, 20, 3);
  EXPECT_EQ(enter(10), 1);
  EXPECT_EQ(troops[1]->state, B_KAMPF);
  EXPECT_EQ(troops[1]->targetTroop, 2);
  EXPECT_EQ(troops[2]->state, B_KAMPF);
  EXPECT_EQ(troops[2]->targetTroop, 1);
}

TEST_F(CellEntryTest, ContactIsLookedForOnTheCellAndItsSixNeighboursOnly) {
  // Odd row 1: the pairs above and below lie left; even row 2: right.
  struct Case {
    int col, row, enemyCol, enemyRow;
    bool contact;
  } cases[] = {
      {2, 1, 1, 0, true}, {2, 1, 3, 0, false}, {2, 1, 1, 2, true}, {2, 1, 3, 2, false},
      {2, 2, 3, 1, true}, {2, 2, 1, 1, false}, {2, 2, 3, 3, true}, {2, 2, 1, 3, false},
      {2, 2, 1, 2, true}, {2, 2, 4, 2, false}, {0, 2, 0, 1, true}, {2, 2, 2, 2, true},
  };
  // From (2, 1) the cells above are (1, 0) and (2, 0), so an enemy at (3, 0) is out of reach; from
  // (2, 2) they are (2, 1) and (3, 1). The last row puts both figures on one cell, which counts as
  // contact too.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.col << "," << c.row << " enemy " << c.enemyCol << "," << c.enemyRow);
    fresh();
    place_troop(1, {{c.col, c.row}}, 10, 1);
    place_troop(2, {{c.enemyCol, c.enemyRow}}, 20, 3);
    EXPECT_EQ(enter(10), c.contact ? 1 : 0);
  }
}

TEST_F(CellEntryTest, NoMeleeStartsWithAHighFlyerAHeroOrAnOverrunningTroop) {
  place_troop(1, {{2, 2}}, 10, 1);
  place_troop(2, {{3, 2}}, 20, 3);
  figures[20]->figureFlags = 0x40;
  EXPECT_EQ(enter(10), 0);
  EXPECT_EQ(troops[1]->state, B_NIX);

  // Each exclusion is undone before the next is set, so that every 0 has one cause.
  figures[20]->figureFlags = 0;
  troops[1]->overrun = 10;  // the overrun deals with it
  EXPECT_EQ(enter(10), 0);

  troops[1]->overrun = 0;
  figures[10]->classLetter = kHeroClassLetter;
  EXPECT_EQ(enter(10), 0);
  EXPECT_EQ(troops[2]->state, B_NIX);
}

TEST_F(CellEntryTest, AnOverrunningEnemyOnTheMoveIsNotStopped) {
  place_troop(1, {{2, 2}}, 10, 1);
  Troop* e = place_troop(2, {{3, 2}}, 20, 3);
  e->overrun = 5;
  e->state = B_LAUFEN;
  // The contact still counts and troop 1 goes into melee. Only the other side keeps its state, so
  // the two troops end up in different states.
  EXPECT_EQ(enter(10), 1);
  EXPECT_EQ(troops[1]->state, B_KAMPF);
  EXPECT_EQ(e->state, B_LAUFEN);
}

TEST_F(CellEntryTest, InANetworkGameTheFightIsSentWithTheLocalTroopsPositions) {
  moves.multiplayer = 1;
  place_troop(1, {{2, 2}}, 10, 1);
  place_troop(2, {{3, 2}}, 20, 5);
  EXPECT_EQ(enter(10), 1);
  // Areas are booked before enemies are looked for, so the area call leads the log. The positions
  // of troop 1 go out ahead of the fight that relies on them.
  EXPECT_EQ(moves.calls, (std::vector<std::string>{"area 1 fig 10 bits 0", "force 1", "start fight 1 2"}));
}

TEST_F(CellEntryTest, ATowerCountsItsHoldersAndIsReleasedByTheLast) {
  map({"......", "......", "......", "......"}, 16, 1);
  cellAreas[cell(2, 2)].complexRef = 0;
  Troop* a = place_troop(1, {{2, 2}}, 10);
  Troop* b = place_troop(2, {{2, 2}}, 20);
  enter(10);
  EXPECT_EQ(complexes[0].complexState, 1);
  EXPECT_EQ(complexes[0].occupantCount, 1);
  // Value 1 stands for complexes[0], because 0 means that the troop holds no tower.
  EXPECT_EQ(a->occupiedComplex, 1);
  enter(20);  // already open: a second troop is not counted again
  EXPECT_EQ(b->occupiedComplex, 0);

  // The second troop was not counted on entering, so the state with two holders is built by hand
  // in both places: the tower's count and the troop's own field.
  complexes[0].occupantCount = 2;  // both hold it
  b->occupiedComplex = 1;
  figures[10]->col = 4;
  figures[10]->cell = cell(4, 2);
  enter(10);
  EXPECT_EQ(complexes[0].occupantCount, 1);
  EXPECT_EQ(complexes[0].complexState, 1);
  EXPECT_EQ(a->occupiedComplex, 0);
  // The troop's field is already 0, so leaving again must not lower the count a second time.
  enter(10);  // once
  EXPECT_EQ(complexes[0].occupantCount, 1);

  figures[20]->col = 5;
  figures[20]->cell = cell(5, 2);
  enter(20);
  EXPECT_EQ(complexes[0].occupantCount, 0);
  EXPECT_EQ(b->occupiedComplex, 0);
}

}  // namespace
