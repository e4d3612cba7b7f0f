/*
 * Tests the table of map objects and the chains that link them to cells. Objects are created and
 * removed through the public calls, then checked by walking the chain, by looking at the slot or
 * by reading the recorded messages. The later tests turn on the fake network, where type, role and
 * the sign of an argument decide whether a change applies and whether it is sent. Return values
 * matter throughout: positive is a new slot, while zero and negative numbers tell the refusals
 * apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "battle/troops/map_messages.h"
#include "battle/troops/map_objects.h"
#include "map_fixture.h"

namespace {

using MapObjects = MapTest;

// Fills in parameters 1, 2 and 3, which the first test reads back from the object.
int create(int type, int col, int row, int graphic = 7, int mode = kCreateAlways, int extra = 0) {
  return create_map_object(type, 1, 2, 3, graphic, mode, col, row, extra);
}

TEST_F(MapObjects, NewObjectsAreAppendedToTheEndOfTheCellsChainAndFoundByType) {
  make_map(4, 4);
  const int a = create(5, 1, 1);
  const int b = create(19, 1, 1, 9, kCreateAlways, 300);
  const int c = create(5, 1, 1);
  // The first object gets slot 1, as 0 marks the end of a chain.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(chain(1, 1), (std::vector<int>{a, b, c}));
  EXPECT_EQ(find_map_object(19, 1, 1), b);
  EXPECT_EQ(find_map_object(5, 1, 1), a);
  EXPECT_EQ(find_map_object(5, 2, 1), -1);
  // Without a column check, (4, 1) would turn into index 8, which is the real cell (0, 2).
  EXPECT_EQ(find_map_object(5, 4, 1), -1);  // off the map
  const MapObject& o = mapObjects[b];
  EXPECT_EQ(o.type, 19);
  EXPECT_EQ((std::vector<int>{o.params[0], o.params[1], o.params[2]}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(o.graphicId, 9);
  EXPECT_EQ(o.extra, 300);
  EXPECT_EQ(o.next, c);
}

TEST_F(MapObjects, CreateModesRefuseDuplicatesOrAnswerTheExistingObject) {
  make_map(4, 4);
  const int first = create(21, 2, 2, 0x4702);
  // A duplicate here means the same type and the same graphic in the cell; the answer is 0 and
  // nothing is added.
  EXPECT_EQ(create(21, 2, 2, 0x4702, kCreateUnlessSame), 0);
  EXPECT_GT(create(21, 2, 2, 0x4704, kCreateUnlessSame), 0);  // another graphic is no duplicate
  EXPECT_EQ(chain(2, 2).size(), 2u);
  // This mode compares the type and ignores the graphic. The existing slot comes back
  // complemented, so slot 1 is answered as -2 and cannot be taken for a new object.
  EXPECT_EQ(create(21, 2, 2, 1, kCreateOrFind), ~first);
  EXPECT_EQ(chain(2, 2).size(), 2u);  // mode 2 created nothing
  EXPECT_GT(create(22, 2, 2, 1, kCreateOrFind), 0);
}

TEST_F(MapObjects, RemovedSlotsAreReusedAndAFullTableAnswersMinusOne) {
  make_map(4, 4, 4);  // slots 1..3
  EXPECT_EQ(create(5, 0, 0), 1);
  EXPECT_EQ(create(5, 0, 0), 2);
  EXPECT_EQ(create(5, 1, 0), 3);
  EXPECT_EQ(create(5, 1, 0), -1);
  remove_map_object(0, 0, 1, kRemoveByIndex);
  EXPECT_EQ(mapObjects[1].type, kMapObjectFree);
  EXPECT_EQ(chain(0, 0), (std::vector<int>{2}));
  // The freed slot 1 is handed out again, now in another cell's chain.
  EXPECT_EQ(create(6, 3, 3), 1);
  EXPECT_EQ(chain(3, 3), (std::vector<int>{1}));
}

TEST_F(MapObjects, RemovingUnlinksFromTheMiddleHeadAndTail) {
  make_map(4, 4);
  const int a = create(5, 1, 2), b = create(5, 1, 2), c = create(5, 1, 2), d = create(5, 1, 2);
  remove_map_object(1, 2, b, kRemoveByIndex);
  EXPECT_EQ(chain(1, 2), (std::vector<int>{a, c, d}));
  remove_map_object(1, 2, a, kRemoveByIndex);
  EXPECT_EQ(chain(1, 2), (std::vector<int>{c, d}));
  // Cell (1, 2) on the 4-wide map is index 2 * 4 + 1 = 9.
  remove_map_object(-11, index(1, 2), d, kRemoveByIndex);  // column -11: the row is a cell index
  EXPECT_EQ(chain(1, 2), (std::vector<int>{c}));
}

TEST_F(MapObjects, RemovingAnObjectOfAnotherCellChangesNothing) {
  make_map(4, 4);
  const int here = create(5, 0, 0);
  const int there = create(5, 3, 3);
  remove_map_object(0, 0, there, kRemoveByIndex);
  // Slot 30 is inside the 32-slot table but unused, and 500 is outside it. Neither may disturb a
  // chain.
  remove_map_object(0, 0, 30, kRemoveByIndex);
  remove_map_object(0, 0, 500, kRemoveByIndex);
  EXPECT_EQ(chain(0, 0), (std::vector<int>{here}));
  EXPECT_EQ(chain(3, 3), (std::vector<int>{there}));
  EXPECT_EQ(mapObjects[there].type, 5);
}

TEST_F(MapObjects, PictureModeRemovesTheFirstType12ObjectOfThatGraphic) {
  make_map(4, 4);
  const int other = create(5, 1, 1, 40);
  const int first = create(kObjPicture, 1, 1, 40);
  const int second = create(kObjPicture, 1, 1, 40);
  // In this mode the third argument is a graphic, not a slot. The type 5 object with the same
  // graphic stays, as does the second picture.
  remove_map_object(1, 1, 40, kRemovePicture);
  EXPECT_EQ(chain(1, 1), (std::vector<int>{other, second}));
  EXPECT_EQ(mapObjects[first].type, kMapObjectFree);
}

TEST_F(MapObjects, ThePredecessorsGraphic46LeavesTheTerrainAlone) {
  make_map(4, 4);
  cell(2, 1).terrain = 6;
  // This object comes before the removed one, so its link is rewritten while the cell's terrain
  // must stay 6.
  create(5, 2, 1, 46);
  const int b = create(5, 2, 1);
  remove_map_object(2, 1, b, kRemoveByIndex);
  EXPECT_EQ(cell(2, 1).terrain, 6);
}

TEST_F(MapObjects, BrokenAndLoopingChainsEndTheWalkQuietly) {
  make_map(4, 4);
  const int a = create(5, 0, 1), b = create(5, 0, 1);
  mapObjects[b].next = static_cast<uint16_t>(a);  // a loop
  // Returning at all is part of the check, because the chain runs a, b, a without an end.
  EXPECT_EQ(find_map_object(9, 0, 1), -1);
  // Creation has to find a place even though the loop offers no last object.
  const int c = create(5, 0, 1);
  EXPECT_GT(c, 0);
  mapObjects[a].next = 9000;  // out of the table
  EXPECT_EQ(find_map_object(9, 0, 1), -1);
  remove_map_object(0, 1, 9000, kRemoveByIndex);
  EXPECT_EQ(mapObjects[a].type, 5);
}

TEST_F(MapObjects, ThreadsCreatingOnOneCellNeverShareASlotOrLoseALink) {
  // Four threads create 100 objects each. With slot 0 unused, 402 slots leave 401, enough for all
  // 400.
  make_map(2, 2, 402);
  const auto fill = [] {
    for (int i = 0; i < 100; ++i) create_map_object(5, 0, 0, 0, 1, kCreateAlways, 1, 1, 0);
  };
  std::thread a(fill), b(fill), c(fill), d(fill);
  a.join();
  b.join();
  c.join();
  d.join();
  std::vector<int> got = chain(1, 1);
  // A lost link would shorten the chain; a slot given out twice would show as a repeated number
  // after sorting.
  ASSERT_EQ(got.size(), 400u);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(std::unique(got.begin(), got.end()), got.end());
}

TEST_F(MapObjects, RefusalsOffTheMapOnWaterAndForMissingDefinitions) {
  make_map(4, 4);
  // Terrain 9 is water here.
  cell(1, 1).terrain = 9;
  EXPECT_EQ(create(5, -1, 0), -1);
  EXPECT_EQ(create(5, 0, 4), -1);
  for (int type : {20, 22, 23}) EXPECT_EQ(create(type, 1, 1), -1) << type;
  EXPECT_GT(create(21, 1, 1), 0);            // other types may lie on water
  // A negative graphic is a complemented definition number, so ~4575 asks for definition 4575. An
  // unknown one gives 0, not the -1 of a bad cell.
  EXPECT_EQ(create(5, 2, 2, ~4575), 0);      // no definitions are known
  EXPECT_GT(create(kObjFire, 2, 2, -3), 0);  // a fire's negative graphic is its strength
  // The lookup turns number 4575 into index 12, and the index is what the object keeps.
  troopsHooks.objectDefinitionIndex = [](int id) { return id == 4575 ? 12 : -1; };
  const int defined = create(5, 2, 2, ~4575);
  ASSERT_GT(defined, 0);
  EXPECT_EQ(mapObjects[defined].graphicId, 12);
}

// The network rules of creating and removing, by type, on a host and on a joiner.
struct NetCase {
  int type;
  bool host;
  bool created;      // a local create applies
  bool createSends;  // ... and sends ADD_HASCH
  bool removed;      // a local remove applies
  bool removeSends;  // ... and sends DEL_HASCH
};

class MapObjectsInANetworkGame : public MapTest, public ::testing::WithParamInterface<NetCase> {};

TEST_P(MapObjectsInANetworkGame, CreateAndRemoveFollowTheTypesRules) {
  const NetCase& c = GetParam();
  make_map(4, 4);
  fakes.multiplayer = 1;
  fakes.host = c.host;
  // A plain type is a local request, so the rules for this type and role apply.
  const int made = create_map_object(c.type, 1, 2, 3, 7, kCreateAlways, 1, 2, 0);
  EXPECT_EQ(made > 0, c.created);
  ASSERT_EQ(fakes.sent.size(), c.createSends ? 1u : 0u);
  if (c.createSends) {
    EXPECT_EQ(fakes.sent[0].type, MSG_ADD_HASCH);
  }
  fakes.sent.clear();

  // The complemented type marks an object announced by a peer. It is created whatever the rules
  // say and not sent again, which also gives the removal below something to work on when the local
  // create was refused.
  const int remote = create_map_object(~c.type, 1, 2, 3, 7, kCreateAlways, 1, 2, 0);
  ASSERT_GT(remote, 0);  // a peer's object always applies
  EXPECT_TRUE(fakes.sent.empty());
  remove_map_object(1, 2, remote, kRemoveByIndex);
  EXPECT_EQ(mapObjects[remote].type == kMapObjectFree, c.removed);
  ASSERT_EQ(fakes.sent.size(), c.removeSends ? 1u : 0u);
  if (c.removeSends) {
    EXPECT_EQ(fakes.sent[0].type, MSG_DEL_HASCH);
  }
  fakes.sent.clear();

  if (!c.removed) {
    // A negated slot marks a removal that came from the host, so it applies where the joiner's own
    // was refused, and it is not passed on.
    remove_map_object(1, 2, -remote, kRemoveByIndex);  // the host's removal arrives
    EXPECT_EQ(mapObjects[remote].type, kMapObjectFree);
    EXPECT_TRUE(fakes.sent.empty());
  }
}

// Type 32 shows the roles apart: both sides create it without sending, but a joiner's removal is
// refused while the host's applies and is sent. Type 22 is refused to a joiner altogether, whereas
// a host creates and removes it and sends both.
INSTANTIATE_TEST_SUITE_P(
    Types, MapObjectsInANetworkGame,
    ::testing::Values(NetCase{19, false, true, true, true, true}, NetCase{17, false, true, true, true, false},
                      NetCase{37, true, true, true, true, false}, NetCase{5, false, true, false, true, false},
                      NetCase{32, false, true, false, false, false}, NetCase{32, true, true, false, true, true},
                      NetCase{20, false, false, false, false, false}, NetCase{22, false, false, false, false, false},
                      NetCase{23, false, false, false, false, false}, NetCase{22, true, true, true, true, true}));

TEST_F(MapObjects, TheAddAndDelMessagesCarryTheCallsArguments) {
  make_map(4, 4);
  fakes.multiplayer = 1;
  // No type 19 object is there yet, so this mode creates one, and the mode travels in the message
  // as given.
  const int item = create_map_object(19, 4, 5, 6, 77, kCreateOrFind, 3, 2, 0x1234);
  remove_map_object(3, 2, item, kRemoveByIndex);
  ASSERT_EQ(fakes.sent.size(), 2u);
  uint8_t add[kAddHaschBytes], del[kDelHaschBytes];
  write_add_hasch(add, 19, 4, 5, 6, 77, kCreateOrFind, 3, 2, 0x1234);
  write_del_hasch(del, 3, 2, item, kRemoveByIndex);
  EXPECT_EQ(fakes.sent[0].mode, 2);
  EXPECT_EQ(fakes.sent[0].bytes, std::vector<uint8_t>(add, add + sizeof add));
  EXPECT_EQ(fakes.sent[1].bytes, std::vector<uint8_t>(del, del + sizeof del));
}

TEST_F(MapObjects, AreaAndComplexBitsAreSetAndClearedInsideTheMapOnly) {
  make_map(3, 3);
  set_area_bits(0x1000, 1, 1);
  set_area_bits(0x2001, 1, 1);
  EXPECT_EQ(area(1, 1).areaBits, 0x3001);
  // The low half is 0x1001, and taking those bits from 0x3001 leaves 0x2000. A positive value
  // would have set them.
  set_area_bits(static_cast<int>(0xffff1001u), 1, 1);  // negative: clears its low 16 bits' bits
  EXPECT_EQ(area(1, 1).areaBits, 0x2000);
  set_complex_bits(static_cast<int>(0xffff8000u), 1, 1);
  EXPECT_EQ(area(1, 1).complexRef, kComplexNone);
  set_complex_bits(0x8000, 1, 1);
  EXPECT_EQ(area(1, 1).complexRef, 0x8000 | kComplexNone);
  // Without bounds checks these two would land on real cells: (3, 0) is index 3 and (-1, 1) is
  // index 2. That is why all the cells are searched for the bit afterwards.
  set_area_bits(0x10, 3, 0);
  set_area_bits(0x10, -1, 1);
  for (const CellArea& a : areas_) EXPECT_NE(a.areaBits, 0x10);
}

}  // namespace
