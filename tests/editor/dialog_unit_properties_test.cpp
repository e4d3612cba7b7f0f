// "Einheiteneigenschaften": formation and turns that act at once, refused when the troop does not fit.
#include "editor/dialog_unit_properties.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor_document.h"
#include "editor/formation_layout.h"
#include "editor/troop_marks.h"
#include "selection_fixture.h"

namespace {

using Cells = std::set<std::pair<int, int>>;

// The tests hold two views of a troop against each other: the map cells marked with its covered
// reference, and the cells that its figures' offsets give. A change that updates one without the
// other shows up as two different sets.
class UnitPropertiesTest : public SelectionTest {
 protected:
  // Troop `slot` of three figures in a row to the right of its anchor, facing 0.
  static void add_row_troop(CellPos anchor) {
    EditorDocument& d = editorDoc;
    // The slot is the old troop count, so the first troop after a reset gets slot 0, the number
    // the tests pass to the helpers below.
    const int32_t s = d.editorTroopCount++;
    Troop& t = d.editorTroops[s];
    t.figureCount = 3;
    t.fullStrength = 3;
    t.formation = kReihe1;
    for (int i = 0; i < 3; ++i) {
      const int32_t f = d.editorFigureCount++;
      d.editorFigures[f].col = static_cast<int16_t>(i);
      t.figureList[i] = static_cast<uint16_t>(f);
    }
    // Marking comes last, once the figure list and the offsets are filled in.
    mark_troop(s, anchor);
  }
  // The cells that name the troop as a further figure.
  static Cells covered(int32_t slot) {
    // A further figure's cell holds kCoveredTroopBase - slot: the base itself for slot 0, one less
    // for slot 1. The anchor cell holds the plain slot number, so it is not in the set.
    Cells cells;
    for (int r = 0; r < editorDoc.mapHeight; ++r)
      for (int c = 0; c < editorDoc.mapWidth; ++c)
        if (editorDoc.cell(c, r).troopRef == kCoveredTroopBase - slot) cells.insert({c, r});
    return cells;
  }
  // Where the troop's further figures stand by their offsets.
  static Cells figure_cells(int32_t slot, CellPos anchor) {
    Cells cells;
    const Troop& t = editorDoc.editorTroops[slot];
    // Starts at 1 because figure 0 stands on the anchor, which covered() leaves out as well.
    for (int i = 1; i < troop_figure_count(t); ++i) {
      const Figure& f = editorDoc.editorFigures[troop_member(t, i)];
      const CellPos c = troop_figure_cell(anchor, f.col, f.row);
      cells.insert({c.col, c.row});
    }
    return cells;
  }
  // Raw bytes of the troop record followed by those of its figure records, so that a comparison
  // notices a change in whatever field it happens.
  static std::vector<uint8_t> troop_bytes(int32_t slot) {
    const Troop& t = editorDoc.editorTroops[slot];
    std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(&t), reinterpret_cast<const uint8_t*>(&t + 1));
    for (int i = 0; i < troop_figure_count(t); ++i) {
      const Figure& f = editorDoc.editorFigures[troop_member(t, i)];
      bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&f), reinterpret_cast<const uint8_t*>(&f + 1));
    }
    return bytes;
  }
};

TEST_F(UnitPropertiesTest, AChangeThatFitsMovesTheMarksWithTheFigures) {
  add_row_troop({50, 50});
  const Cells before = covered(0);
  ASSERT_TRUE(turn_troop(50, 50, 3));
  EXPECT_EQ(editorDoc.editorTroops[0].facing, 3);
  // The placement packs two values: the facing in the low 16 bits and the formation in the high
  // 16. After the turn the low half is 3; the formation change below is read back with a shift by
  // 16.
  EXPECT_EQ(editorDoc.cell(50, 50).troopPlacement & 0xFFFFu, 3u);
  EXPECT_EQ(covered(0), figure_cells(0, {50, 50}));
  // Without this the comparison above would also pass if neither the marks nor the figures had
  // moved.
  EXPECT_NE(covered(0), before);

  ASSERT_TRUE(change_troop_formation(50, 50, kKeil));
  EXPECT_EQ(editorDoc.cell(50, 50).troopPlacement >> 16, static_cast<uint32_t>(kKeil));
  EXPECT_EQ(editorDoc.editorTroops[0].facing, 3);  // laid out and turned to the old facing
  EXPECT_EQ(covered(0), figure_cells(0, {50, 50}));
  EXPECT_EQ(editorDoc.cell(50, 50).troopRef, 0);

  const std::vector<uint8_t> keil = troop_bytes(0);
  // A formation that cannot be laid out for the figure count is not a refusal: the call returns
  // true and the troop keeps its former layout byte for byte.
  EXPECT_TRUE(change_troop_formation(50, 50, kKarree));  // no ring for three figures
  EXPECT_EQ(troop_bytes(0), keil);
}

TEST_F(UnitPropertiesTest, AChangeThatLeavesTheMapOrMeetsAnotherTroopIsRefused) {
  struct Case {
    const char* what;
    CellPos anchor;
    bool blockAround;  // another troop's figures on every cell near the anchor but its own
    bool formation;    // else a turn by three steps
  };
  // In the first case the row covers columns 0 to 2; turned by three steps it would point left, to
  // columns below 0. The other anchors lie far from the edges, so only the foreign marks can cause
  // the refusal.
  const Case cases[] = {
      {"turn off the left edge", {0, 50}, false, false},
      {"turn onto another troop", {50, 50}, true, false},
      {"formation onto another troop", {50, 50}, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case starts from an empty document, so its troop is slot 0 again and no marks of the
    // case before remain.
    editorDoc.reset_startup();
    add_row_troop(k.anchor);
    if (k.blockAround) {
      // Fills the 11 x 11 block around the anchor, rows and columns 45 to 55 for (50, 50). Cells
      // that already name a troop are skipped, which keeps the troop's own marks; the others name
      // slot 1.
      for (int r = k.anchor.row - 5; r <= k.anchor.row + 5; ++r)
        for (int c = k.anchor.col - 5; c <= k.anchor.col + 5; ++c)
          if (editorDoc.cell(c, r).troopRef == kNoTroop) editorDoc.cell(c, r).troopRef = kCoveredTroopBase - 1;
    }
    const std::vector<uint8_t> troopBefore = troop_bytes(0);
    const Cells coveredBefore = covered(0);
    const uint32_t placement = editorDoc.cell(k.anchor.col, k.anchor.row).troopPlacement;
    EXPECT_FALSE(k.formation ? change_troop_formation(k.anchor.col, k.anchor.row, kHorde)
                             : turn_troop(k.anchor.col, k.anchor.row, 3));
    // A refusal must leave no trace: the records, the covered cells and the packed placement are
    // all as they were before the call.
    EXPECT_EQ(troop_bytes(0), troopBefore);
    EXPECT_EQ(covered(0), coveredBefore);
    EXPECT_EQ(editorDoc.cell(k.anchor.col, k.anchor.row).troopPlacement, placement);
  }
}

TEST_F(UnitPropertiesTest, ACellWithoutAnAnchorRefuses) {
  add_row_troop({50, 50});
  // The row covers (50, 50) to (52, 50), so this cell does name the troop, but a change is
  // accepted at the anchor alone.
  EXPECT_FALSE(turn_troop(51, 50, 1));  // a further figure's cell
  EXPECT_FALSE(turn_troop(10, 10, 1));
  EXPECT_FALSE(change_troop_formation(-1, 10, kHorde));
}

}  // namespace

namespace {

TEST_F(UnitPropertiesTest, CloseStoresTheValuesAndTheLevelOnlyForHeroAndLevelledTypes) {
  add_row_troop({10, 10});
  Troop& t = editorDoc.editorTroops[0];
  // This bit has nothing to do with the campaign setting and must survive both calls: 0x01 becomes
  // 0x81 when inCampaign sets 0x80, and 0x01 again when it is cleared.
  t.troopFlags = 0x01;
  t.level = 1;
  struct Case {
    int32_t unitType;
    uint8_t level;  // after storing level 3
  };
  const Case cases[] = {{30, 3}, {80, 3}, {20, 1}};  // hero, levelled, neither
  for (const Case& c : cases) {
    // Back to 1 in each pass; otherwise the 3 stored for type 30 would still be there when type 20
    // is checked.
    t.level = 1;
    editorDoc.troopUnitTypes[0] = c.unitType;
    TroopProperties p;
    p.troopName = std::string(100, 'n');
    p.realm = 11;
    // Only the low byte reaches the troop's stance: 0x1203 is stored as 0x03.
    p.aiMode = 0x1203;
    p.item = 7;
    p.inCampaign = true;
    p.level = 3;
    apply_troop_properties(0, p);
    EXPECT_EQ(t.level, c.level) << c.unitType;
  }
  // The 100 characters of the name are cut to 78.
  EXPECT_EQ(std::string(t.text), std::string(78, 'n'));
  EXPECT_EQ(t.side, 11);
  EXPECT_EQ(t.aiStance.get(), 0x03);
  EXPECT_EQ(t.items[0], 7);
  EXPECT_EQ(t.troopFlags, 0x81);

  // Starts from the stored values and changes three of them. A realm or item of -1 means that
  // nothing is chosen and leaves the field alone, while a false inCampaign is a real value and
  // clears its bit.
  TroopProperties none = troop_properties(0);  // lists without a chosen entry keep their fields
  none.realm = -1;
  none.item = -1;
  none.inCampaign = false;
  apply_troop_properties(0, none);
  EXPECT_EQ(t.side, 11);
  EXPECT_EQ(t.items[0], 7);
  EXPECT_EQ(t.troopFlags, 0x01);
}

}  // namespace
