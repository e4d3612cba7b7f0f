// "Kachelevent editieren" and "Befehle editieren": what the dialogs show and what OK does.
#include "editor/dialog_event_edit.h"

#include <cstring>
#include <string>
#include <vector>

#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/event_table.h"
#include "editor/minimap.h"
#include "event_code_support.h"

namespace {

using gh2test::Bytes;
using gh2test::bytes;
using gh2test::shown_messages;

// Tile events 0 and 2 on (5, 5) and (6, 5); troop orders 1 on the anchor (8, 8) of troop 0
// "Ritter", whose second figure covers (9, 8). Event n holds ZEIT:n.
class EventDialogTest : public gh2test::EventCodeTest {
 protected:
  EditorDocument& doc = editorDoc;

  // The deletion test calls this again for each case, so it sets every event, cell reference and
  // count that a deletion changes.
  void SetUp() override {
    ASSERT_TRUE(create_minimap_picture());
    for (int n = 0; n < 3; ++n) doc.events[n] = code_of(n);
    doc.eventCount = 3;
    doc.cell(5, 5).tileEvent = 0;
    doc.cell(6, 5).tileEvent = 2;
    doc.cell(8, 8).troopEvent = 1;
    doc.cell(8, 8).troopRef = 0;
    doc.cell(9, 8).troopRef = kCoveredTroopBase;
    std::strcpy(doc.editorTroops[0].name, "Ritter");
    doc.editorTroopCount = 1;
  }

  // The code 94 for ZEIT, then n with its low byte first, and a closing 0.
  static Bytes code_of(int n) { return bytes({94, n, 0, 0}); }
  std::vector<Bytes> all_events() const { return {doc.events, doc.events + doc.eventCount}; }
};

TEST_F(EventDialogTest, OpeningShowsTheEventAndItsTitleAndChangesNothing) {
  struct Case {
    EventDialogKind kind;
    int32_t col, row;
    std::string title;
    bool printed;  // the text is the printed event
  };
  // The number -1 stands for no event. The covered cell (9, 8) still finds the name of its troop,
  // but the orders are stored on the anchor cell only, so it shows none. Cell (20, 20) has no
  // troop, hence the empty name and the leading blank in the title.
  const Case cases[] = {
      {EventDialogKind::TileEvent, 12, 7, "Event -1 editieren auf Kachel 12x7", false},
      {EventDialogKind::TileEvent, 6, 5, "Event 2 editieren auf Kachel 6x5", true},
      {EventDialogKind::TroopOrders, 8, 8, "Ritter Event 1 editieren", true},
      {EventDialogKind::TroopOrders, 9, 8, "Ritter Event -1 editieren", false},  // a covered cell
      {EventDialogKind::TroopOrders, 20, 20, " Event -1 editieren", false},
  };
  const std::vector<Bytes> before = all_events();
  for (const Case& k : cases) {
    const EventDialogContent d = open_event_dialog(k.kind, k.col, k.row);
    EXPECT_EQ(d.title, k.title);
    if (k.printed) {
      EXPECT_NE(d.text.find("ZEIT"), std::string::npos) << d.text;
    } else {
      EXPECT_EQ(d.text, "");
    }
  }
  EXPECT_EQ(all_events(), before);  // so cancelling after opening leaves everything
  EXPECT_EQ(doc.cell(6, 5).tileEvent, 2);
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(EventDialogTest, ConfirmingThePrintedTextKeepsTheCode) {
  const EventDialogContent d = open_event_dialog(EventDialogKind::TroopOrders, 8, 8);
  // The printed text goes through the compiler again, so printing and compiling have to be exact
  // inverses for the bytes to stay equal.
  confirm_event_dialog(d, d.text);
  EXPECT_EQ(doc.events[1], code_of(1));
  EXPECT_EQ(doc.eventCount, 3);
}

TEST_F(EventDialogTest, ANewTileEventTakesSlotEventCount) {
  const EventDialogContent d = open_event_dialog(EventDialogKind::TileEvent, 12, 7);
  confirm_event_dialog(d, "GOTO:3,4");
  // Slots 0 to 2 are taken, so the new event gets index 3, the old count, and the count rises to
  // 4.
  EXPECT_EQ(doc.cell(12, 7).tileEvent, 3);
  EXPECT_EQ(doc.eventCount, 4);
  // GOTO is code 1, followed by 3 and 4 in two bytes each, low byte first, and a closing 0.
  EXPECT_EQ(doc.events[3], bytes({1, 3, 0, 4, 0, 0}));
}

TEST_F(EventDialogTest, AnEmptiedTextDeletesOnlyInTheModesThatDelete) {
  struct Case {
    EventDialogKind kind;
    int32_t editMode;
    bool deleted;
  };
  // An emptied text deletes a tile event only in edit mode 0 and troop orders only in mode 2; in
  // the other modes listed, the event and its reference stay.
  const Case cases[] = {
      {EventDialogKind::TileEvent, 0, true},    {EventDialogKind::TileEvent, 1, false},
      {EventDialogKind::TileEvent, 3, false},   {EventDialogKind::TileEvent, 4, false},
      {EventDialogKind::TileEvent, 5, false},   {EventDialogKind::TroopOrders, 2, true},
      {EventDialogKind::TroopOrders, 3, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.editMode);
    // Restores the three events and their references, since the case before may have deleted one
    // and moved the rest.
    SetUp();
    editorFrame.editMode = k.editMode;
    const bool tile = k.kind == EventDialogKind::TileEvent;
    const int32_t col = tile ? 5 : 8, row = tile ? 5 : 8;
    confirm_event_dialog(open_event_dialog(k.kind, col, row), "");
    const int32_t ref = tile ? int32_t{doc.cell(col, row).tileEvent} : int32_t{doc.cell(col, row).troopEvent};
    if (k.deleted) {
      EXPECT_EQ(ref, -1);
      EXPECT_EQ(doc.eventCount, 2);
      // With event 0 gone, ZEIT:1 moves into slot 0; with event 1 gone, slot 0 keeps ZEIT:0.
      EXPECT_EQ(doc.events[0], tile ? code_of(1) : code_of(0));  // later events moved down
    } else {
      EXPECT_EQ(ref, tile ? 0 : 1);
      EXPECT_EQ(doc.eventCount, 3);
    }
  }
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(EventDialogTest, ACompileErrorKeepsTheOldOrders) {
  // GOTO takes two numbers, so this text does not compile; the one message is shown and neither
  // the code nor the reference is touched.
  confirm_event_dialog(open_event_dialog(EventDialogKind::TroopOrders, 8, 8), "GOTO:3");
  EXPECT_EQ(shown_messages().size(), 1u);
  EXPECT_EQ(doc.events[1], code_of(1));
  EXPECT_EQ(doc.cell(8, 8).troopEvent, 1);
  EXPECT_EQ(doc.eventCount, 3);
}

TEST_F(EventDialogTest, NoNewEventWhen511Exist) {
  // Raising the count alone is enough to reach the limit: 511 events fill slots 0 to 510, and slot
  // 511 belongs to the mission event. The refusal has to come before the cell or the count is
  // changed.
  doc.eventCount = kMissionEventSlot;
  confirm_event_dialog(open_event_dialog(EventDialogKind::TileEvent, 12, 7), "GOTO:3,4");
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"Fehler im Microcode:\nEs gibt schon 511 Events!"});
  EXPECT_EQ(doc.cell(12, 7).tileEvent, -1);
  EXPECT_EQ(doc.eventCount, kMissionEventSlot);
}

}  // namespace
