// "Kachelevent editieren" and "Befehle editieren" driven through their controls: what the edit shows,
// and what OK and "Abbrechen" do to the event table and the cell's references.
#include "editor/ui/dialog_event_edit.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <cstring>
#include <string>
#include <vector>

#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/event_table.h"
#include "editor/minimap.h"
#include "event_code_support.h"
#include "ui_test_support.h"

namespace {

using gh2test::Bytes;
using gh2test::bytes;
using gh2test::shown_messages;

// Tile event 0 on (5, 5) holds two instructions; troop 0 "Ritter" anchored on (8, 8) has orders 1.
// Event n holds ZEIT:n, event 0 also ZEIT:7.
class EventEditDialogTest : public ::testing::Test {
 protected:
  uitest::UiState ui;
  gh2test::DialogRecorder dialogs;
  EditorDocument& doc = editorDoc;

  EventEditDialogTest() {
    EXPECT_TRUE(create_minimap_picture());
    // Each ZEIT is code 94 with a two-byte operand, low byte first, and a final 0 closes the
    // event: 94 0 0, then 94 7 0, then 0.
    doc.events[0] = bytes({94, 0, 0, 94, 7, 0, 0});
    doc.events[1] = bytes({94, 1, 0, 0});
    doc.eventCount = 2;
    // The cell fields hold indices into doc.events, with -1 for none, so deleting an event means
    // renumbering the references above it.
    doc.cell(5, 5).tileEvent = 0;
    doc.cell(8, 8).troopEvent = 1;
    doc.cell(8, 8).troopRef = 0;
    std::strcpy(doc.editorTroops[0].name, "Ritter");
    doc.editorTroopCount = 1;
  }

  // Replaces the edit's text and presses the button (1 OK, 2 "Abbrechen").
  static void type_and_press(EventEditDialog& dialog, const QString& text, int button) {
    dialog.edit()->setPlainText(text);
    dialog.findChild<QPushButton*>(QString("ctl_%1").arg(button))->click();
  }
  // Copies just the events in use, so comparing two results covers their number as well as their
  // bytes.
  std::vector<Bytes> all_events() const { return {doc.events, doc.events + doc.eventCount}; }
};

TEST_F(EventEditDialogTest, OpensWithTheTitleAndThePrintedEventOfTheCell) {
  EventEditDialog fresh(EventDialogKind::TileEvent, 12, 7);
  // A cell without an event shows -1 in the title, not the index a new event would get.
  EXPECT_EQ(fresh.windowTitle(), "Event -1 editieren auf Kachel 12x7");
  EXPECT_EQ(fresh.edit()->objectName(), "ctl_1000");
  EXPECT_EQ(fresh.edit()->toPlainText(), "");

  EventEditDialog existing(EventDialogKind::TileEvent, 5, 5);
  EXPECT_EQ(existing.windowTitle(), "Event 0 editieren auf Kachel 5x5");
  EXPECT_EQ(existing.edit()->toPlainText().count("ZEIT"), 2);  // one instruction a line

  EventEditDialog orders(EventDialogKind::TroopOrders, 8, 8);
  // Orders are titled with the troop's name, found through the cell's troopRef, in place of the
  // coordinates.
  EXPECT_EQ(orders.windowTitle(), "Ritter Event 1 editieren");
  EXPECT_EQ(orders.edit()->objectName(), "ctl_1163");
  EXPECT_TRUE(orders.edit()->toPlainText().contains("ZEIT"));
}

TEST_F(EventEditDialogTest, OkOnTheUnchangedTextKeepsTheCodeThroughTheEditsLineEnds) {
  const std::vector<Bytes> before = all_events();
  EventEditDialog tile(EventDialogKind::TileEvent, 5, 5);
  // The text goes from bytes to print, through the widget, whose toPlainText separates lines with
  // \n, and back through the compiler. Event 0 has two lines, so a mishandled line end would
  // change its bytes.
  type_and_press(tile, tile.edit()->toPlainText(), 1);
  EventEditDialog orders(EventDialogKind::TroopOrders, 8, 8);
  type_and_press(orders, orders.edit()->toPlainText(), 1);
  EXPECT_EQ(all_events(), before);
  EXPECT_EQ(tile.result(), QDialog::Accepted);
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(EventEditDialogTest, OkOnANewTileEventMakesEventEventCount) {
  EventEditDialog dialog(EventDialogKind::TileEvent, 12, 7);
  type_and_press(dialog, "GOTO:3,4", 1);
  // Two events exist, so the new one takes index 2 and the count becomes 3.
  EXPECT_EQ(doc.cell(12, 7).tileEvent, 2);
  EXPECT_EQ(doc.eventCount, 3);
  // GOTO is code 1 followed by two two-byte operands, 3 and 4, and the closing 0.
  EXPECT_EQ(doc.events[2], bytes({1, 3, 0, 4, 0, 0}));
}

TEST_F(EventEditDialogTest, AnEmptiedTextDeletesInTheTileModeOnly) {
  struct Case {
    int32_t editMode;
    int16_t tileEvent;
    int32_t eventCount;
  };
  // Only mode 0 deletes: the cell falls back to -1 and one event remains. In modes 3, 4 and 5 the
  // reference and the count of 2 stay.
  for (const Case& k : {Case{0, -1, 1}, Case{3, 0, 2}, Case{4, 0, 2}, Case{5, 0, 2}}) {
    SCOPED_TRACE(k.editMode);
    // The deletion in the first case changes the count and both references, so all of them are set
    // again for each mode.
    doc.cell(5, 5).tileEvent = 0;
    doc.eventCount = 2;
    doc.events[0] = bytes({94, 0, 0, 0});
    doc.cell(8, 8).troopEvent = 1;
    editorFrame.editMode = k.editMode;
    EventEditDialog dialog(EventDialogKind::TileEvent, 5, 5);
    type_and_press(dialog, "", 1);
    EXPECT_EQ(doc.cell(5, 5).tileEvent, k.tileEvent);
    EXPECT_EQ(doc.eventCount, k.eventCount);
    // After the deletion old event 1 is event 0, so the troop's reference drops from 1 to 0.
    // Without a deletion it stays 2 - 1 = 1.
    EXPECT_EQ(doc.cell(8, 8).troopEvent, k.eventCount - 1);  // the orders follow a deletion down
  }
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(EventEditDialogTest, ACompileErrorIsShownAndTheOrdersStay) {
  EventEditDialog dialog(EventDialogKind::TroopOrders, 8, 8);
  // GOTO takes two operands, as in "GOTO:3,4", so this text does not compile.
  type_and_press(dialog, "GOTO:3", 1);
  EXPECT_EQ(shown_messages().size(), 1u);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);  // the dialog still closes
  EXPECT_EQ(doc.events[1], bytes({94, 1, 0, 0}));
  EXPECT_EQ(doc.cell(8, 8).troopEvent, 1);
}

TEST_F(EventEditDialogTest, ANewEventIsRefusedWhen511Exist) {
  // With 511 events, indices 0 to 510 are taken and the next one would be kMissionEventSlot
  // itself.
  doc.eventCount = kMissionEventSlot;
  EventEditDialog dialog(EventDialogKind::TileEvent, 12, 7);
  type_and_press(dialog, "GOTO:3,4", 1);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"Fehler im Microcode:\nEs gibt schon 511 Events!"});
  // The refusal must leave the cell without a reference, or it would point at an event that was
  // not stored.
  EXPECT_EQ(doc.cell(12, 7).tileEvent, -1);
  EXPECT_EQ(doc.eventCount, kMissionEventSlot);
}

TEST_F(EventEditDialogTest, AbbrechenAfterEditingChangesNothing) {
  const std::vector<Bytes> before = all_events();
  // Covers a cell with a tile event, a cell without one and a troop's orders, since OK would
  // change, create or replace something in each.
  for (auto [kind, col, row] : {std::tuple{EventDialogKind::TileEvent, 5, 5},
                                {EventDialogKind::TileEvent, 12, 7},
                                {EventDialogKind::TroopOrders, 8, 8}}) {
    EventEditDialog dialog(kind, col, row);
    type_and_press(dialog, "GOTO:3,4", 2);
    // The dialog object outlives its closing, so the same one can be cancelled again with an
    // emptied text, which OK would treat as a deletion.
    type_and_press(dialog, "", 2);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_EQ(all_events(), before);
  EXPECT_EQ(doc.cell(5, 5).tileEvent, 0);
  EXPECT_EQ(doc.cell(12, 7).tileEvent, -1);
  EXPECT_EQ(doc.cell(8, 8).troopEvent, 1);
}

}  // namespace
