#include "editor/troop_marks.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editor_document.h"
#include "editor/reset.h"
#include "support/testsupport.h"

namespace {

class TroopMarksTest : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_editor_state};
  EditorDocument& doc = editorDoc;

  // Troop `slot` with one figure per offset (the first is the anchor's (0, 0)), figures appended
  // to the figure store.
  void make_troop(int slot, const std::vector<std::pair<int, int>>& offsets, uint8_t formation = 4,
                  uint8_t facing = 2) {
    Troop& t = doc.editorTroops[slot];
    t.figureCount = static_cast<uint8_t>(offsets.size());
    t.formation = formation;
    t.facing = facing;
    for (size_t i = 0; i < offsets.size(); ++i) {
      const int f = doc.editorFigureCount++;
      doc.editorFigures[f].col = static_cast<int16_t>(offsets[i].first);
      doc.editorFigures[f].row = static_cast<int16_t>(offsets[i].second);
      t.figureList[i] = static_cast<uint16_t>(f);
    }
    doc.editorTroopCount = std::max(doc.editorTroopCount, slot + 1);
  }

  void set_offsets(int slot, const std::vector<std::pair<int, int>>& offsets) {
    const Troop& t = doc.editorTroops[slot];
    for (size_t i = 0; i < offsets.size(); ++i) {
      doc.editorFigures[t.figureList[i]].col = static_cast<int16_t>(offsets[i].first);
      doc.editorFigures[t.figureList[i]].row = static_cast<int16_t>(offsets[i].second);
    }
  }

  // Every cell of the whole store that holds `ref`.
  std::vector<CellPos> cells_holding(int16_t ref) {
    std::vector<CellPos> found;
    for (int r = 0; r < kMaxMapSize; ++r)
      for (int c = 0; c < kMaxMapSize; ++c)
        if (doc.cell(c, r).troopRef == ref) found.push_back({c, r});
    return found;
  }
};

TEST_F(TroopMarksTest, TheAnchorHoldsTheSlotFormationAndFacing) {
  make_troop(0, {{0, 0}});
  make_troop(3, {{0, 0}, {1, 0}}, 16, 5);
  mark_troop(3, {20, 30});
  const EditorCell& a = doc.cell(20, 30);
  EXPECT_EQ(a.troopRef, 3);
  EXPECT_EQ(a.troopPlacement, (16u << 16) | 5u);
  EXPECT_EQ(doc.cell(21, 30).troopRef, -13);
}

struct CoverCase {
  CellPos anchor;
  int dx, dy;
  CellPos covered;
};

TEST_F(TroopMarksTest, FurtherFiguresCoverCellsByTheTroopRule) {
  const CoverCase cases[] = {
      {{10, 5}, 1, 1, {10, 6}},   // odd anchor row, odd dy: one column less
      {{10, 4}, 1, 1, {11, 5}},   // even anchor row: no shift
      {{10, 5}, 1, 2, {11, 7}},   // even dy: no shift
      {{10, 5}, -2, -1, {7, 4}},  // upwards from an odd row
  };
  for (const CoverCase& c : cases) {
    reset_editor_state();
    make_troop(0, {{0, 0}, {c.dx, c.dy}});
    mark_troop(0, c.anchor);
    EXPECT_EQ(cells_holding(-10), (std::vector<CellPos>{c.covered}))
        << "anchor (" << c.anchor.col << ", " << c.anchor.row << ") offset (" << c.dx << ", " << c.dy << ")";
  }
}

TEST_F(TroopMarksTest, AFurtherFigureOnTheAnchorsCellKeepsTheAnchorsMark) {
  // A blank second figure with the first figure's offsets, as some unit types have.
  make_troop(4, {{0, 0}, {0, 0}, {1, 0}});
  mark_troop(4, {10, 10});
  EXPECT_EQ(doc.cell(10, 10).troopRef, 4);
  EXPECT_EQ(cells_holding(-14), (std::vector<CellPos>{{11, 10}}));
  unmark_troop(4, {10, 10});
  EXPECT_EQ(doc.cell(10, 10).troopRef, 4);
  EXPECT_TRUE(cells_holding(-14).empty());
}

TEST_F(TroopMarksTest, FiguresOffTheMapMarkNothing) {
  doc.mapHeight = kMaxMapSize;  // row mapHeight lies past the end of the store
  // Column -1 from an odd row would land on the last column of the row above.
  make_troop(0, {{0, 0}, {0, 1}, {1, 0}});
  mark_troop(0, {0, 1});
  EXPECT_EQ(cells_holding(-10), (std::vector<CellPos>{CellPos{1, 1}}));
  EXPECT_EQ(doc.cell(kMaxMapSize - 1, 1).troopRef, kNoTroop);

  make_troop(1, {{0, 0}, {0, 1}, {-1, 0}});
  mark_troop(1, {5, kMaxMapSize - 1});
  EXPECT_EQ(cells_holding(-11), (std::vector<CellPos>{CellPos{4, kMaxMapSize - 1}}));

  // A smaller map: the row just below it stays untouched.
  doc.mapHeight = 100;
  make_troop(2, {{0, 0}, {0, 1}});
  mark_troop(2, {50, 99});
  EXPECT_TRUE(cells_holding(-12).empty());
  EXPECT_EQ(doc.cell(49, 100).troopRef, kNoTroop);
}

TEST_F(TroopMarksTest, BadSlotsAndFigureIndicesMarkNothing) {
  mark_troop(kEditorTroopSlots, {5, 5});
  mark_troop(-1, {5, 5});
  EXPECT_EQ(doc.cell(5, 5).troopRef, kNoTroop);

  make_troop(0, {{0, 0}, {1, 0}, {0, 1}});
  doc.editorTroops[0].figureList[1] = 1500;  // a figure slot not in use
  mark_troop(0, {5, 5});
  EXPECT_EQ(doc.cell(5, 5).troopRef, 0);
  EXPECT_EQ(cells_holding(-10), (std::vector<CellPos>{{4, 6}}));
}

TEST_F(TroopMarksTest, UnmarkReformAndMarkLeaveNoStaleCover) {
  make_troop(2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  mark_troop(2, {10, 10});
  ASSERT_EQ(cells_holding(-12).size(), 3u);

  unmark_troop(2, {10, 10});
  EXPECT_TRUE(cells_holding(-12).empty());
  EXPECT_EQ(doc.cell(10, 10).troopRef, 2);

  set_offsets(2, {{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}});
  doc.editorTroops[2].facing = 3;
  mark_troop(2, {10, 10});
  EXPECT_EQ(cells_holding(-12), (std::vector<CellPos>{{7, 10}, {8, 10}, {9, 10}}));
  EXPECT_EQ(doc.cell(10, 10).troopPlacement, (4u << 16) | 3u);
}

TEST_F(TroopMarksTest, UnmarkKeepsAnotherTroopsCell) {
  make_troop(0, {{0, 0}, {1, 0}});
  mark_troop(0, {10, 10});
  make_troop(1, {{0, 0}});
  mark_troop(1, {11, 10});  // stands on troop 0's covered cell
  unmark_troop(0, {10, 10});
  EXPECT_EQ(doc.cell(11, 10).troopRef, 1);
}

TEST(TroopReference, NamesTheSlotOnAnchorAndCoveredCells) {
  const std::pair<int16_t, int32_t> cases[] = {{0, 0},   {5, 5},   {498, 498}, {-1, -1},   {-2, -1},
                                               {-9, -1}, {-10, 0}, {-12, 2},   {-508, 498}};
  for (const auto& [ref, slot] : cases) EXPECT_EQ(referenced_troop(ref), slot) << ref;
  EXPECT_TRUE(is_troop_anchor(0));
  EXPECT_FALSE(is_troop_anchor(-10));
}

}  // namespace
