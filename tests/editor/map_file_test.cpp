// The .MAP document: saving and loading with the generated data set, the older forms, the
// reconciliation of events with their references, and the refusal of damaged files.
#include "editor/map_file.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_data.h"
#include "editor/editor_document.h"
#include "editor/hooks.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/tile_elements.h"
#include "editor/troop_marks.h"
#include "editor/unit_library.h"
#include "editor/view_grid.h"
#include "editor_data_fixture.h"
#include "event_code_support.h"
#include "platform/sys/byte_order.h"
#include "platform/testing/dialog_recorder.h"
#include "render/primitives/reset.h"
#include "testdata/editor_dataset.h"
#include "testdata/large_document.h"
#include "testdata/map_document.h"

namespace {

namespace ids = testdata::ids;
using gh2test::shown_messages;
using testdata::MapDescription;
using testdata::MapForm;

// Each test starts from a freshly written and loaded data set. load() encodes a description as
// file bytes and passes them through doc.map into the global editorDoc, where cell() and slot_at()
// read the result.
class MapFile : public EditorDataTest {
 protected:
  void SetUp() override {
    write_dataset();
    // A fatal failure here makes the framework skip the test body, so no test runs on half-loaded
    // tables.
    ASSERT_EQ(load_editor_data([](const std::string&) {}), 1);
    // Clears the recorder so that the tests can compare shown_messages() with an exact list of
    // what their own load or save reported.
    plat::dialog_clear();
  }
  bool load(const MapDescription& d, MapForm form = MapForm::current) {
    write_bytes("doc.map", testdata::map_document_bytes(form, d));
    return load_map_file("doc.map");
  }
  // Moves the current document aside; the editor then holds a start-up document.
  static std::unique_ptr<EditorDocument> take_document() {
    auto taken = std::make_unique<EditorDocument>();
    // The swap leaves editorDoc with the content of the newly made document, and the caller owns
    // the old content.
    swap_documents(*taken, editorDoc);
    return taken;
  }
  static const EditorCell& cell(int c, int r) { return editorDoc.cell(c, r); }
  // The slot of the troop anchored on a cell.
  static int slot_at(int c, int r) { return cell(c, r).troopRef; }

  gh2test::ResetState primitives{reset_primitives_state};
};

// A 4 x 2 document of empty cells.
MapDescription small_document() { return MapDescription(4, 2); }
// A minimal event of two bytes whose first byte tells it apart from the others. It must not be
// empty, because the loader drops an event without bytes.
std::vector<uint8_t> code(uint8_t b) { return {b, 0}; }
// The slot is the number saved in the file, not the position in the description's list, so a test
// can save repeated slots or leave gaps.
testdata::MapTroop troop(int column, int row, int slot, int unitType = 0) {
  testdata::MapTroop t;
  t.column = column;
  t.row = row;
  t.slot = slot;
  t.unitType = unitType;
  return t;
}

TEST_F(MapFile, SavedDocumentLoadsAgainWithTheSameContent) {
  ASSERT_TRUE(load(testdata::make_sample_document()));
  EXPECT_TRUE(shown_messages().empty());
  ASSERT_TRUE(save_map_file("saved.map"));
  // Moving the loaded document away makes the comparison mean something: whatever editorDoc holds
  // after the next load can only have come from saved.map or from the loader's defaults.
  const std::unique_ptr<EditorDocument> first = take_document();
  ASSERT_TRUE(load_map_file("saved.map"));
  const EditorDocument& again = editorDoc;

  // The sizes are asserted first because the loops below index both documents with them.
  ASSERT_EQ(again.mapWidth, first->mapWidth);
  ASSERT_EQ(again.mapHeight, first->mapHeight);
  for (int r = 0; r < again.mapHeight; ++r)
    for (int c = 0; c < again.mapWidth; ++c)
      ASSERT_EQ(std::memcmp(&again.editorMap[r][c], &first->editorMap[r][c], sizeof(EditorCell)), 0) << c << "x" << r;
  ASSERT_EQ(again.editorTroopCount, 6);
  // Troops are compared as raw memory, so a field added to Troop is checked too as soon as saving
  // or loading loses it.
  EXPECT_EQ(std::memcmp(again.editorTroops, first->editorTroops, sizeof(Troop) * 6), 0);
  ASSERT_EQ(again.editorFigureCount, first->editorFigureCount);
  EXPECT_EQ(std::memcmp(again.editorFigures, first->editorFigures, sizeof(Figure) * again.editorFigureCount), 0);
  ASSERT_EQ(again.eventCount, 3);
  for (int e = 0; e < 3; ++e) EXPECT_EQ(again.events[e], first->events[e]) << e;
  EXPECT_STREQ(again.editorTroops[1].name, "Hauptmann Brandt");
  EXPECT_EQ(again.victoryTexts[0][0][0][0], first->victoryTexts[0][0][0][0]);
  EXPECT_EQ(again.missionMicrocodeText, first->missionMicrocodeText);
  EXPECT_FALSE(again.missionMicrocodeText.empty());
  EXPECT_EQ(std::memcmp(&again.missionParameters, &first->missionParameters, sizeof(MissionParameters)), 0);

  // Slots as saved; figures numbered in the order of the anchors, column by column: the troop of
  // slot 1 at column 3 first, the troop of slot 0 at column 30 last.
  EXPECT_EQ(slot_at(3, 3), 1);
  EXPECT_EQ(slot_at(30, 12), 0);
  EXPECT_EQ(again.editorTroops[1].figureList[0], 0);
  // The troop of slot 0 must own the last figures: its first number plus its count gives the
  // total. With 20 figures and a troop of 3, its list would start at 17.
  EXPECT_EQ(again.editorTroops[0].figureList[0] + again.editorTroops[0].figureCount, again.editorFigureCount);
  EXPECT_EQ(again.troopUnitTypes[1], ids::kHeroUnit);
  // Library numbers back to elements: the three-piece tile's pieces and the gate.
  EXPECT_EQ(cell(6, 5).tile, tileByLibNumber[ids::kThreePieceTile] + 1);
  EXPECT_EQ(cell(22, 12).objects[0], objectByLibNumber[ids::kGateObject]);
  EXPECT_EQ(editorDoc.nextGroupId, 2);
}

TEST_F(MapFile, OlderFormsGiveTroopsTheirSlotsInAnchorOrder) {
  for (MapForm form : {MapForm::slotless, MapForm::oldest}) {
    ASSERT_TRUE(load(testdata::make_sample_document(), form));
    // Anchors by column: (3,3) hero, (12,24), (18,6), (26,26), (28,26), (30,12).
    const int columns[6] = {3, 12, 18, 26, 28, 30};
    const int rows[6] = {3, 24, 6, 26, 26, 12};
    // These forms save no slot, so the position in the anchor order becomes the slot.
    for (int s = 0; s < 6; ++s) EXPECT_EQ(slot_at(columns[s], rows[s]), s) << static_cast<int>(form);
    // The current form keeps the hero in its saved slot 1. Here it gets slot 0, because its anchor
    // in column 3 comes first.
    EXPECT_EQ(editorDoc.troopUnitTypes[0], ids::kHeroUnit);
  }
}

TEST_F(MapFile, OldestFormTakesHitPointsFromTheObjectType) {
  const ObjectType& gate = objectTypes[ids::kGateObject];
  const ObjectType& tower = objectTypes[ids::kPartedObject];
  // The two objects must differ in this bit, or the test would cover one outcome twice: with bit 0
  // set the hit points come from the type, without it they are -1.
  ASSERT_NE(gate.phaseMask & 1, 0);
  ASSERT_EQ(tower.phaseMask & 1, 0);
  ASSERT_TRUE(load(testdata::make_sample_document(), MapForm::oldest));
  EXPECT_EQ(cell(22, 12).objectHitPoints[0], gate.defaultHitPoints);
  EXPECT_EQ(cell(20, 8).objectHitPoints[0], -1);  // 40 in the document, but the form keeps none
}

TEST_F(MapFile, EventsWithoutReferenceAreDroppedAndTheOthersRenumbered) {
  MapDescription d = small_document();
  // The first bytes run from 10 to 14, so a code still shows the event's number in the file after
  // renumbering: code(13) was event 3.
  for (int e = 0; e < 5; ++e) d.events.push_back(code(static_cast<uint8_t>(10 + e)));
  // A troop event and a tile event on one cell, then the file's events 3 and 4; event 2 has none.
  d.cell(0, 0).troopEvent = 0;
  d.cell(0, 0).tileEvent = 1;
  d.cell(1, 0).tileEvent = 3;
  d.cell(2, 1).troopEvent = 4;
  ASSERT_TRUE(load(d));
  // The whole list is compared, so the order of the two notices counts and a third one would fail.
  EXPECT_EQ(shown_messages(),
            (std::vector<std::string>{"Eventanzahl ungeleich!", "Zu viele Events und zu wenig Verweise"}));
  // Five events with four references leave four events. Event 2 goes, and the file's events 3 and
  // 4 become 2 and 3, in the cells as well as in the event list.
  ASSERT_EQ(editorDoc.eventCount, 4);
  EXPECT_EQ(cell(0, 0).troopEvent, 0);
  EXPECT_EQ(cell(0, 0).tileEvent, 1);
  EXPECT_EQ(cell(1, 0).tileEvent, 2);
  EXPECT_EQ(cell(2, 1).troopEvent, 3);
  EXPECT_EQ(editorDoc.events[2], code(13));
  EXPECT_EQ(editorDoc.events[3], code(14));
}

TEST_F(MapFile, NoticesAreShownAndTheLoadGoesOn) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; each one changes the
    // description it is given.
    void (*change)(MapDescription&);
    std::vector<std::string> messages;
    int eventCount;
  };
  const Case cases[] = {
      {"two cells name one tile event",
       [](MapDescription& d) {
         d.events = {code(1)};
         // Both cells name event 0. The notice gives the cell that was read second, 1x0, and the
         // event itself is kept.
         d.cell(0, 0).tileEvent = 0;
         d.cell(1, 0).tileEvent = 0;
       },
       {"Doppelter Kacheleventverweis 0 auf 1x0", "Eventanzahl ungeleich!"},
       1},
      {"two cells name one troop event",
       [](MapDescription& d) {
         d.events = {code(1)};
         // Cells are read column by column, so column 0 row 1 comes before column 3 row 0 and the
         // notice names 3x0. Reading row by row would name 0x1.
         d.cell(0, 1).troopEvent = 0;
         d.cell(3, 0).troopEvent = 0;
       },
       {"Doppelter Einheiteneventverweis 0 auf 3x0", "Eventanzahl ungeleich!"},
       1},
      {"an empty event loses its reference",
       [](MapDescription& d) {
         // Both events are referenced, so the counts agree and only the empty one is reported. The
         // other reference has to move from 1 to 0 to stay below the new count of 1.
         d.events = {{}, code(2)};
         d.cell(0, 0).tileEvent = 0;
         d.cell(1, 0).tileEvent = 1;
       },
       {"Nullevent gefunden"},
       1},
      {"a reference past the file's events is dropped",
       [](MapDescription& d) {
         d.events = {code(1)};
         d.cell(0, 0).tileEvent = 0;
         // A reference slightly too high costs only that reference and a notice. A reference of
         // 600 is treated as damage and refuses the whole file, as the damaged-file cases show.
         d.cell(1, 0).tileEvent = 7;
       },
       {"Eventanzahl ungeleich!"},
       1},
  };
  for (const Case& c : cases) {
    plat::dialog_clear();
    MapDescription d = small_document();
    c.change(d);
    ASSERT_TRUE(load(d)) << c.what;
    EXPECT_EQ(shown_messages(), c.messages) << c.what;
    EXPECT_EQ(editorDoc.eventCount, c.eventCount) << c.what;
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < 4; ++col) {
        // The rule for any loaded document: no cell may name an event at or above eventCount.
        // Negative values pass, since they name none.
        EXPECT_LT(cell(col, r).tileEvent, editorDoc.eventCount) << c.what;
        EXPECT_LT(cell(col, r).troopEvent, editorDoc.eventCount) << c.what;
      }
  }
}

TEST_F(MapFile, FurtherPieceTakesItsOffsetFromTheFirstPiece) {
  MapDescription d = small_document();
  // A further piece is saved as its tile's negated library number with an offset. If the first
  // piece is element 10, offset 2 must give element 12.
  d.cell(2, 1).tile = -ids::kThreePieceTile;
  d.cell(2, 1).pieceOffset = 2;
  d.cell(3, 1).tile = 9999;  // not loaded
  ASSERT_TRUE(load(d));
  EXPECT_EQ(cell(2, 1).tile, tileByLibNumber[ids::kThreePieceTile] + 2);
  // An unknown library number does not refuse the file; the cell falls back to element 0.
  EXPECT_EQ(cell(3, 1).tile, 0);
}

TEST_F(MapFile, MicrocodeTextComesFromTheBlockOrTheMissionParameters) {
  MapDescription d = small_document();
  const std::string old = "ALTER TEXT";
  // Without a block of its own, the text is taken from the mission parameters, where it starts at
  // byte 366.
  std::copy(old.begin(), old.end(), d.mission.begin() + 366);
  ASSERT_TRUE(load(d));
  EXPECT_EQ(editorDoc.missionMicrocodeText, old);
  // The old text is still in the mission parameters for the second load, which proves that the
  // separate block wins when both are there.
  d.microcode = "NEUER TEXT";
  ASSERT_TRUE(load(d));
  EXPECT_EQ(editorDoc.missionMicrocodeText, "NEUER TEXT");
}

TEST_F(MapFile, FileEndingAfterTheMissionBlockKeepsTheDefaults) {
  MapDescription d = testdata::make_sample_document();
  const std::vector<uint8_t> whole = testdata::map_document_bytes(MapForm::current, d);
  // Cut right after the mission block: no per-troop values, texts or blocks follow.
  size_t missionEnd = 12 + 40 * 30 * 140 + 1550 + 400 + 50 + 4;
  for (const auto& e : d.events) missionEnd += 4 + e.size();
  missionEnd += 1390;
  d.cutAt = missionEnd;
  // This value lies behind the cut, so the flag must still be clear in the loaded troop.
  d.troops[1].campaignFlags = 0x80;
  ASSERT_TRUE(load(d));
  const Troop& hero = editorDoc.editorTroops[slot_at(3, 3)];
  // With the per-troop values absent, side and level must come from the unit type.
  const Troop& type = unitTypes[ids::kHeroUnit];
  EXPECT_EQ(hero.side, type.side);
  EXPECT_STREQ(hero.name, "");
  EXPECT_EQ(hero.items[0], 0);
  EXPECT_EQ(hero.troopFlags & 0x80, 0);
  EXPECT_EQ(hero.level, type.level);
  EXPECT_TRUE(editorDoc.victoryTexts[0][0][0][0].empty());
  // Makes sure that the cut really shortens the document; otherwise the load would not be testing
  // an early end.
  EXPECT_TRUE(missionEnd < whole.size());
}

TEST_F(MapFile, LoadedTroopsAreMarkedAndTheViewGoesHome) {
  // The scroll starts away from zero, so the checks below fail if the load leaves it alone.
  viewScrollX = 40;
  viewScrollY = 30;
  ASSERT_TRUE(load(testdata::make_sample_document()));
  EXPECT_EQ(viewScrollX, 0);
  EXPECT_EQ(viewScrollY, 0);
  const int slot = slot_at(3, 3);
  const Troop& hero = editorDoc.editorTroops[slot];
  for (int i = 1; i < hero.figureCount; ++i) {
    const Figure& f = editorDoc.editorFigures[hero.figureList[i]];
    // A figure stores its place as an offset from the troop's anchor, and troop_figure_cell turns
    // that into a map cell.
    const CellPos p = troop_figure_cell({3, 3}, f.col, f.row);
    // A figure may stand beyond the map's edge, where there is no cell to carry a mark.
    if (editorDoc.in_map(p.col, p.row)) {
      EXPECT_EQ(referenced_troop(cell(p.col, p.row).troopRef), slot) << i;
    }
  }
}

// Damaged files: each is refused with a message and the current document stays.
class DamagedMapFile : public MapFile {
 protected:
  // The caller must have loaded the sample document first: 40 columns, 6 troops and 3 events are
  // its numbers, and finding them afterwards proves that the refused file changed none of them.
  void expect_refused(const std::vector<uint8_t>& bytes, const std::string& what) {
    plat::dialog_clear();
    write_bytes("bad.map", bytes);
    EXPECT_FALSE(load_map_file("bad.map")) << what;
    const std::vector<std::string> messages = shown_messages();
    // back() needs at least one message. The assertion leaves only this helper, so the caller's
    // remaining cases still run.
    ASSERT_FALSE(messages.empty()) << what;
    // The umlaut is written as an octal escape, which ends after three digits. A hexadecimal one
    // would swallow the following d as another digit.
    EXPECT_NE(messages.back().find("besch\344digt"), std::string::npos) << what << ": " << messages.back();
    EXPECT_EQ(editorDoc.mapWidth, 40) << what;
    EXPECT_EQ(editorDoc.editorTroopCount, 6) << what;
    EXPECT_EQ(editorDoc.eventCount, 3) << what;
  }
};

TEST_F(DamagedMapFile, IsRefusedAndTheDocumentStays) {
  ASSERT_TRUE(load(testdata::make_sample_document()));
  struct Case {
    const char* what;
    void (*change)(MapDescription&);
  };
  // The cuts fall inside a record. 12 + 5 * 140 + 7 = 719 ends seven bytes into the sixth of eight
  // cells, and 3141 ends after the first of the event's two bytes.
  const Case cases[] = {
      {"width 501", [](MapDescription& d) { d = MapDescription(501, 1); }},
      {"width 0", [](MapDescription& d) { d = MapDescription(0, 1); }},
      {"cut inside the cells", [](MapDescription& d) { d.cutAt = 12 + 5 * 140 + 7; }},
      {"cut inside the events", [](MapDescription& d) { d.cutAt = 12 + 8 * 140 + 2000 + 4 + 4 + 1; }},
      {"event reference 600", [](MapDescription& d) { d.cell(1, 1).tileEvent = 600; }},
      {"9 overlays", [](MapDescription& d) { d.cell(1, 1).overlayCount = 9; }},
      {"11 objects", [](MapDescription& d) { d.cell(1, 1).objectCount = 11; }},
      {"object phase 5", [](MapDescription& d) { d.cell(1, 1).objectPhase = 5; }},
      {"effect past the effects", [](MapDescription& d) { d.cell(1, 1).effect = ids::kSfxEntries + 1; }},
      {"saved troop slot 700", [](MapDescription& d) { d.troops = {troop(0, 0, 700)}; }},
      {"a slot used twice",
       [](MapDescription& d) {
         // Slots must run from 0 without repeats or gaps. Here two troops claim slot 0; in the
         // next case a lone troop in slot 1 leaves slot 0 empty.
         d.troops = {troop(0, 0, 0), troop(1, 0, 0)};
       }},
      {"a gap in the slots", [](MapDescription& d) { d.troops = {troop(0, 0, 1)}; }},
      {"unknown unit type", [](MapDescription& d) { d.troops = {troop(0, 0, 0, 999)}; }},
      {"piece offset past the tile",
       [](MapDescription& d) {
         // A tile of three pieces allows the offsets 1 and 2 for its further pieces, so 3 is the
         // first value past it.
         d.cell(0, 1).tile = -ids::kThreePieceTile;
         d.cell(0, 1).pieceOffset = 3;
       }},
      {"microcode length past the end", [](MapDescription& d) { d.microcode = "X"; }},
  };
  for (const Case& c : cases) {
    // The base document is sound, with one event and one reference to it, so a refusal comes from
    // the change. The width cases replace it completely.
    MapDescription d(4, 2);
    d.events = {code(1)};
    d.cell(0, 0).tileEvent = 0;
    c.change(d);
    std::vector<uint8_t> bytes = testdata::map_document_bytes(MapForm::current, d);
    // Only the microcode case gets here. The length sits just before the file's last two bytes,
    // and 100 claims far more than those two.
    if (d.microcode) write_le32(&bytes[bytes.size() - 2 - 4], 100);  // the block's length
    expect_refused(bytes, c.what);
  }
}

TEST_F(DamagedMapFile, TooManyFiguresAreRefused) {
  ASSERT_TRUE(load(testdata::make_sample_document()));
  // Taking the unit type with the most figures reaches the figure limit with the fewest troops.
  int largest = 0;
  for (int t = 1; t < unitTypeCount; ++t)
    if (unitTypes[t].figureCount > unitTypes[largest].figureCount) largest = t;
  const int figures = unitTypes[largest].figureCount;
  ASSERT_GT(figures, 0);
  // One troop more than fits. With a limit of 100 and 30 figures each, 100 / 30 + 1 = 4 troops
  // bring 120; an exact division goes over as well.
  const int troops = kMaxEditorFigures / figures + 1;
  // The troop count must stay within its own limit, or the file could be refused for that instead
  // of for its figures.
  ASSERT_LE(troops, kMaxEditorTroops);
  MapDescription d(troops, 1);
  for (int t = 0; t < troops; ++t) d.troops.push_back(troop(t, 0, t, largest));
  expect_refused(testdata::map_document_bytes(MapForm::current, d), "too many figures");
}

TEST_F(DamagedMapFile, ChangedBytesNeverBreakTheReader) {
  MapDescription d = small_document();
  d.troops = {troop(1, 1, 0)};
  d.events = {code(1)};
  d.cell(0, 0).tileEvent = 0;
  d.microcode = "TEXT";
  const std::vector<uint8_t> good = testdata::map_document_bytes(MapForm::current, d);
  // Changed bytes can bring up notices during the read; this hook answers each with 1 at once.
  editorHooks.messageBox = [](const std::string&, const std::string&, uint32_t) { return 1; };
  auto fresh = std::make_unique<EditorDocument>();
  // A fixed start value gives the same changes on every run, so a failing round can be repeated by
  // its number.
  uint32_t state = 12345;
  for (int round = 0; round < 150; ++round) {
    std::vector<uint8_t> bytes = good;
    if (round < 50) {
      // The first 50 rounds test shortened files: round 0 is empty, round 25 is half the document
      // and round 49 is 98 percent of it.
      bytes.resize(bytes.size() * round / 50);
    } else {
      for (int k = 0; k < 4; ++k) {
        // A linear congruential step whose unsigned overflow wraps by definition. Its lowest bits
        // repeat quickly, so the position is taken from bit 8 upwards and the new value from the
        // top byte.
        state = state * 1103515245u + 12345u;
        bytes[(state >> 8) % bytes.size()] = static_cast<uint8_t>(state >> 24);
      }
    }
    // Each round starts from a start-up document, so nothing read in an earlier round can
    // influence it.
    fresh->reset_startup();
    std::string error;
    // A changed document may still be readable, so success is accepted. A refusal must give a
    // reason, and the reader must get through every round without crashing.
    if (!read_map_document(bytes, *fresh, error)) {
      EXPECT_FALSE(error.empty()) << round;
    }
  }
}

TEST_F(MapFile, FailedSaveReportsAndKeepsTheOldFile) {
  ASSERT_TRUE(load(testdata::make_sample_document()));
  write("old.map", "old content");
  // A folder where the temporary file would go: the write fails even for a privileged user.
  std::filesystem::create_directory(start() / "old.map.tmp");
  // The save writes to a temporary file beside the target, so a failure there leaves the old map
  // untouched.
  EXPECT_FALSE(save_map_file("old.map"));
  EXPECT_EQ(read("old.map"), "old content");
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"Die Karte old.map konnte nicht gespeichert werden."});
}

}  // namespace
