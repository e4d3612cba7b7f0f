/*
 * Builds map documents in memory, has them written as `.MAP` bytes and reads these back with the
 * independent walker, so that writer and reader do not share a mistake about offsets.
 * `small_document` supplies hand-set values that the cell, tail and cut tests look up again. The
 * large document is checked mostly on its description, by counting cells and troops, and then for
 * being repeatable and readable at a small size.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "format_walker.h"
#include "testdata/editor_dataset.h"
#include "testdata/large_document.h"
#include "testdata/map_document.h"

namespace {

using testdata::MapDescription;
using testdata::MapForm;
using walker::Bytes;

// A 3 x 2 document with a troop, two events, a three-piece tile's further piece and a microcode text.
MapDescription small_document() {
  MapDescription d(3, 2);
  d.cell(1, 0).tile = -40;
  d.cell(1, 0).pieceOffset = 2;
  d.cell(1, 0).groupId = 7;
  d.cell(1, 0).groupOffsetX = -84;
  d.cell(2, 1).objectCount = 1;
  d.cell(2, 1).objects[0] = 510;
  d.cell(2, 1).objectHitPoints[0] = 33;
  d.cell(0, 1).tileEvent = 1;
  // Events are referred to by position: the troop below uses number 0, the tile event above number
  // 1.
  d.events = {{1, 2, 0, 3, 0, 0}, {46, 0, 0, 1, 0, 0}};
  testdata::MapTroop t;
  t.column = 2;
  t.row = 0;
  t.unitType = 27;
  t.slot = 0;
  t.formation = 2;
  t.facing = 3;
  t.event = 0;
  t.name = "Hauptmann";
  t.aiMode = 3;
  t.item = 2;
  t.campaignFlags = 0x80;
  t.level = 3;
  d.troops.push_back(t);
  d.levelName = "Klein";
  // These arguments are meant to hit the very last text, number 191 of 192, so a list that is one
  // short shows up.
  d.victoryTexts[testdata::victory_text_index(7, 1, 3, 2)] = "zuletzt";
  d.microcode = "ZEIT: 800";
  return d;
}

TEST(MapDocument, TheThreeFormsDifferOnlyInTheHeaderAndTheCellRecordSize) {
  const MapDescription d = testdata::make_sample_document();
  walker::MapFile current, slotless, oldest;
  ASSERT_TRUE(walker::split_map(testdata::map_document_bytes(MapForm::current, d), current));
  ASSERT_TRUE(walker::split_map(testdata::map_document_bytes(MapForm::slotless, d), slotless));
  ASSERT_TRUE(walker::split_map(testdata::map_document_bytes(MapForm::oldest, d), oldest));
  EXPECT_EQ(current.formWord, -2);
  EXPECT_EQ(slotless.formWord, -1);
  EXPECT_EQ(oldest.formWord, d.width);  // the oldest form starts with the width itself
  // Since the three tails must be equal, parsing the current one below is enough for all forms.
  for (const walker::MapFile* f : {&current, &slotless, &oldest}) {
    EXPECT_EQ(f->width, 40);
    EXPECT_EQ(f->height, 30);
    EXPECT_EQ(f->tail, current.tail);
  }
  walker::MapTail tail;
  EXPECT_TRUE(walker::read_map_tail(current.tail, static_cast<int>(d.troops.size()), tail));
  // The sizes are the record plus its 4-byte piece offset: 136 + 4, 132 + 4 and 112 + 4.
  EXPECT_EQ(current.cells[0].size(), 140u);
  EXPECT_EQ(slotless.cells[0].size(), 136u);
  EXPECT_EQ(oldest.cells[0].size(), 116u);
  for (size_t i = 0; i < current.cells.size(); ++i) {
    const Bytes& c = current.cells[i];
    // Same leading bytes of the record, then the same piece offset.
    EXPECT_TRUE(std::equal(slotless.cells[i].begin(), slotless.cells[i].begin() + 132, c.begin()));
    EXPECT_TRUE(std::equal(oldest.cells[i].begin(), oldest.cells[i].begin() + 112, c.begin()));
    // The piece offset follows the record, so it moves with the record size and needs its own
    // comparison.
    EXPECT_EQ(walker::s32(slotless.cells[i], 132), walker::s32(c, 136));
    EXPECT_EQ(walker::s32(oldest.cells[i], 112), walker::s32(c, 136));
  }
}

TEST(MapDocument, CellsAreWrittenColumnByColumnWithTheirFileValues) {
  walker::MapFile f;
  ASSERT_TRUE(walker::split_map(testdata::map_document_bytes(MapForm::current, small_document()), f));
  ASSERT_EQ(f.cells.size(), 6u);
  // The factor 2 is the height, as cells run down a column first: column 2, row 1 is cell 5, the
  // last of six.
  auto cell = [&f](int c, int r) { return f.cells[static_cast<size_t>(c * 2 + r)]; };
  struct Field {
    int column, row;
    size_t offset;
    int bytes;
    int32_t value;
  };
  // Rows are column, row, byte offset, width in bytes and expected value. The entry `2 << 16 | 3`
  // covers two 16-bit fields in one read: little-endian, the 3 lies at +104 and the 2 at +106.
  const Field fields[] = {
      {1, 0, 0, 2, -40},  {1, 0, 16, 4, 7},
      {1, 0, 20, 2, -84}, {1, 0, 136, 4, 2},  // further piece
      {2, 1, 40, 2, 510}, {2, 1, 100, 1, 1},
      {2, 1, 112, 2, 33}, {2, 1, 114, 2, -1},  // object
      {2, 0, 102, 2, 27}, {2, 0, 104, 4, 2 << 16 | 3},
      {2, 0, 132, 2, 0},  {2, 0, 28, 4, 0},  // troop anchor
      {0, 0, 102, 2, -1}, {0, 0, 132, 2, -1},
      {0, 0, 28, 4, -1},  {0, 1, 32, 2, 1},   // no troop; tile event
      {0, 0, 25, 1, 255}, {0, 0, 40, 2, -1},  // empty-cell values
  };
  for (const Field& x : fields) {
    const Bytes b = cell(x.column, x.row);
    // Single bytes are read unsigned and wider fields signed, which is why an empty value is 255
    // at +25 but -1 at +40.
    const int32_t v = x.bytes == 4 ? walker::s32(b, x.offset) : x.bytes == 2 ? walker::s16(b, x.offset) : b[x.offset];
    EXPECT_EQ(v, x.value) << "cell " << x.column << "," << x.row << " at " << x.offset;
  }
}

TEST(MapDocument, TheTailHoldsTextsEventsMissionTroopListsVictoryTextsAndMicrocode) {
  walker::MapFile f;
  ASSERT_TRUE(walker::split_map(testdata::map_document_bytes(MapForm::current, small_document()), f));
  walker::MapTail t;
  ASSERT_TRUE(walker::read_map_tail(f.tail, 1, t));
  EXPECT_EQ(t.name, "Klein");
  ASSERT_EQ(t.events.size(), 2u);
  EXPECT_EQ(t.events[1], (Bytes{46, 0, 0, 1, 0, 0}));
  // `small_document` sets neither mission nor realm, so 700 and the realm 1 below are values the
  // document has by default.
  EXPECT_EQ(walker::s16(t.mission, 0), 700);
  EXPECT_EQ(t.realms, Bytes{1});
  EXPECT_EQ(t.troopNames, std::vector<std::string>{"Hauptmann"});
  EXPECT_EQ(t.aiModes, std::vector<int32_t>{3});
  EXPECT_EQ(t.items, Bytes{2});
  EXPECT_EQ(t.victoryTexts[191], "zuletzt");
  EXPECT_TRUE(t.hasMicrocode);
  EXPECT_EQ(t.microcode, "ZEIT: 800");
  EXPECT_EQ(t.campaignFlags, Bytes{0x80});
  EXPECT_EQ(t.levels, Bytes{3});

  // Without a microcode only the two closing bytes for the one troop remain, and the reader must
  // skip the optional block. It gets a fresh `MapTail` because `read_map_tail` appends to its
  // lists.
  MapDescription plain = small_document();
  plain.microcode.reset();
  ASSERT_TRUE(walker::split_map(testdata::map_document_bytes(MapForm::current, plain), f));
  walker::MapTail none;
  ASSERT_TRUE(walker::read_map_tail(f.tail, 1, none));
  EXPECT_FALSE(none.hasMicrocode);
}

TEST(MapDocument, TheCutPointLeavesExactlyTheBytesBeforeIt) {
  MapDescription d = small_document();
  const Bytes whole = testdata::map_document_bytes(MapForm::slotless, d);
  // The cuts are an empty file, one inside the 12-byte header, one at 12 + 408 = 420 just after
  // the third of six cells, one that loses the microcode's closing zero and the troop's last two
  // bytes, and the full length.
  for (size_t cut : {size_t{0}, size_t{7}, size_t{12 + 3 * 136}, whole.size() - 3, whole.size()}) {
    d.cutAt = cut;
    EXPECT_EQ(testdata::map_document_bytes(MapForm::slotless, d), Bytes(whole.begin(), whole.begin() + cut)) << cut;
  }
  // A cut beyond the end must neither pad the file nor fail.
  d.cutAt = whole.size() + 10;
  EXPECT_EQ(testdata::map_document_bytes(MapForm::slotless, d), whole);
}

TEST(LargeDocument, CoversTheWholeMapWithTroopsObjectsOverlaysAndEvents) {
  const MapDescription d = testdata::make_large_document(500, 500, 7);
  ASSERT_EQ(d.cells.size(), 250000u);
  size_t overlays = 0, objects = 0, parted = 0, tileEvents = 0;
  for (const testdata::MapCell& c : d.cells) {
    EXPECT_NE(c.tile, 0);
    overlays += c.overlayCount > 0;
    objects += c.objectCount > 0;
    for (int i = 0; i < c.objectCount; ++i) parted += c.objects[static_cast<size_t>(i)] == testdata::ids::kPartedObject;
    tileEvents += c.tileEvent >= 0;
  }
  // The tolerance allows shares from about 0.313 to 0.353, that is some 78,300 to 88,300 of the
  // 250,000 cells.
  EXPECT_NEAR(static_cast<double>(overlays) / 250000, 1.0 / 3, 0.02);
  EXPECT_NEAR(static_cast<double>(objects) / 250000, 1.0 / 4, 0.02);
  EXPECT_GT(parted, 0u);
  ASSERT_EQ(d.troops.size(), 400u);
  size_t troopEvents = 0;
  for (size_t k = 0; k < d.troops.size(); ++k) {
    const testdata::MapTroop& t = d.troops[k];
    EXPECT_EQ(t.slot, static_cast<int>(k));
    if (k > 0) {  // slots follow the anchors column by column
      const testdata::MapTroop& p = d.troops[k - 1];
      // The comparison is strict, so two troops on the same anchor fail as well.
      EXPECT_TRUE(p.column < t.column || (p.column == t.column && p.row < t.row));
    }
    troopEvents += t.event >= 0;
  }
  EXPECT_GT(troopEvents, 0u);
  EXPECT_GT(tileEvents, 0u);
  // Equal totals mean that the list holds no spare events beyond those that troops and tiles ask
  // for.
  EXPECT_EQ(d.events.size(), troopEvents + tileEvents);
  EXPECT_LT(d.events.size(), 512u);
}

TEST(LargeDocument, TheSameSeedGivesTheSameDocumentAndASmallMapKeepsItsTroopsInside) {
  // Comparing the written bytes covers whatever reaches the file, without a field-by-field
  // comparison.
  const Bytes a = testdata::map_document_bytes(MapForm::current, testdata::make_large_document(60, 50, 3));
  EXPECT_EQ(a, testdata::map_document_bytes(MapForm::current, testdata::make_large_document(60, 50, 3)));
  EXPECT_NE(a, testdata::map_document_bytes(MapForm::current, testdata::make_large_document(60, 50, 4)));
  const MapDescription small = testdata::make_large_document(8, 5, 1);
  EXPECT_FALSE(small.troops.empty());
  for (const testdata::MapTroop& t : small.troops) {
    EXPECT_TRUE(t.column >= 0 && t.column < 8 && t.row >= 0 && t.row < 5);
  }
  walker::MapFile f;
  ASSERT_TRUE(walker::split_map(testdata::map_document_bytes(MapForm::current, small), f));
  walker::MapTail tail;
  EXPECT_TRUE(walker::read_map_tail(f.tail, static_cast<int>(small.troops.size()), tail));
}

}  // namespace
