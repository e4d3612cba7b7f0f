// The level compiler: the layout of the file, the records of cells, the element lists, special
// objects and their definitions, the trailer, and the levels it refuses.
#include "editor/level_compiler.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/game_tables.h"
#include "editor/mission_program.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/tile_elements.h"
#include "event_code_support.h"
#include "level_compiler_fixture.h"
#include "platform/sys/byte_order.h"
#include "platform/testing/dialog_recorder.h"
#include "testdata/editor_dataset.h"

namespace {

namespace ids = testdata::ids;
using gh2test::LevelFileContents;
using gh2test::LevelRecord;
using gh2test::shown_messages;

using LevelCompiler = LevelCompilerTest;

// Reduces a chain to its kinds, so that one comparison covers both the number of records and their
// order.
std::vector<int> kinds(const std::vector<LevelRecord>& chain) {
  std::vector<int> out;
  for (const LevelRecord& r : chain) out.push_back(r.kind);
  return out;
}

TEST_F(LevelCompiler, EmptyDocumentGivesTheBareLayout) {
  const std::vector<uint8_t> file = compile();
  LevelFileContents c;
  ASSERT_EQ(gh2test::check_level_file(file, &c), "");
  EXPECT_EQ(c.width, 100);
  EXPECT_EQ(c.height, 100);
  // Record 0 is present even in an empty level. A cell whose firstObject is 0 has no chain, so
  // real records start at 1.
  EXPECT_EQ(c.records.size(), 1u);
  EXPECT_EQ(c.troopCount, 0);
  EXPECT_EQ(c.figureCount, 0);
  // Both lists open and close with -1. Position 0 is thus never a real element, and the base tile
  // gets position 1.
  EXPECT_EQ(c.listA, (std::vector<int16_t>{-1, ids::kBaseTile, -1}));
  EXPECT_EQ(c.listB, (std::vector<int16_t>{-1, -1}));
  const std::vector<uint8_t> mission = build_mission_microcode();
  ASSERT_EQ(c.events.size(), 1u);
  EXPECT_EQ(c.events[0].number, 0);
  EXPECT_EQ(c.events[0].id, 0);
  // Event 0 carries the mission program; its first four bytes are not part of the code the checker
  // returns.
  EXPECT_EQ(c.events[0].code, std::vector<uint8_t>(mission.begin() + 4, mission.end()));
  // The upper half of a cell word holds the index of the special object covering the cell, and
  // 0xFFFF when there is none.
  for (uint32_t word : c.cellWords) ASSERT_EQ(word >> 16, 0xFFFFu);
  EXPECT_TRUE(c.specials.empty() && c.definitions.empty() && c.footprints.empty());
  // The size is summed section by section: 12 and 4 bytes for each of the 10,000 cells, and two
  // bytes for each entry of the lists, three in A and two in B. With the mission program it comes
  // to 354,374 bytes plus mission.size().
  const size_t sections = 4 + 12 * 10000 + 6 + 8 + (10 + 8 + 3 * 2 + 2 * 2) + (2 + 4 + mission.size()) +
                          (10 + 4 * 10000 + 4 + 4 + 4) + 194300;
  EXPECT_EQ(file.size(), sections);
  // Five bytes are compared, so the terminating zero after INFO is checked as well.
  EXPECT_EQ(std::memcmp(file.data() + file.size() - 5, "INFO", 5), 0);
  EXPECT_EQ(statusTexts().front(), "Compiliere Level...");
  EXPECT_NE(std::find(statusTexts().begin(), statusTexts().end(), "Sichtbegrenzung berechnen..."), statusTexts().end());
  EXPECT_EQ(statusTexts().back(), "Bereit");
}

// Fills one cell with every sort of content the chain can mix, using values too large for their
// field to show which bits survive.
TEST_F(LevelCompiler, CellRecordsComeInTheirOrderAndChain) {
  EditorCell& c = editorDoc.cell(3, 2);
  // Only the first two overlays are written. The third gets no record, and its tile does not enter
  // list A either.
  c.overlayCount = 3;
  for (int k = 0; k < 3; ++k) c.overlays[k] = static_cast<int16_t>(tile(ids::kFirstTerrainTile + 1 + k));
  editorDoc.events[0] = {0};
  editorDoc.eventCount = 1;
  c.tileEvent = 0;
  // Effect numbers count from 1, so effect 1 is entry 0 of sfxInfos.
  c.effect = 1;
  put_object(3, 2, ids::kPlainObjects[1]);
  c.objectX[0] = 300;
  c.objectY[0] = 10;
  c.height = 0x1234;
  c.terrainType = 7;
  c.terrainOverride = 20;
  c.areaMask = 0xE005;
  c.flammability = 6;
  const LevelFileContents f = compile_checked();
  const std::vector<LevelRecord> chain = f.cell_records(3, 2);
  const int objectKind = kindOfClass[1];
  EXPECT_EQ(kinds(chain), (std::vector<int>{1, 1, 5, sfxInfos[0].kind & 0xff, objectKind}))
      << "two overlays of three, the tile event, the effect, the object";
  EXPECT_EQ(f.cell(3, 2).firstObject, 1);
  EXPECT_EQ(chain[0].id, 2) << "overlays enter list A after every base tile";
  EXPECT_EQ(chain[1].id, 3);
  EXPECT_EQ(f.listA,
            (std::vector<int16_t>{-1, ids::kBaseTile, ids::kFirstTerrainTile + 1, ids::kFirstTerrainTile + 2, -1}));
  EXPECT_EQ(chain[2].id, 1) << "event slot 0 is event number 1";
  EXPECT_EQ(chain[3].id, sfxInfos[0].value);
  // Only the low byte of the x offset is stored: 300 becomes 44.
  EXPECT_EQ(chain[4].params[1], 300 & 0xff);
  // The y offset is reduced by 42 before it is cut to a byte: 10 - 42 = -32, stored as 224.
  EXPECT_EQ(chain[4].params[2], static_cast<uint8_t>(10 - 42));
  EXPECT_EQ(f.listB[static_cast<size_t>(chain[4].id)], ids::kPlainObjects[1]);
  EXPECT_EQ(f.cell(3, 2).terrain, 20) << "the override replaces the terrain type";
  EXPECT_EQ(f.cell(3, 2).elevation, 0x34);
  // The area mask keeps its low 13 bits and the flammability takes the top three: 0xE005 leaves
  // 0x0005, 6 << 13 is 0xC000, and the word becomes 0xFFFFC005.
  EXPECT_EQ(f.cellWords[2 * 100 + 3], 0xFFFF0000u | 0x0005u | 6u << 13);
  EXPECT_EQ(f.cell(4, 2).firstObject, 0);
}

TEST_F(LevelCompiler, OverlaysWiderOrHigherThanACellKeepTheirElementIndex) {
  struct Case {
    int32_t objectLib;  // whose first sprite the overlay shows
    int kind;
  };
  const Case cases[] = {
      {ids::kPlainObjects[2], 3},  // 60 x 64
      {ids::kPartedObject, 3},     // 40 x 80
      {ids::kPlainObjects[1], 1},  // 30 x 36
  };
  for (int i = 0; i < 3; ++i) {
    const int32_t e = tile(ids::kFirstTerrainTile + 5 + i);
    // The compiler goes by the size of the first frame, so giving the tile an object's sprite
    // changes the size it sees.
    tileElements[static_cast<size_t>(e)].frames[0] = object_sprite(object(cases[i].objectLib), 0);
    EditorCell& c = editorDoc.cell(i, 1);
    c.overlayCount = 1;
    c.overlays[0] = static_cast<int16_t>(e);
  }
  const LevelFileContents f = compile_checked();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(f.cell_records(i, 1).size(), 1u);
    const LevelRecord r = f.cell_records(i, 1)[0];
    EXPECT_EQ(r.kind, cases[i].kind);
    if (r.kind == 3) {
      EXPECT_EQ(r.id, tile(ids::kFirstTerrainTile + 5 + i)) << "the element index, unconverted";
    }
  }
  // The two large overlays refer to their element directly and add nothing to list A; only the
  // small one, tile +7, is entered.
  EXPECT_EQ(f.listA, (std::vector<int16_t>{-1, ids::kBaseTile, ids::kFirstTerrainTile + 7, -1}));
}

TEST_F(LevelCompiler, DirectedEffectTakesItsIdFromTheCell) {
  EditorCell& c = editorDoc.cell(0, 0);
  c.effect = ids::kDirectedEffect;
  c.effectParamHigh = 2;
  c.effectParamLow = 9;
  const LevelFileContents f = compile_checked();
  ASSERT_EQ(f.cell_records(0, 0).size(), 1u);
  EXPECT_EQ(f.cell_records(0, 0)[0].kind, 31);
  // The id is built from the two cell parameters, high byte first: 2 * 256 + 9 = 521.
  EXPECT_EQ(f.cell_records(0, 0)[0].id, 2 * 256 + 9);
}

TEST_F(LevelCompiler, TileEventFourIsEventFiveOfTheTable) {
  for (int i = 0; i < 6; ++i) editorDoc.events[i] = {static_cast<uint8_t>(i == 4 ? 1 : 0), 0, 0, 0};
  // The operands are stored low byte first, so 7, 0 is 7 and 9, 0 is 9.
  editorDoc.events[4] = {1, 7, 0, 9, 0, 0};  // GOTO 7,9
  editorDoc.eventCount = 6;
  editorDoc.cell(5, 5).tileEvent = 4;
  const LevelFileContents f = compile_checked();
  ASSERT_EQ(f.cell_records(5, 5).size(), 1u);
  EXPECT_EQ(f.cell_records(5, 5)[0].kind, 5);
  EXPECT_EQ(f.cell_records(5, 5)[0].id, 5);
  // Six slots plus the mission program, which takes number 0 and moves every slot up by one.
  ASSERT_EQ(f.events.size(), 7u);
  EXPECT_EQ(f.events[5].id, 5);
  EXPECT_EQ(f.events[5].number, 5);
  EXPECT_EQ(f.events[5].code, editorDoc.events[4]);
}

// Repeated objects must share one list position, while a tile of several pieces needs all its
// pieces side by side, whichever of them the map uses first.
TEST_F(LevelCompiler, ListsHoldEachLibraryNumberOnceAndMultiPieceTilesAsRuns) {
  put_object(0, 0, ids::kPlainObjects[0]);
  put_object(9, 9, ids::kPlainObjects[0]);
  put_object(9, 9, ids::kPlainObjects[2]);
  const int32_t first = tile(ids::kThreePieceTile);
  editorDoc.cell(1, 0).tile = static_cast<int16_t>(first + 2);  // piece 2 shown before its first piece
  editorDoc.cell(4, 0).tile = static_cast<int16_t>(first);
  editorDoc.cell(5, 0).tile = static_cast<int16_t>(first + 1);
  const LevelFileContents f = compile_checked();
  EXPECT_EQ(f.listB, (std::vector<int16_t>{-1, ids::kPlainObjects[0], ids::kPlainObjects[2], -1}));
  EXPECT_EQ(f.cell_records(0, 0)[0].id, f.cell_records(9, 9)[0].id);
  // The run starts at position 2 with the library number, and each further piece is entered as the
  // negated number. Cell (1, 0) shows piece 2 and so gets position 4, though its first piece turns
  // up later on the map.
  EXPECT_EQ(f.listA, (std::vector<int16_t>{-1, ids::kBaseTile, ids::kThreePieceTile, -ids::kThreePieceTile,
                                           -ids::kThreePieceTile, -1}));
  EXPECT_EQ(f.cell(1, 0).graphic, 2 + 2) << "the run's start plus the piece";
  EXPECT_EQ(f.cell(4, 0).graphic, 2);
  EXPECT_EQ(f.cell(5, 0).graphic, 3);
}

TEST_F(LevelCompiler, FullListReportsOnceAndGivesPositionZero) {
  ElementList list;
  // Starting from 1 in an empty list, each new number lands on the position equal to itself.
  for (int32_t lib = 1; lib <= kLastElementPosition; ++lib) ASSERT_EQ(add_object_element(list, lib), lib);
  EXPECT_EQ(add_object_element(list, 7), 7) << "a listed number is still found";
  // Position 0 holds the leading -1, so it can serve as the answer for an element that found no
  // room. The second refusal stays silent: one message per list.
  EXPECT_EQ(add_object_element(list, 6000), 0);
  EXPECT_EQ(add_object_element(list, 6001), 0);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"Zu viele Kachelelemente"});
  EXPECT_EQ(list.count(), kElementListSlots);
  EXPECT_EQ(list.entries.back(), -1);
}

TEST_F(LevelCompiler, SpecialObjectsShareDefinitionsAndKeepTheirState) {
  struct Case {
    int32_t col, row, lib;
    int8_t phase;
    uint8_t flags;
    int16_t hitPoints;
    uint8_t state;
    int16_t hitValue;
  };
  // The cases are in row order, the order in which the compiler writes special objects, so index i
  // matches in both lists.
  const Case cases[] = {
      {2, 2, ids::kGateObject, 0, 1, -1, 3, 60},        // locked gate, the type's hit points
      {6, 2, ids::kGateObject, 1, 0, -1, 1, 60},        // unlocked gate
      {2, 6, ids::kPartedObject, 3, 0, 100, 0, 50},     // phase 3 halves
      {6, 6, ids::kPartedObject, 2, 0, 100, 0, 75},     // phase 2: three quarters
      {8, 6, ids::kPartedObject, 4, 0, 100, 0, 25},     // phase 4: a quarter
      {9, 9, ids::kPartedObject, 0, 0, 7000, 0, 6553},  // kept within what the game can multiply by 5
  };
  for (const Case& k : cases) {
    put_object(k.col, k.row, k.lib, k.hitPoints);
    editorDoc.cell(k.col, k.row).objectPhase = k.phase;
    editorDoc.cell(k.col, k.row).objectFlags = k.flags;
  }
  const LevelFileContents f = compile_checked();
  ASSERT_EQ(f.specials.size(), std::size(cases));
  EXPECT_EQ(f.definitions.size(), 2u) << "one definition per type";
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& k = cases[i];
    const uint8_t* s = f.specials[i].data();
    SCOPED_TRACE(i);
    EXPECT_EQ(s[0], k.state);
    // The 16-bit fields begin at odd offsets right after the state byte, so they are read
    // bytewise.
    EXPECT_EQ(static_cast<int16_t>(read_le16(s + 1)), k.phase);
    EXPECT_EQ(static_cast<int16_t>(read_le16(s + 3)), k.hitValue);
    EXPECT_EQ(read_le16(s + 5), k.col);
    EXPECT_EQ(read_le16(s + 7), k.row);
    // Definitions are numbered as their types first appear: the gate at (2, 2) comes before the
    // first parted object.
    EXPECT_EQ(read_le16(s + 9), k.lib == ids::kGateObject ? 0 : 1);
    EXPECT_TRUE(f.cell_records(k.col, k.row).empty()) << "special objects get no record";
  }
}

TEST_F(LevelCompiler, FootprintMarksTheCoveredCellsWithTheHexRowShift) {
  // The footprint is indexed by phase, row and column, with the anchor in the middle at [6][6].
  ObjectType& gate = objectTypes[ids::kGateObject];
  gate.footprint[0][6][6] = 20;  // the anchor
  gate.footprint[0][5][6] = 20;  // one row up
  gate.footprint[0][6][7] = 20;  // one column right
  struct Case {
    int32_t col, row;
    std::vector<std::pair<int, int>> covered;
  };
  const Case cases[] = {
      {0, 0, {{0, 0}, {1, 0}}},                 // the row above lies off the map
      {10, 10, {{10, 10}, {11, 9}, {11, 10}}},  // even row: the odd row above lies one further right
      {20, 11, {{20, 11}, {20, 10}, {21, 11}}},
  };
  for (const Case& k : cases) put_object(k.col, k.row, ids::kGateObject);
  const LevelFileContents f = compile_checked();
  size_t marked = 0;
  // Counting every marked cell catches marks outside the expected ones, which the comparison of
  // single cells would miss.
  for (uint32_t w : f.cellWords) marked += (w >> 16) != 0xFFFF;
  size_t expected = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    for (auto [c, r] : cases[i].covered) {
      // The mark is the index of the special object, which here follows the row order of the three
      // anchors.
      EXPECT_EQ(f.cellWords[static_cast<size_t>(r) * 100 + c] >> 16, i) << c << "," << r;
      ++expected;
    }
  }
  EXPECT_EQ(marked, expected);
  ASSERT_EQ(f.definitions.size(), 1u);
  const uint8_t* d = f.definitions[0].data();
  EXPECT_EQ(d[144], 3) << "three cells in phase 0";
  EXPECT_EQ(read_le16(d + 150), 0);
  EXPECT_EQ(d[145], 0) << "the open phase has no footprint";
  // Phase 1 is empty, yet its offset stands after the entries of phase 0: three cells of four
  // bytes make 12.
  EXPECT_EQ(read_le16(d + 152), 12);
  // Each entry starts with the column and row offset from the anchor as signed bytes, then the
  // value: 0, 0xFF is the cell one row up. Column 6 gives two entries before column 7 gives its
  // one.
  const std::vector<uint8_t> block = {0, 0xFF, 20, 0, 0, 0, 20, 0, 1, 0, 20, 0};  // column by column
  EXPECT_EQ(f.footprints, block);
}

TEST_F(LevelCompiler, DefinitionNamesPartsPerPhaseAsListPositions) {
  put_object(4, 4, ids::kPartedObject);
  const LevelFileContents f = compile_checked();
  ASSERT_EQ(f.definitions.size(), 1u);
  const uint8_t* d = f.definitions[0].data();
  auto part = [&](int phase, int k, int field) {
    // A part takes six bytes, three 16-bit fields for graphic, x and y, and each phase has room
    // for four parts.
    return static_cast<int16_t>(read_le16(d + 6 * (phase * 4 + k) + 2 * field));
  };
  // A graphic is the position in list B with the kind of the object's class from bit 12 upwards.
  // The -2 for a number not in the list keeps a failed search from equalling the -1 of an unused
  // part.
  auto graphic = [&](int lib) {
    for (size_t i = 0; i < f.listB.size(); ++i)
      if (f.listB[i] == lib) return static_cast<int16_t>(i | kindOfClass[objectTypes[lib].objectClass] << 12);
    return int16_t{-2};
  };
  const int lib = ids::kPartedObject;
  EXPECT_EQ(part(0, 0, 0), graphic(lib));
  EXPECT_EQ(part(0, 0, 2), -42) << "part 0's y is lowered by a row";
  EXPECT_EQ(part(0, 1, 0), graphic(lib + 1));
  EXPECT_EQ(part(0, 1, 1), 42);
  EXPECT_EQ(part(0, 2, 2), 34) << "only part 0 is lowered";
  EXPECT_EQ(part(0, 3, 0), -1) << "beyond the part count";
  EXPECT_EQ(part(1, 0, 0), -1) << "phase 1 is not in the phase mask";
  EXPECT_EQ(part(2, 0, 0), graphic(lib + 3));
  EXPECT_EQ(part(2, 1, 0), graphic(lib + 4));
  EXPECT_EQ(part(5, 0, 0), -1) << "no extra phase";
  EXPECT_EQ(d[174], 0);
}

TEST_F(LevelCompiler, FootprintsPastTheGamesOffsetRangeAreRefused) {
  constexpr int kFullBytes = 5 * 169 * 4;  // every phase, every cell
  DefinitionStore store;
  for (int32_t lib = 1000; lib < 1010; ++lib) {
    ObjectType& t = objectTypes[static_cast<size_t>(lib)];
    t.partCount = 2;
    t.partIds[0][0] = static_cast<int16_t>(lib);
    t.phaseMask = 0xF;
    for (auto& phase : t.footprint)
      for (auto& row : phase)
        for (auto& v : row) v = 1;
  }
  for (int32_t lib = 1000; lib < 1009; ++lib) ASSERT_EQ(add_object_definition(store, lib), lib - 1000);
  // A full footprint takes 5 * 169 * 4 = 3380 bytes, so the ninth type's last phase starts at
  // 27040 + 2704 = 29744. For a tenth it would be 30420 + 2704 = 33124, past the signed 16-bit
  // limit.
  EXPECT_EQ(read_le16(store.definitions[8].footprintOffsets[4].bytes), 8 * kFullBytes + 4 * 676);
  EXPECT_EQ(add_object_definition(store, 1009), -1) << "its last phase would start past 32767";
  // A refused type must leave nothing behind: neither its definition nor the phases that would
  // still have fitted.
  EXPECT_EQ(store.definitions.size(), 9u);
  EXPECT_EQ(store.footprints.size(), 9u * kFullBytes);
  ASSERT_EQ(shown_messages().size(), 1u);
  EXPECT_NE(shown_messages()[0].find("32767"), std::string::npos);
  EXPECT_EQ(add_object_definition(store, 1003), 3) << "an existing definition is still found";
}

TEST_F(LevelCompiler, HitPointsFollowTheDamageState) {
  // Phases 2 to 4 take off a quarter each; phases 0, 1 and 5 leave the value whole.
  const int expected[][2] = {{0, 100}, {1, 100}, {2, 75}, {3, 50}, {4, 25}, {5, 100}};
  for (auto [phase, value] : expected) EXPECT_EQ(scale_by_damage_state(100, phase), value) << phase;
  // 7 * 3 / 4 is 5 in whole numbers; dividing first would give 3.
  EXPECT_EQ(scale_by_damage_state(7, 2), 5);
}

TEST_F(LevelCompiler, LevelInfoCarriesTheTextsSettingsAndMissionLimits) {
  MissionParameters& m = editorDoc.missionParameters;
  std::strcpy(editorDoc.levelName, "Am Fluss");
  // Fills the whole array without a terminator, so the compiler itself has to end the text.
  std::memset(editorDoc.generalDescription, 'a', sizeof editorDoc.generalDescription);
  m.partySide[0] = 0x31;
  m.partySide[1] = 0x02;
  m.gold[1] = 2500;
  m.mainVictoryCondition = 9;
  m.fogStrength = 2;
  m.windDirection = 5;
  m.startTime = 1430;
  m.troopKinds[2] = 0x41;
  m.multiplayer = 1;
  editorDoc.missionMicrocodeText = "ZEIT_LIMIT:1,30\nAUFSTELLEN:MAXREITER:2,7";
  const LevelFileContents f = compile_checked();
  const uint8_t* info = f.level_info();
  EXPECT_STREQ(reinterpret_cast<const char*>(info), "Am Fluss");
  // The name takes 50 bytes and the description the next 1550, so 1598 is the last character and
  // 1599 the closing zero.
  EXPECT_EQ(info[50 + 1548], 'a');
  EXPECT_EQ(info[1599], 0) << "a full description keeps its last byte 0";
  // The side 0x31 is stored as 1, without its upper bits, while the troop kind 0x41 further down
  // is stored whole.
  EXPECT_EQ(info[2000], 1);
  EXPECT_EQ(info[2001], 2);
  EXPECT_EQ(info[2003], 0) << "a victory condition above 5";
  EXPECT_EQ(read_le32(info + 2008), 2500u);
  EXPECT_EQ(info[2016], 2);
  EXPECT_EQ(info[2022], 5);
  EXPECT_EQ(read_le16(info + 2023), 1430);
  EXPECT_EQ(info[2027], 0x41);
  // The limit comes from the mission text, where AUFSTELLEN:MAXREITER:2,7 gives party 2 the number
  // 7. Party 1 has no such line and keeps 0xFFFF.
  EXPECT_EQ(read_le16(info + 2036), 7) << "maximum cavalry of party 2";
  EXPECT_EQ(read_le16(info + 2034), 0xFFFF);
  EXPECT_EQ(info[2070], 1);
  EXPECT_EQ(info[2071], 1) << "the mission sets a time limit";
  EXPECT_EQ(std::find(statusTexts().begin(), statusTexts().end(), "Sichtbegrenzung berechnen..."), statusTexts().end())
      << "a multiplayer level has no visibility limit";
}

// The limit is 65535 records including record 0. The full map needs 65537; with two objects fewer
// it needs exactly 65535 and compiles.
TEST_F(LevelCompiler, TooManyRecordsAreRefusedAndLeaveTheOldFile) {
  // 256 x 256 cells of one object each: 65,536 records besides record 0; two cells less fit.
  editorDoc.mapWidth = editorDoc.mapHeight = 256;
  editorDoc.missionParameters.multiplayer = 1;
  for (int32_t r = 0; r < 256; ++r)
    for (int32_t c = 0; c < 256; ++c) put_object(c, r, ids::kPlainObjects[0]);
  // An existing file shows that a refused compile neither overwrites it nor leaves a temporary
  // file beside it.
  write("level.gh2", "old");
  EXPECT_TRUE(compile().empty());
  EXPECT_EQ(read("level.gh2"), "old");
  EXPECT_FALSE(exists("level.gh2.tmp"));
  ASSERT_EQ(shown_messages().size(), 1u);
  EXPECT_NE(shown_messages()[0].find("65535"), std::string::npos);
  // The status line must return to ready after a refusal too.
  EXPECT_EQ(statusTexts().back(), "Bereit");
  editorDoc.cell(254, 255).objectCount = 0;
  editorDoc.cell(255, 255).objectCount = 0;
  const LevelFileContents f = compile_checked();
  EXPECT_EQ(f.records.size(), 65535u);
}

TEST_F(LevelCompiler, FileThatCannotBeWrittenIsReported) {
  // The folder does not exist and must not be created; the message repeats the name as it was
  // passed in.
  EXPECT_TRUE(compile("missing\\level.gh2").empty());
  EXPECT_EQ(shown_messages(),
            std::vector<std::string>{"Die Leveldatei missing\\level.gh2 konnte nicht geschrieben werden."});
  EXPECT_FALSE(exists("missing"));
  EXPECT_EQ(statusTexts().back(), "Bereit");
}

}  // namespace
