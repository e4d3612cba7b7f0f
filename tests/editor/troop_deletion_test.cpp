// Deleting troops with their figures and every reference to them, and deleting objects.
#include <gtest/gtest.h>

#include "battle/control/microcode_ops.h"
#include "editor/cell_marks.h"
#include "editor/editor_frame_state.h"
#include "editor/event_code_writer.h"
#include "editor/object_deletion.h"
#include "editor/troop_deletion.h"
#include "editor/troop_marks.h"
#include "editor/undo.h"
#include "editor/view_grid.h"
#include "platform/sys/byte_order.h"
#include "selection_fixture.h"

namespace {

// Five troops of two figures: troop s anchored on (10 + 5s, 10), its second figure on the cell to the
// right; figures 2s and 2s + 1 tagged with hit points 100s and 100s + 1; unit type 50 + s.
class TroopDeletionTest : public SelectionTest {
 protected:
  TroopDeletionTest() {
    EditorDocument& d = editorDoc;
    for (int s = 0; s < 5; ++s) {
      Troop& t = d.editorTroops[s];
      t.figureCount = 2;
      for (int i = 0; i < 2; ++i) {
        Figure& f = d.editorFigures[2 * s + i];
        // Figure positions are relative to the anchor, so the two figures stand on columns 0 and 1
        // of their troop.
        f.col = static_cast<int16_t>(i);
        // The hit points serve as a name for the figure: after a deletion they tell which figure
        // has moved to which index.
        f.hp = static_cast<int16_t>(100 * s + i);
        t.figureList[i] = static_cast<uint16_t>(2 * s + i);
      }
      d.troopUnitTypes[s] = 50 + s;
    }
    d.editorTroopCount = 5;
    d.editorFigureCount = 10;
    // mark_troop writes the troop into the map cells. The anchor's cell gets the slot s itself and
    // the further figure's cell gets -(10 + s), so slot 1 appears as 1 and -11.
    for (int s = 0; s < 5; ++s) mark_troop(s, anchor(s));
  }

  static CellPos anchor(int s) { return {10 + 5 * s, 10}; }
  static int16_t ref(CellPos c) { return editorDoc.cell(c.col, c.row).troopRef; }
  static CellPos second(int s) { return {11 + 5 * s, 10}; }

  // Stores event code as the next event slot and names it from a cell.
  static int32_t add_code(const std::vector<uint8_t>& code, CellPos at, bool troopOrders) {
    EditorDocument& d = editorDoc;
    // Slots are given out in order from 0, so the tests know the slot numbers from the order of
    // their calls.
    const int32_t slot = d.eventCount++;
    d.events[slot] = code;
    // A troop's orders are named by the troopEvent of a cell, other events by its tileEvent. The
    // flag decides which of the two is set.
    EditorCell& c = d.cell(at.col, at.row);
    if (troopOrders)
      c.troopEvent = slot;
    else
      c.tileEvent = static_cast<int16_t>(slot);
    return slot;
  }
  // The offset is in bytes from the start of the code. An instruction is one byte followed by two
  // bytes per operand, low byte first. The cast brings back the sign, so a reference to a deleted
  // troop reads as -1.
  static int16_t operand(int32_t event, size_t at) {
    return static_cast<int16_t>(read_le16(editorDoc.events[event].data() + at));
  }
  static std::vector<int32_t> figure_tags() {
    std::vector<int32_t> tags;
    for (int32_t i = 0; i < editorDoc.editorFigureCount; ++i) tags.push_back(editorDoc.editorFigures[i].hp);
    return tags;
  }
  static std::vector<int32_t> unit_types() {
    return {editorDoc.troopUnitTypes, editorDoc.troopUnitTypes + editorDoc.editorTroopCount};
  }
};

TEST_F(TroopDeletionTest, DeletingASlotMovesLaterTroopsAndTheirFiguresDown) {
  delete_troop(2);
  EXPECT_EQ(editorDoc.editorTroopCount, 4);
  EXPECT_EQ(unit_types(), (std::vector<int32_t>{50, 51, 53, 54}));
  // Troop 2 owned the figures 4 and 5, so the tags 200 and 201 are gone and the later figures have
  // closed the gap.
  EXPECT_EQ(figure_tags(), (std::vector<int32_t>{0, 1, 100, 101, 300, 301, 400, 401}));
  for (int s = 0; s < 4; ++s) {
    // The figure lists must follow the move: troop 3 named the figures 6 and 7 and now, in slot 2,
    // names 4 and 5.
    EXPECT_EQ(editorDoc.editorTroops[s].figureList[0], 2 * s) << s;
    EXPECT_EQ(editorDoc.editorTroops[s].figureList[1], 2 * s + 1) << s;
  }
}

TEST_F(TroopDeletionTest, CellsOfLaterTroopsNameTheirNewSlots) {
  // 12 - 10 = 2, so a value read from the cell of any figure can be passed on as it is.
  delete_troop(-12);  // a further figure's value names slot 2
  EXPECT_EQ(editorDoc.editorTroopCount, 4);
  EXPECT_EQ(ref(anchor(1)), 1);
  EXPECT_EQ(ref(second(1)), -11);
  EXPECT_EQ(ref(anchor(3)), 2);
  EXPECT_EQ(ref(second(3)), -12);
  EXPECT_EQ(ref(anchor(4)), 3);
  EXPECT_EQ(ref(second(4)), -13);
}

TEST_F(TroopDeletionTest, VictoryConditionsNamingTroopsAreRenumbered) {
  MissionParameters& m = editorDoc.missionParameters;
  // A reference to the deleted slot becomes -1, a higher one drops by one and a lower one stays.
  // The last case holds 4 under a kind that names no troop, so it must not drop to 3.
  const struct {
    int slot, entry;
    uint8_t kind;
    int16_t before, after;
  } cases[] = {
      {0, 0, 2, 2, -1},  // "Töte Einheit" of the deleted troop
      {0, 1, 2, 4, 3},   // of a later troop
      {1, 4, 3, 1, 1},   // "Beschütze Einheit" of an earlier troop
      {7, 7, 6, 3, 2},   // "Einheit erreicht Gebiet"
      {2, 2, 0, 4, 4},   // a kind whose value is no troop
  };
  for (const auto& c : cases) {
    m.conditionKind[c.slot][c.entry] = c.kind;
    m.conditionValue1[c.slot][c.entry] = c.before;
  }
  delete_troop(2);
  for (const auto& c : cases) EXPECT_EQ(m.conditionValue1[c.slot][c.entry], c.after) << c.slot << "/" << c.entry;
}

TEST_F(TroopDeletionTest, EveryTroopNamingInstructionOfEveryEventIsRenumbered) {
  // An instruction that names a troop must be found by walking the code from its start, since
  // operands and text have different lengths. The cases below each put something in the way of
  // that walk.
  std::vector<uint8_t> tile, orders, longCode, cut;
  EventCodeWriter t(tile);
  t.instruction(OP_KOLONNE, {4});
  t.instruction(OP_GOTO, {4, 2});  // coordinates, no troop
  t.instruction(OP_PATROUILLE, {1, 2, 2});
  t.instruction(OP_SCHUTZ, {2});
  t.instruction(OP_TOETE_EINHEIT, {3});
  t.byte(0);
  t.instruction(OP_KOLONNE, {4});  // behind the end of the code
  EventCodeWriter o(orders);
  o.instruction(OP_KAMPFGRUPPE_MITGLIED, {1});
  // Just the first operand is a troop. The 7 behind it must stay, although it is higher than the
  // deleted slot.
  o.instruction(OP_EINHEIT_ERREICHE, {4, 7});
  o.instruction(OP_BESCHUETZE_EINHEIT, {2});
  o.byte(0);
  // A text longer than 10,000 bytes before a troop reference.
  EventCodeWriter l(longCode);
  // The length 10100 counts the 10099 letters and the zero byte after them.
  l.instruction(OP_TEXT_START, {10100});
  l.text(std::string(10099, 'a'));
  l.byte(0);
  l.instruction(OP_KOLONNE, {3});
  l.byte(0);
  // Its operand is only one byte long. It cannot be read as a whole, so the bytes have to stay as
  // they are.
  cut = {OP_KOLONNE, 4};  // an instruction cut short by the end of the stored code

  const int32_t e0 = add_code(tile, {60, 60}, false);
  const int32_t e1 = add_code(orders, anchor(0), true);
  const int32_t e2 = add_code(longCode, {61, 60}, false);
  const int32_t e3 = add_code(cut, {62, 60}, false);
  delete_troop(2);

  // The offsets follow from the instruction lengths: the first takes bytes 0 to 2, so the two
  // coordinates are at 4 and 6, the patrol starts at 8, and the next two operands are at 16 and
  // 19. The end byte is at 21, so the last operand, at 23, keeps its 4.
  EXPECT_EQ(operand(e0, 1), 3);
  EXPECT_EQ(operand(e0, 4), 4);
  EXPECT_EQ(operand(e0, 6), 2);
  EXPECT_EQ(operand(e0, 11), 2);  // patrol pair
  EXPECT_EQ(operand(e0, 16), -1);
  EXPECT_EQ(operand(e0, 19), 2);
  EXPECT_EQ(operand(e0, 23), 4);
  EXPECT_EQ(operand(e1, 1), 1);
  EXPECT_EQ(operand(e1, 4), 3);
  EXPECT_EQ(operand(e1, 6), 7);
  EXPECT_EQ(operand(e1, 9), -1);
  // 3 bytes of instruction and 10100 of text put the next instruction at 10103 and its operand at
  // 10104.
  EXPECT_EQ(operand(e2, 10104), 2);
  EXPECT_EQ(editorDoc.events[e3], cut);
}

TEST_F(TroopDeletionTest, MarkedTroopsAreDeletedTogetherEachAtItsCurrentSlot) {
  std::vector<uint8_t> code;
  EventCodeWriter w(code);
  for (int s = 0; s < 5; ++s) w.instruction(OP_SCHUTZ, {s});
  w.byte(0);
  const int32_t tileEvent = add_code(code, {60, 60}, false);
  // Marking the anchor's cell is enough; the second figure's cell is cleared with the troop.
  cellMarks[10][anchor(1).col] |= kMarkUnit;
  cellMarks[10][anchor(3).col] |= kMarkUnit;
  editorFrame.drawMode = 0;
  // Once troop 1 is gone, troop 3 sits in slot 2. Deleting by the slots noted at the start would
  // then remove troop 4 instead.
  delete_marked_troops();

  EXPECT_EQ(editorDoc.editorTroopCount, 3);
  EXPECT_EQ(unit_types(), (std::vector<int32_t>{50, 52, 54}));
  EXPECT_EQ(figure_tags(), (std::vector<int32_t>{0, 1, 200, 201, 400, 401}));
  for (int s : {1, 3}) {
    EXPECT_EQ(ref(anchor(s)), kNoTroop) << s;
    EXPECT_EQ(ref(second(s)), kNoTroop) << s;
  }
  EXPECT_EQ(ref(anchor(2)), 1);
  EXPECT_EQ(ref(second(4)), -12);
  // Renumbered twice: the reference to 4 drops to 3 and then to 2, while the one to 2 drops once.
  // Each instruction takes 3 bytes, so operand s is at 1 + 3s.
  const int16_t expected[] = {0, -1, 1, -1, 2};
  for (int s = 0; s < 5; ++s) EXPECT_EQ(operand(tileEvent, 1 + 3 * s), expected[s]) << s;
  EXPECT_TRUE(marked(kMarkUnit).empty());
  EXPECT_EQ(calls().repaints, 1);
}

TEST_F(TroopDeletionTest, InDrawModeTheTroopUnderTheMouseGoesWithItsOrderEvent) {
  // Operand 0 and an end byte. This troop's orders take event slot 0, so removing them also moves
  // the other event.
  const int32_t own = add_code({OP_KOLONNE, 0, 0, 0}, anchor(1), true);
  const int32_t later = add_code({OP_KOLONNE, 3, 0, 0}, anchor(3), true);
  ASSERT_EQ(own, 0);
  ASSERT_EQ(later, 1);
  int32_t x = second(1).col, y = second(1).row;  // the mouse on the troop's second figure
  cell_to_pixel(x, y);
  editorFrame.viewMouseX = x + 5;
  editorFrame.viewMouseY = y + 5;
  // In draw mode the troop is found from the mouse position, and no cell is marked here.
  editorFrame.drawMode = 1;
  delete_marked_troops();

  EXPECT_EQ(editorDoc.editorTroopCount, 4);
  EXPECT_EQ(ref(anchor(1)), kNoTroop);
  EXPECT_EQ(ref(second(1)), kNoTroop);
  // The order event of the deleted troop is removed with it. The remaining one moves from slot 1
  // to 0, the cell of its troop has to name the new slot, and its operand drops from 3 to 2 as
  // well.
  EXPECT_EQ(editorDoc.eventCount, 1);
  EXPECT_EQ(editorDoc.cell(anchor(3).col, 10).troopEvent, 0);
  EXPECT_EQ(operand(0, 1), 2);
  EXPECT_TRUE(messages().empty());
}

TEST_F(TroopDeletionTest, ValuesThatNameNoTroopChangeNothing) {
  // Slots end at 4. -1 and -5 are too small to be a further figure's value, while -15 and -100
  // would name the slots 5 and 90.
  for (int32_t v : {5, 99, -1, -5, -15, -100}) {
    delete_troop(v);
    EXPECT_EQ(editorDoc.editorTroopCount, 5) << v;
  }
  int32_t x = 70, y = 70;  // a free cell under the mouse
  cell_to_pixel(x, y);
  editorFrame.viewMouseX = x + 5;
  editorFrame.viewMouseY = y + 5;
  delete_marked_troops();
  EXPECT_EQ(editorDoc.editorTroopCount, 5);
}

class ObjectDeletionTest : public SelectionTest {
 protected:
  // A footprint object (placement kind 2) covering its own cell and the cell to its right with
  // terrain 6, standing on (20, 20).
  ObjectDeletionTest() {
    graphic_ = add_object(90, {solid(8, 8, kRed)});
    ObjectType& t = type(90);
    t.placementKind = 2;
    for (auto& row : t.footprint[0])
      for (auto& v : row) v = -1;
    // The entry [6][6] is the object's own cell, so [6][7] is the cell to its right. Entries of -1
    // cover nothing.
    t.footprint[0][6][6] = 6;
    t.footprint[0][6][7] = 6;
    put_object(20, 20);
    // put_object only adds to the cell's object list, so the terrain of the footprint is written
    // by hand.
    cell(21, 20).terrainOverride = 6;
    cell(20, 20).terrainOverride = 6;
    cellMarks[20][20] |= kMarkObject;
  }
  void put_object(int32_t col, int32_t row) {
    EditorCell& c = cell(col, row);
    c.objects[c.objectCount] = static_cast<int16_t>(graphic_);
    c.objectCount = static_cast<uint8_t>(c.objectCount + 1);
  }
  int32_t graphic_ = -1;
};

TEST_F(ObjectDeletionTest, UndoAfterDeletingMarkedObjectsRestoresTheObjectButNotItsFootprint) {
  // The footprint is cleared on (21, 20) too, but the undo step holds just the object's own cell.
  // That is why the two cells differ after the undo.
  delete_marked_objects();
  EXPECT_EQ(cell(20, 20).objectCount, 0);
  EXPECT_EQ(cell(21, 20).terrainOverride, kNoTerrainOverride);
  EXPECT_EQ(cellMarks[20][20] & kMarkObject, 0);

  undo_last_step();
  EXPECT_EQ(cell(20, 20).objectCount, 1);
  EXPECT_EQ(cell(20, 20).terrainOverride, 6);  // the object's own cell was saved whole
  EXPECT_EQ(cell(21, 20).terrainOverride, kNoTerrainOverride);
}

TEST_F(ObjectDeletionTest, UndoAfterDeletingOneCellsObjectsRestoresItsFootprintToo) {
  // Unlike the deletion by marks, this call also has the neighbouring footprint cells in its undo
  // step, so the undo brings back the terrain on (21, 20).
  delete_cell_objects(20, 20, true);
  EXPECT_EQ(cell(20, 20).objectCount, 0);
  EXPECT_EQ(cell(21, 20).terrainOverride, kNoTerrainOverride);
  undo_last_step();
  EXPECT_EQ(cell(20, 20).objectCount, 1);
  EXPECT_EQ(cell(21, 20).terrainOverride, 6);
}

TEST_F(ObjectDeletionTest, OnlyMarkedCellsLoseTheirObjects) {
  put_object(30, 30);
  delete_marked_objects();
  EXPECT_EQ(cell(30, 30).objectCount, 1);
  EXPECT_EQ(cell(20, 20).objectCount, 0);
}

TEST_F(ObjectDeletionTest, AFootprintOnTheMapEdgeClearsOnlyCellsOnTheMap) {
  // The footprint's second cell would be at column 100, beyond the map, and has to be left out
  // while the object's own cell is still cleared.
  put_object(99, 99);
  cell(99, 99).terrainOverride = 6;
  delete_cell_objects(99, 99, true);
  EXPECT_EQ(cell(99, 99).terrainOverride, kNoTerrainOverride);
  delete_cell_objects(100, 5, true);  // off the map: nothing
  EXPECT_EQ(cell(20, 20).objectCount, 1);
}

}  // namespace
