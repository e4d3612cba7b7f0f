/*
 * Checks the table of event codes together with the cells that refer to it by number. Deleting
 * closes the gap in the table, so the references in the cells must follow; adding compiles text
 * into the cell's slot or the next one. SetUp gives each test the same six events and paints the
 * minimap with a marker colour, which shows later which cells were recoloured.
 */
#include "editor/event_table.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editor_document.h"
#include "editor/microcode_compiler.h"
#include "editor/minimap.h"
#include "event_code_support.h"

namespace {

using gh2test::bytes;
using gh2test::Bytes;
using gh2test::shown_messages;

// A pixel that no minimap colour gives: a cell that still shows it was not recoloured.
constexpr uint32_t kNotRecoloured = 0xABABABAB;

// Six events: 0, 2, 4 and 5 tile events of cells (0..5, 0); 1 and 3 troop orders of cells (1, 1) and
// (3, 1). Event n holds the code ZEIT:n.
class EventTableTest : public gh2test::EventCodeTest {
 protected:
  EditorDocument& doc = editorDoc;

  void SetUp() override {
    ASSERT_TRUE(create_minimap_picture());
    set_minimap_mode(kMinimapEvents);
    // Comes after the picture is made and the mode is set, so that nothing drawn by those calls
    // covers the marker. At four bytes per pixel the fill gives kNotRecoloured everywhere.
    std::memset(minimapPicture.get(), 0xAB, static_cast<size_t>(minimapPictureWidth) * minimapPictureHeight * 4);
    for (int n = 0; n < 6; ++n) {
      doc.events[n] = code_of(n);
      if (n == 1 || n == 3)
        doc.cell(n, 1).troopEvent = n;
      else
        doc.cell(n, 0).tileEvent = static_cast<int16_t>(n);
    }
    doc.eventCount = 6;
  }

  // Opcode 94, the operand as 16 bits with the low byte first, and a 0 that ends the code.
  static Bytes code_of(int n) { return bytes({94, n, 0, 0}); }
};

TEST_F(EventTableTest, DeletingAnEventMovesTheLaterOnesDownAndRenumbersTheirCells) {
  // Removes number 3: events 4 and 5 move to slots 3 and 4, and the cells that named them now say
  // 3 and 4. Numbers 1 and 2 lie below the gap and stay.
  delete_event(3, 1, EventReference::Troop);
  EXPECT_EQ(doc.eventCount, 5);
  EXPECT_EQ(doc.cell(3, 1).troopEvent, -1);
  EXPECT_EQ(doc.cell(1, 1).troopEvent, 1);
  EXPECT_EQ(doc.cell(2, 0).tileEvent, 2);
  EXPECT_EQ(doc.cell(4, 0).tileEvent, 3);
  EXPECT_EQ(doc.cell(5, 0).tileEvent, 4);
  EXPECT_EQ(doc.events[3], code_of(4));
  EXPECT_EQ(doc.events[4], code_of(5));
  EXPECT_TRUE(doc.events[5].empty());
  EXPECT_EQ(minimap_pixel(3, 1), 0u);  // recoloured: no troop, tile event or effect left
  EXPECT_EQ(minimap_pixel(1, 1), kNotRecoloured);
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(EventTableTest, DeletingWhatTheCellDoesNotHaveChangesNothing) {
  delete_event(2, 0, EventReference::Troop);  // a tile event only
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"Fehler beim L\366chen eines Events!"});
  // The table holds six events, so number 40 is past its end and must not be used as an index.
  doc.cell(7, 7).tileEvent = 40;  // names no slot in use
  delete_event(7, 7, EventReference::Tile);
  delete_event(2, 0, EventReference::None);  // an edit mode that deletes nothing
  delete_event(200, 0, EventReference::Tile);
  // The first call gave one message, and the three calls after it add just one more.
  EXPECT_EQ(shown_messages().size(), 2u);
  EXPECT_EQ(doc.eventCount, 6);
  EXPECT_EQ(doc.cell(2, 0).tileEvent, 2);
  for (auto [col, row] : {std::pair{2, 0}, std::pair{7, 7}})
    EXPECT_EQ(minimap_pixel(col, row), kNotRecoloured) << col << "," << row;
}

TEST_F(EventTableTest, TheEditModePicksTheReference) {
  EXPECT_EQ(event_reference_for_edit_mode(0), EventReference::Tile);
  EXPECT_EQ(event_reference_for_edit_mode(2), EventReference::Troop);
  for (int mode : {1, 3, 4, 5}) EXPECT_EQ(event_reference_for_edit_mode(mode), EventReference::None);
}

TEST_F(EventTableTest, ANewEventTakesTheNextSlot) {
  EXPECT_EQ(add_event(9, 9, EventReference::Tile, "GOTO:3,4"), kCompileStored);
  EXPECT_EQ(doc.cell(9, 9).tileEvent, 6);
  EXPECT_EQ(doc.eventCount, 7);
  // Opcode 1 with two operands of 16 bits, 3 and 4, and the closing 0.
  EXPECT_EQ(doc.events[6], bytes({1, 3, 0, 4, 0, 0}));
}

TEST_F(EventTableTest, AnExistingEventIsCompiledInItsSlot) {
  EXPECT_EQ(add_event(3, 1, EventReference::Troop, "FEUER"), kCompileStored);
  EXPECT_EQ(doc.events[3], bytes({18, 0}));
  EXPECT_EQ(doc.eventCount, 6);
  // The second operand is missing, so the compiler fails, and the slot keeps the code stored by
  // the call before.
  EXPECT_EQ(add_event(3, 1, EventReference::Troop, "GOTO:3"), kCompileFailed);
  EXPECT_EQ(doc.events[3], bytes({18, 0}));
}

TEST_F(EventTableTest, TextWithoutInstructionsMakesNoEvent) {
  EXPECT_EQ(add_event(9, 9, EventReference::Troop, "kein Befehl"), kCompileEmpty);
  // The cell gets its number only when code was stored; otherwise it would name slot 6, which is
  // not in use.
  EXPECT_EQ(doc.cell(9, 9).troopEvent, -1);
  EXPECT_EQ(doc.eventCount, 6);
}

TEST_F(EventTableTest, NoNewEventWhen511Exist) {
  // Slots 0 to 510 count as taken, and the next one, 511, belongs to the mission. It is filled so
  // that a new event written over it would be noticed.
  doc.eventCount = kMissionEventSlot;
  doc.events[kMissionEventSlot] = bytes({18, 0});
  EXPECT_EQ(add_event(9, 9, EventReference::Tile, "GOTO:3,4"), kCompileFailed);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"Fehler im Microcode:\nEs gibt schon 511 Events!"});
  EXPECT_EQ(doc.eventCount, kMissionEventSlot);
  EXPECT_EQ(doc.cell(9, 9).tileEvent, -1);
  EXPECT_EQ(doc.events[kMissionEventSlot], bytes({18, 0}));
}

TEST(FindEventInstructionTest, FindsTheFirstOperandOfTheOpcodeInsideTheLimit) {
  // KOLONNE:3, PATROUILLE of one point, SCHUTZ:7, KAMPFGRUPPE_MITGLIED:2.
  Bytes code = bytes({4, 3, 0, 2, 1, 0, 8, 0, 9, 0, 8, 7, 0, 5, 2, 0, 0});
  uint8_t* c = code.data();
  // The result points behind the opcode, to the first operand: byte 1 for the instruction at byte
  // 0.
  EXPECT_EQ(find_event_instruction(c, code.size(), 10000, 4), c + 1);
  EXPECT_EQ(find_event_instruction(c, code.size(), 10000, 8), c + 11);  // not the 8 inside the patrol
  EXPECT_EQ(find_event_instruction(c, code.size(), 10000, 5), c + 14);
  // The instruction starts at byte 13, and a limit of 13 ends the search just before it.
  EXPECT_EQ(find_event_instruction(c, code.size(), 13, 5), nullptr);  // past the limit
  // The instruction at byte 10 needs bytes 10 to 12, but a size of 12 ends at byte 11.
  EXPECT_EQ(find_event_instruction(c, 12, 10000, 8), nullptr);        // cut short
  EXPECT_EQ(find_event_instruction(c, code.size(), 10000, 1), nullptr);
  Bytes unknown = bytes({200, 4, 3, 0, 0});
  // The length of an unknown opcode cannot be told, so the search ends there even though a 4
  // follows.
  EXPECT_EQ(find_event_instruction(unknown.data(), unknown.size(), 10000, 4), nullptr);
}

}  // namespace
