// The pages "Environment" and "Startbedingungen": record to controls and back.
#include "editor/mission_sheet_pages.h"

#include <gtest/gtest.h>

#include <cstring>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/game_tables.h"
#include "editor/reset.h"
#include "map_view_fixture.h"
#include "support/testsupport.h"

namespace {

class MissionSheetPagesTest : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_editor_state};
  MissionParameters m{};

  // AI type lines "Defensiv" (mode 5) and "Angriff" (mode 9).
  static void load_two_ai_types() {
    std::strcpy(aiTypeNames[0].name, "Defensiv");
    aiTypeNames[0].aiMode = 5;
    std::strcpy(aiTypeNames[1].name, "Angriff");
    aiTypeNames[1].aiMode = 9;
    aiTypeNameCount = 2;
  }
  // Every page field of every party with a value of its own.
  static MissionParameters distinct_record() {
    MissionParameters r{};
    set_startup_mission_parameters(r);
    r.startTime = 1345;
    r.fogStrength = 3;
    r.fogVariability = 1;
    r.windDirection = 6;
    r.windStrength = 4;
    r.windVariability = 2;
    r.weather = 5;
    r.weatherVariability = 3;
    for (int p = 0; p < kMissionParties; ++p) {
      r.partySide[p] = static_cast<uint8_t>((p + 8) | (13 - p) << 4);
      r.specialArea[p] = static_cast<uint8_t>(p + 1);
      r.gold[p] = static_cast<int16_t>(2500 + p);
      r.maxTroops[p] = static_cast<int16_t>(40 + p);
      r.troopKinds[p] = static_cast<uint8_t>(0x7E >> p);
      r.aiType[p] = p % 2 ? 9 : 5;
    }
    return r;
  }
};

TEST_F(MissionSheetPagesTest, EveryValueRoundTripsThroughBothPages) {
  load_two_ai_types();
  MissionParameters startup{};
  set_startup_mission_parameters(startup);
  for (const MissionParameters& original : {distinct_record(), startup}) {
    MissionParameters copy = original;  // the AI type has its own case below
    std::memset(&copy, 0xA5, 38);       // every byte that the two pages own, and the reserved byte 17
    copy.reserved17 = original.reserved17;
    take_environment_page(copy, show_environment_page(original));
    for (int p = 0; p < kMissionParties; ++p) take_start_column(copy, p, show_start_column(original, p));
    EXPECT_EQ(std::memcmp(&copy, &original, sizeof copy), 0);
  }
}

TEST_F(MissionSheetPagesTest, SideAndDeploymentAreaShareAByte) {
  m.partySide[2] = 0xDB;
  const StartColumn shown = show_start_column(m, 2);
  EXPECT_EQ(shown.side, 11);
  EXPECT_EQ(shown.deploymentArea, 13);
  StartColumn column;
  column.side = 1;
  column.deploymentArea = 3;
  take_start_column(m, 2, column);
  EXPECT_EQ(m.partySide[2], 0x31);
  EXPECT_EQ(m.partySide[1], 0);
}

TEST_F(MissionSheetPagesTest, TheAiTypeIsKeptAsTheModeOfItsLine) {
  load_two_ai_types();
  struct Case {
    uint8_t stored;
    int32_t shownLine;
    int32_t chosenLine;
    uint8_t taken;
  };
  const Case cases[] = {
      {9, 1, 0, 5},    // the line with that mode is shown; the chosen line's mode is stored
      {5, 0, 1, 9},    //
      {7, -1, -1, 7},  // a mode of no line shows none and stays when none is chosen
      {9, 1, 2, 9},    // a line beyond the table keeps the mode
  };
  for (const Case& k : cases) {
    m.aiType[3] = k.stored;
    StartColumn column = show_start_column(m, 3);
    EXPECT_EQ(column.aiTypeLine, k.shownLine) << int{k.stored};
    column.aiTypeLine = k.chosenLine;
    take_start_column(m, 3, column);
    EXPECT_EQ(m.aiType[3], k.taken) << int{k.stored};
  }
}

TEST_F(MissionSheetPagesTest, TheWindButtonCountsUpToFourAndBackToNought) {
  const int32_t next[][2] = {{0, 1}, {1, 2}, {3, 4}, {4, 0}};
  for (const auto& n : next) EXPECT_EQ(next_wind_strength(n[0]), n[1]);
}

TEST_F(MissionSheetPagesTest, APartyOutOfRangeIsNeitherShownNorTaken) {
  m = distinct_record();
  const MissionParameters before = m;
  StartColumn column;
  column.gold = 1;
  take_start_column(m, 4, column);
  take_start_column(m, -1, column);
  EXPECT_EQ(std::memcmp(&m, &before, sizeof m), 0);
  EXPECT_EQ(show_start_column(m, 4).gold, 0);
}

TEST_F(MissionSheetPagesTest, AConditionsValuesComeBackFromTheFieldsOfItsKind) {
  for (int kind = 0; kind < 15; ++kind) {
    SCOPED_TRACE(kind);
    const uint32_t fields = victory_condition_fields(kind);
    const bool second = kind == 6 || kind == 8 || kind == 9 || kind == 11 || kind == 14;
    EXPECT_EQ(fields == 0, kind == 0);
    int32_t first = -5, secondValue = -5;
    victory_values_into(kind, victory_values_of(kind, 11, 22), first, secondValue);
    EXPECT_EQ(first, kind == 0 ? -5 : 11);
    EXPECT_EQ(secondValue, second ? 22 : -5);  // a value the kind does not use stays
  }
  EXPECT_EQ(victory_condition_fields(6), uint32_t{kFieldTroop | kFieldArea});
  EXPECT_EQ(victory_condition_fields(14), uint32_t{kFieldArea | kFieldTime});
  EXPECT_EQ(victory_condition_fields(15), 0u);
}

TEST_F(MissionSheetPagesTest, SetzenTakesTheFirstSelectedTroopColumnByColumn) {
  EditorDocument& d = editorDoc;
  d.editorTroopCount = 3;
  EXPECT_EQ(first_selected_troop(), -1);
  d.cell(6, 1).troopRef = 2;
  cellMarks[1][6] = kMarkUnit;
  d.cell(4, 9).troopRef = static_cast<int16_t>(kCoveredTroopBase - 1);  // a further figure of troop 1
  cellMarks[9][4] = kMarkUnit;
  d.cell(2, 0).troopRef = 0;
  cellMarks[0][2] = kMarkObject;  // not unit-selected
  d.cell(3, 3).troopRef = 7;      // no such troop
  cellMarks[3][3] = kMarkUnit;
  EXPECT_EQ(first_selected_troop(), 1);
}

// "Setzen" of "Objekt" asks for an object that the game treats apart: several pieces or a phase.
class SpecialObjectPickTest : public MapViewTest {
 protected:
  void put(int32_t col, int32_t row, std::initializer_list<int32_t> graphics, bool selected) {
    for (int32_t g : graphics) cell(col, row).objects[cell(col, row).objectCount++] = static_cast<int16_t>(g);
    if (selected) cellMarks[row][col] = kMarkObject;
  }
};

TEST_F(SpecialObjectPickTest, TakesTheFirstSelectedCellWhoseFirstObjectIsSpecial) {
  const int32_t plain = add_object(500, {solid(2, 2, 1)});
  const int32_t pieces = add_object(501, {solid(2, 2, 2)});
  type(501).partCount = 2;
  const int32_t phased = add_object(502, {solid(2, 2, 3)});
  type(502).phaseMask = 1;
  int32_t col = -1, row = -1;
  put(1, 0, {plain}, true);
  put(2, 4, {plain, pieces}, true);  // only the first object counts
  put(3, 0, {phased}, false);        // not selected
  EXPECT_FALSE(first_selected_special_object(col, row));
  put(6, 0, {pieces}, true);
  put(5, 7, {phased}, true);  // an earlier column wins over an earlier row
  EXPECT_TRUE(first_selected_special_object(col, row));
  EXPECT_EQ(col, 5);
  EXPECT_EQ(row, 7);
}

}  // namespace
