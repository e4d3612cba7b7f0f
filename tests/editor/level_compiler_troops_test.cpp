// The level compiler on whole documents: troops with their compile-time fields, figures and
// orders, the troops it refuses, the same bytes for the same document, and the large generated
// document.
#include <cstring>
#include <string>
#include <vector>

#include "editor/editor_document.h"
#include "editor/level_compiler.h"
#include "editor/unit_library.h"
#include "event_code_support.h"
#include "level_compiler_fixture.h"
#include "platform/sys/crt_rand.h"
#include "testdata/editor_dataset.h"
#include "testdata/large_document.h"

namespace {

namespace ids = testdata::ids;
using gh2test::LevelFileContents;
using gh2test::shown_messages;
using testdata::MapDescription;

// The tests load a document into editorDoc, compile it and compare the level read back with
// editorDoc itself, so most expected values follow the loaded document instead of being repeated
// here.
class LevelTroops : public LevelCompilerTest {
 protected:
  // Lies above 255 on purpose, since such a slot number does not fit in one byte. It must also
  // equal the number of events pushed before the orders, because a slot is just a position in
  // d.events.
  static constexpr int kOrdersSlot = 300;
  // Type 3 and its neighbour type 4, used by the third troop, both fall in the levelled range
  // 0..15 that UnitTypeClasses checks.
  static constexpr int kLevelledType = 3;

  // A 20 x 20 document: a hero (level 2), a levelled troop (level 3) and a troop whose orders lie in
  // event slot 300; slots 0..299 are tile events of the first cells.
  static MapDescription troop_document() {
    MapDescription d(20, 20);
    // At 20 cells a row the 300 events fill rows 0 to 14 (i = 299 gives column 19, row 14), so the
    // troops on rows 16 to 18 stand clear of them.
    for (int i = 0; i < kOrdersSlot; ++i) {
      // The second byte wraps at 256, so slots 0 and 256 hold equal bytes.
      d.events.push_back({1, static_cast<uint8_t>(i), 0, 4, 0, 0});
      d.cell(i % 20, i / 20).tileEvent = static_cast<int16_t>(i);
    }
    // Pushed after the loop, so it lands in slot 300. Its fourth byte is 9 where every tile event
    // has 4, so orders taken from a wrong slot cannot compare equal.
    d.events.push_back({1, 9, 0, 9, 0, 0});
    d.troops = {troop(2, 16, 0, ids::kHeroUnit, 2), troop(8, 17, 1, kLevelledType, 3),
                troop(14, 18, 2, kLevelledType + 1, 1)};
    d.troops[2].event = kOrdersSlot;
    return d;
  }
  // Fields not set here, event among them, keep the defaults of MapTroop; only the third troop is
  // given orders afterwards.
  static testdata::MapTroop troop(int col, int row, int slot, int type, uint8_t level) {
    testdata::MapTroop t;
    t.column = col;
    t.row = row;
    t.slot = slot;
    t.unitType = type;
    t.level = level;
    return t;
  }
};

TEST_F(LevelTroops, TroopsCarryTheirCompileTimeFieldsFiguresAndOrders) {
  ASSERT_TRUE(load_document(troop_document()));
  const LevelFileContents f = compile_checked();
  ASSERT_EQ(f.troops.size(), 3u);
  const Troop& hero = f.troops[0].troop;
  const Troop& levelled = f.troops[1].troop;
  EXPECT_EQ(hero.magic, 2) << "a hero's magic level is its level";
  EXPECT_EQ(hero.value, ids::kHeroUnit);
  EXPECT_EQ(levelled.value, kLevelledType);
  // Each level above the first adds one: level 3 gives the type's own value plus 2. Magic below
  // gets no such rise for a levelled troop.
  EXPECT_EQ(levelled.meleeBonus, unitTypes[kLevelledType].meleeBonus + 2);
  EXPECT_EQ(levelled.initiative, unitTypes[kLevelledType].initiative + 2);
  EXPECT_EQ(levelled.magic, unitTypes[kLevelledType].magic);
  uint32_t figures = 0;
  const int anchors[3][2] = {{2, 16}, {8, 17}, {14, 18}};
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const Troop& troop = f.troops[static_cast<size_t>(t)].troop;
    EXPECT_EQ(troop.deployCol, anchors[t][0]);
    EXPECT_EQ(troop.deployRow, anchors[t][1]);
    EXPECT_EQ(f.cell(anchors[t][0], anchors[t][1]).figureSlots[0], editorDoc.editorTroops[t].figureList[0]);
    EXPECT_EQ(f.troops[static_cast<size_t>(t)].figures.size(), troop.figureCount);
    // In the level file a figure's meleeCooldown holds the index of its troop.
    for (const Figure& fig : f.troops[static_cast<size_t>(t)].figures) EXPECT_EQ(fig.meleeCooldown, t);
    figures += troop.figureCount;
  }
  // The figures of the three troops add up to the file's total, so no figure is counted twice or
  // belongs to no troop.
  EXPECT_EQ(f.figureCount, figures);
  EXPECT_EQ(hero.hasEventCode, 0);
  EXPECT_EQ(f.troops[2].troop.hasEventCode, 255) << "orders in slot 300 keep a non-zero byte";
  EXPECT_EQ(f.troops[2].orders, editorDoc.events[kOrdersSlot]);
  // The document has 301 events, slots 0 to 300, and the level holds one more in front. Document
  // slot n is therefore found at n + 1, and the orders at 301.
  ASSERT_EQ(f.events.size(), 302u);
  EXPECT_EQ(f.events[kOrdersSlot + 1].code, editorDoc.events[kOrdersSlot]);
}

TEST(UnitTypeClasses, HeroAndLevelledTypesAreTheirRanges) {
  struct Case {
    int32_t type;
    int hero, levelled;
  };
  // Each range is pinned by its first and last type and the types just outside. Levelled are
  // 0..15, 75..90 and 143..158; heroes are 27..32, 36..41, 53..60, 91..108 and 159..166. No type
  // is both, and -1 is neither.
  const Case cases[] = {{0, 0, 1},   {15, 0, 1},  {16, 0, 0},  {26, 0, 0},  {27, 1, 0},  {32, 1, 0},  {33, 0, 0},
                        {35, 0, 0},  {36, 1, 0},  {41, 1, 0},  {42, 0, 0},  {52, 0, 0},  {53, 1, 0},  {60, 1, 0},
                        {61, 0, 0},  {74, 0, 0},  {75, 0, 1},  {90, 0, 1},  {91, 1, 0},  {108, 1, 0}, {109, 0, 0},
                        {142, 0, 0}, {143, 0, 1}, {158, 0, 1}, {159, 1, 0}, {166, 1, 0}, {167, 0, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(is_hero_unit_type(c.type), c.hero) << c.type;
    EXPECT_EQ(is_levelled_unit_type(c.type), c.levelled) << c.type;
  }
}

TEST_F(LevelTroops, OneDocumentGivesTheSameBytesWhateverTheSharedGeneratorHoldsAndTheDocumentStays) {
  ASSERT_TRUE(load_document(troop_document()));
  // The levelled troop is the one to watch: if its raised bonuses were written back to the
  // document, a second compile would raise them again.
  const Troop before = editorDoc.editorTroops[1];
  // Two different seeds, so a compile that drew from the shared generator as it found it would
  // give different bytes.
  plat::srand(1);
  const std::vector<uint8_t> first = compile();
  plat::srand(2);
  const std::vector<uint8_t> second = compile();
  // Two refused compiles would both be empty and compare equal, so an empty result has to be ruled
  // out first.
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == second);
  EXPECT_EQ(std::memcmp(&before, &editorDoc.editorTroops[1], sizeof before), 0);
}

TEST_F(LevelTroops, TroopsTheGameCannotHoldAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)();
    const char* limit;
  };
  const Case cases[] = {
      {"more figures than places",
       [] { editorDoc.editorTroops[1].figureCount = editorDoc.editorTroops[1].fullStrength + 1; }, "20"},
      {"a list longer than 20", [] { editorDoc.editorTroops[1].fullStrength = 21; }, "20"},
      {"orders over 65035 bytes", [] { editorDoc.events[kOrdersSlot].assign(65036, 0); }, "65035"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh document, as spoil changes the global editorDoc, and spoiling has to
    // follow the load that fills it.
    ASSERT_TRUE(load_document(troop_document()));
    c.spoil();
    EXPECT_TRUE(compile().empty());
    EXPECT_FALSE(exists("level.gh2"));
    ASSERT_EQ(shown_messages().size(), 1u);
    EXPECT_NE(shown_messages()[0].find(c.limit), std::string::npos) << shown_messages()[0];
    // Without this the next case would find two messages and fail its count of one.
    plat::dialog_clear();
  }
}

TEST_F(LevelTroops, OrdersOfTheLargestSizeAreWritten) {
  ASSERT_TRUE(load_document(troop_document()));
  std::vector<uint8_t>& orders = editorDoc.events[kOrdersSlot];
  orders.clear();
  while (orders.size() < 65034) orders.insert(orders.end(), {254, 1});  // LABEL 1
  // The loop adds 2 bytes at a time and stops at 65034, so this closing zero makes 65035, the
  // largest size accepted. One byte more is refused in the test above.
  orders.push_back(0);
  const LevelFileContents f = compile_checked();
  ASSERT_EQ(f.troops.size(), 3u);
  EXPECT_EQ(f.troops[2].orders.size(), 65035u);
}

// Every troop stands on its anchor cell in the level, also one whose unit type's blank second
// figure shares the first figure's cell.
void expect_every_troop_anchored(const LevelFileContents& f) {
  for (size_t t = 0; t < f.troops.size(); ++t) {
    SCOPED_TRACE(t);
    const int col = f.troops[t].troop.deployCol, row = f.troops[t].troop.deployRow;
    // Both bounds are checked before cell() is called. A failing ASSERT leaves this helper only,
    // not the test that called it.
    ASSERT_LT(col, f.width);
    ASSERT_LT(row, f.height);
    EXPECT_EQ(f.cell(col, row).figureSlots[0], editorDoc.editorTroops[t].figureList[0]);
  }
}

TEST_F(LevelTroops, LargeGeneratedDocumentPassesTheCheckerWithEveryTroopOnItsAnchor) {
  ASSERT_TRUE(load_document(testdata::make_large_document(100, 100, 7)));
  const LevelFileContents f = compile_checked();
  EXPECT_EQ(f.width, 100);
  EXPECT_EQ(f.troops.size(), static_cast<size_t>(editorDoc.editorTroopCount));
  EXPECT_GT(f.specials.size(), 1000u);
  // One more than the document has, as in the small document.
  EXPECT_EQ(f.events.size(), static_cast<size_t>(editorDoc.eventCount) + 1);
  expect_every_troop_anchored(f);
}

TEST_F(LevelTroops, ATroopWithABlankSecondFigureKeepsItsAnchor) {
  MapDescription d(20, 20);
  // The two anchors lie on an even and an odd row, so both row parities are covered.
  d.troops = {troop(5, 6, 0, ids::kUnitWithBlankFigure, 1), troop(12, 9, 1, ids::kUnitWithBlankFigure, 1)};
  ASSERT_TRUE(load_document(d));
  expect_every_troop_anchored(compile_checked());
}

TEST_F(LevelTroops, DocumentWithMoreThan1999SpecialObjectsIsRefused) {
  // A quarter of the cells hold objects, a quarter of those parted objects or gates.
  ASSERT_TRUE(load_document(testdata::make_large_document(500, 500, 7)));
  // By the shares given above, 250000 cells give about 62500 with objects and about 15600 special
  // objects, far beyond 1999.
  EXPECT_TRUE(compile().empty());
  EXPECT_FALSE(exists("level.gh2"));
  // Comparing the whole list also shows that the refusal is reported once and nothing else is.
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"Zu viele Spezialobjekte!"});
}

TEST_F(LevelTroops, SampleDocumentPassesTheChecker) {
  ASSERT_TRUE(load_document(testdata::make_sample_document()));
  const LevelFileContents f = compile_checked();
  EXPECT_EQ(f.troops.size(), static_cast<size_t>(editorDoc.editorTroopCount));
  expect_every_troop_anchored(f);
  EXPECT_TRUE(shown_messages().empty());
}

}  // namespace
