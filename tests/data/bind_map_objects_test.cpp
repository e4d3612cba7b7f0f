/*
 * Binds the objects of a small hand-made map to their level objects and checks the types, phases,
 * hit points, effects and cell marks that result. SetUp fills the map and object tables in
 * levelHeap, put() chains objects into cells, and bind_map_objects() then rewrites them in place.
 * Random numbers and the clock come from hooks with fixed answers, so each result can be worked
 * out exactly, and started effects are recorded in call order.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "data/hooks.h"
#include "data/level_tables.h"
#include "data/map_graphics.h"
#include "data/reset.h"
#include "support/testsupport.h"
#include "testdata/sprite_encoder.h"

namespace {

// A 6 x 4 map whose cell (3, 1) shows an animated tile, four level objects and room for objects.
class BindMapObjectsTest : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_data_state, reset_troops_state, reset_base_state};
  static inline std::vector<std::vector<int>> effects;
  std::vector<uint8_t> narrow = sprite(10, 10), wide = sprite(70, 10);
  DestructibleObject rows[2]{};
  // Starts at 1 because 0 in a cell's firstObject or an object's next means that there is none.
  int next_ = 1;

  enum : int { kPlain = 1, kBattlement = 2, kDecoration = 3, kWide = 4, kLit = 5, kMarked = 6 };

  void SetUp() override {
    levelHeap = plat::heap_create();
    effects.clear();
    // The fixed 4 is a valid phase in 0..15, but reduced to 0..3 it becomes 0, so a fire's start
    // time equals the clock's 100.
    dataHooks.random = [] { return 4; };
    dataHooks.gameSeconds = [] { return 100; };
    dataHooks.createObjectEffect = [](int creator, int a, int b, int c, int d) {
      effects.push_back({creator, a, b, c, d});
    };
    mapWidth = 6;
    mapHeight = 4;
    mapCellCount = 24;
    mapCells = alloc<MapCell>(24);
    cellAreas = alloc<CellArea>(24);
    mapObjectCount = mapObjectCapacity = 40;
    mapObjects = alloc<MapObject>(40);
    for (int i = 0; i < 40; ++i) mapObjects[i].type = kMapObjectFree;
    tileElementCount = 2;
    tileElements = alloc<TileElement>(2);
    tileElements[0].frameCount = 1;
    tileElements[1].frameCount = 4;
    // Cell (3, 1) is index 1 * 6 + 3 = 9, the only one to show tile element 1 with its 4 frames;
    // the other cells show element 0, which has one.
    mapCells[1 * 6 + 3].graphic = 1;
    levelObjectCount = 7;
    levelObjects = alloc<LevelObject>(7);
    const struct {
      int index, objId, kind, frames, phase;
      const std::vector<uint8_t>* first;
    } objs[] = {{kPlain, 300, 0, 3, 0, &narrow},       {kBattlement, 301, 4, 1, 0, &narrow},
                {kDecoration, 1985, 0, 1, 0, &narrow}, {kWide, 302, 3, 1, 0, &wide},
                {kLit, 303, 0, 6, 0x80, &narrow},      {kMarked, 304, 0, 2, 0x80, &narrow}};
    for (const auto& o : objs) {
      LevelObject& lo = levelObjects[o.index];
      lo.objId = static_cast<int16_t>(o.objId);
      lo.kind = static_cast<uint8_t>(o.kind);
      lo.frameCount = static_cast<uint8_t>(o.frames);
      lo.startPhase = static_cast<uint8_t>(o.phase);
      lo.destructibleRow = -1;
      auto* copy = alloc<uint8_t>(static_cast<int>(o.first->size()));
      std::copy(o.first->begin(), o.first->end(), copy);
      // Only frame 0 gets a sprite, even where frameCount is larger, so binding has to measure an
      // object by its first frame.
      lo.frames[0].set(copy);
    }
    rows[0].objId = 300;
    rows[0].hitPoints = 55;
    // An objId of -1 ends the list of destructible rows.
    rows[1].objId = -1;
    destructibleObjects = rows;
  }
  void TearDown() override {
    // The resets run while levelHeap still exists, since the map tables point into it.
    reset_data_state();
    reset_troops_state();
    plat::heap_destroy(levelHeap);
    levelHeap = nullptr;
  }

  template <class T>
  static T* alloc(int n) {
    // put() relies on this memory starting as zeros, as a cell with firstObject 0 counts as empty.
    return static_cast<T*>(plat::heap_alloc(levelHeap, sizeof(T) * static_cast<size_t>(n), true));
  }
  static std::vector<uint8_t> sprite(int w, int h) {
    testdata::SpriteShape shape;
    shape.width = w;
    shape.height = h;
    return testdata::solid_sprite(shape, 2);
  }

  // Puts a new object at the end of the cell's chain; its index.
  int put(int col, int row, int type, int graphic, uint8_t p0 = 0, uint8_t p1 = 0, uint8_t p2 = 0) {
    const int i = next_++;
    MapObject& o = mapObjects[i];
    o = MapObject{};
    o.type = static_cast<uint8_t>(type);
    o.params[0] = p0;
    o.params[1] = p1;
    o.params[2] = p2;
    o.graphicId = static_cast<int16_t>(graphic);
    MapCell& cell = mapCells[row * mapWidth + col];
    if (!cell.firstObject) {
      cell.firstObject = static_cast<uint16_t>(i);
    } else {
      // Appending at the end keeps a cell's objects in the order they were put.
      int last = cell.firstObject;
      while (mapObjects[last].next) last = mapObjects[last].next;
      mapObjects[last].next = static_cast<uint16_t>(i);
    }
    return i;
  }
};

TEST_F(BindMapObjectsTest, ObjectTypesFollowTheirLevelObjects) {
  struct Case {
    const char* what;
    int type, graphic;
    uint8_t p[3];
    int expected;
  };
  // The three parameter bytes hold two signed 12-bit offsets: the first byte with the high half of
  // the second, then the low half of the second with the third. 0x25, 0x80 gives 0x258 = 600, and
  // 0xda, 0x80 gives 0xda8 = 3496 - 4096 = -600. Upwards, 0x0d, 0xa7 gives 0xda7 = -601. A
  // battlement beyond 600 either way becomes type 0.
  const Case cases[] = {
      {"a battlement within 600 pixels", 4, kBattlement, {0x25, 0x80, 0x00}, 4},
      {"a battlement 601 pixels to the side", 4, kBattlement, {0x25, 0x90, 0x00}, 0},
      {"a battlement 600 pixels to the left", 29, kBattlement, {0xda, 0x80, 0x00}, 29},
      {"a battlement 601 pixels up", 4, kBattlement, {0x00, 0x0d, 0xa7}, 0},
      {"a battlement whose object is no battlement part", 4, kPlain, {0, 0, 0}, 0},
      {"a plain object of ids 1977..1997", 0, kDecoration, {0, 0, 0}, 2},
      {"a plain object of kind 3", 0, kWide, {0, 0, 0}, 2},
      {"a plain object", 0, kPlain, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    // Cell (0, 3) is far from the animated tile, so objects that turn into type 2 here do not go
    // on to become type 200.
    const int i = put(0, 3, c.type, c.graphic, c.p[0], c.p[1], c.p[2]);
    // The argument is one past the last object to bind. Earlier cases are bound again by each
    // call, which does not disturb the object under test.
    bind_map_objects(i + 1);
    EXPECT_EQ(mapObjects[i].type, c.expected) << c.what;
  }
}

TEST_F(BindMapObjectsTest, PhasesAndDestructibleHitPointsAreSet) {
  const int plain = put(0, 0, 0, kPlain);
  const int lit = put(1, 0, 2, kLit);
  const int marked = put(2, 0, 28, kMarked, 9);
  const int other = put(4, 0, 12, kPlain, 9);
  bind_map_objects(other + 1);
  EXPECT_EQ(mapObjects[plain].params[0], 4) << "a random phase 0..15";
  // Row 0 of the destructible objects has the same objId, 300, so its 55 hit points are copied and
  // the level object remembers the row.
  EXPECT_EQ(mapObjects[plain].extra, 55);
  EXPECT_EQ(levelObjects[kPlain].destructibleRow, 0);
  // The level object has 6 frames and start phase 0x80, so the last frame is 6 - 1 = 5 and the
  // random 4 is not used.
  EXPECT_EQ(mapObjects[lit].params[0], 5) << "a decoration of a counted object shows its last frame";
  EXPECT_EQ(mapObjects[marked].params[0], 0);
  EXPECT_EQ(mapObjects[marked].extra, 0) << "no destructible row";
  EXPECT_EQ(mapObjects[other].params[0], 9) << "other types keep their parameters";
}

TEST_F(BindMapObjectsTest, DecorationBecomesAnimatedOnlyWhereItsSpriteReachesAnimatedGround) {
  const int onAnimated = put(3, 1, 2, kPlain);
  // This object and the next share cell (2, 1), beside the animated one, so only the sprite width,
  // 10 against 70, decides which becomes type 200.
  const int narrowNext = put(2, 1, 2, kPlain);
  const int wideNext = put(2, 1, 2, kWide);
  const int farWide = put(0, 3, 2, kWide);
  // An argument of 0 still binds the objects put above.
  bind_map_objects(0);
  EXPECT_EQ(mapObjects[onAnimated].type, 200);
  EXPECT_EQ(mapObjects[narrowNext].type, 2);
  EXPECT_EQ(mapObjects[wideNext].type, 200);
  EXPECT_EQ(mapObjects[farWide].type, 2);
}

TEST_F(BindMapObjectsTest, FiresAndStandingEffectsStart) {
  const int fire = put(1, 2, 24, 0);
  const int glow = put(2, 2, 7, 0);
  const int picture = put(3, 2, 12, 20);
  put(4, 2, 12, 21);
  put(5, 2, 36, 0);
  put(0, 2, 38, 77);
  bind_map_objects(0);
  EXPECT_EQ(mapObjects[fire].params[0], 4);
  EXPECT_EQ(mapObjects[fire].extra, 100) << "the clock's seconds less a random 0..3";
  EXPECT_EQ(mapObjects[fire].params[1], 20);
  EXPECT_EQ(mapObjects[fire].params[2], 10);
  // Effects come in cell order, not in the order of the put() calls: type 38 was put last but
  // stands in column 0 and starts first. The glow passes -1 - 2 = -3 as its object and 2 * 6 + 2 =
  // 14 as its cell. The fire and the type 12 object with graphic 21 start none.
  const std::vector<std::vector<int>> expected = {
      {59, -1, 0, 2, 77}, {16, -1 - glow, 2 * 6 + 2, 0, 0}, {41, -1, -1, 2 * 6 + 3, picture}, {58, -1, 5, 2, 0}};
  EXPECT_EQ(effects, expected);
}

TEST_F(BindMapObjectsTest, MarkerObjectsMarkTheirCells) {
  put(2, 2, 31, 0x0000);  // h 0, c 0: the cell itself
  put(0, 0, 31, 0x000d);  // h 13: skipped
  bind_map_objects(0);
  // The mark goes to bit 0x1000 of the cell's areaBits, here at index 2 * 6 + 2 = 14.
  EXPECT_TRUE(cellAreas[2 * 6 + 2].areaBits & 0x1000);
  EXPECT_FALSE(cellAreas[0].areaBits & 0x1000);
}

}  // namespace
