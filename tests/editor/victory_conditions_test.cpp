/*
 * Checks how a mission's victory conditions are put into words, appended and removed. A condition
 * is a kind with two values, kept in arrays indexed first by position and then by list: lists 0 to
 * 3 are the parties' primary lists, 4 to 7 their secondary ones. The counts per party decide how
 * many positions are in use, so a test that fills the arrays directly must set the count as well.
 * Names come from the troop, item and area tables, which the values index.
 */
#include "editor/victory_conditions.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editor_document.h"
#include "editor/game_tables.h"
#include "event_code_support.h"

namespace {

using Lines = std::vector<std::string>;

class VictoryConditionsTest : public gh2test::EventCodeTest {
 protected:
  MissionParameters& m = editorDoc.missionParameters;

  void SetUp() override {
    std::strcpy(editorDoc.editorTroops[0].name, "Ritter");
    editorDoc.editorTroopCount = 1;
    std::strcpy(sfxInfos[0].name, "Krone");
    // The item id differs from the table index on purpose: value 0 must find this entry, so the
    // lookup goes by index and not by id.
    sfxInfos[0].itemId = 3;
    sfxInfoCount = 1;
  }
  void set(int slot, int entry, int kind, int v1, int v2) {
    m.conditionKind[slot][entry] = static_cast<uint8_t>(kind);
    m.conditionValue1[slot][entry] = static_cast<int16_t>(v1);
    m.conditionValue2[slot][entry] = static_cast<int16_t>(v2);
  }
};

TEST_F(VictoryConditionsTest, EachKindShowsItsValuesInWords) {
  const struct {
    int kind, v1, v2;
    const char* shown;
  } cases[] = {
      {0, -1, -1, "T\366te alle Gegner aus"},
      {1, 50, -1, "T\366te 50% aller Gegner"},
      {2, 0, -1, "T\366te Ritter"},
      {3, -1, -1, "Besch\374tze x"},
      {4, 25, -1, "25% m\374ssen \374berleben"},
      {5, 0, -1, "leer erreichen"},
      {6, 0, 13, "Ritter mu\337 Gebiet 13 erreichen"},
      {7, 2, -1, "Alle Einheiten m\374ssen Gebiet 2 erreichen"},
      {8, 12, 7, "Obj auf 12,7 zerst\366ren"},
      {9, -1, -1, "x besch\374tzen"},
      {10, 0, -1, "Krone finden"},
      {11, 0, 4, "Krone in Gebiet 4 tragen"},
      {12, 30, -1, "Zeitlimit: 30"},
      {13, 80, -1, "Besch\374tze 80% aller Arbeiter"},
      {14, 3, -1, "Betrete Gebiet 3 f\374r x"},
      {15, 1, 1, ""},
  };
  // The first eight in party 2's primary list, the others in its secondary list.
  Lines primary, secondary;
  // Condition 8 goes back to position 0, now in list 6, the secondary list of party 2. Kind 15 has
  // no wording but still takes up a line, an empty one.
  for (int i = 0; i < 16; ++i) {
    set(i % 8, i < 8 ? 2 : 4 + 2, cases[i].kind, cases[i].v1, cases[i].v2);
    (i < 8 ? primary : secondary).push_back(cases[i].shown);
  }
  m.primaryCount[2] = 8;
  m.secondaryCount[2] = 8;
  EXPECT_EQ(describe_victory_condition(0, 2), primary);
  EXPECT_EQ(describe_victory_condition(1, 2), secondary);
  EXPECT_EQ(describe_victory_condition(0, 1), Lines{});
  // There are four parties, 0 to 3; a party outside them gives no lines.
  EXPECT_EQ(describe_victory_condition(0, 4), Lines{});
}

TEST_F(VictoryConditionsTest, NamesOutsideTheirTablesShowAsNumbers) {
  set(0, 0, 2, 5, -1);   // no troop 5
  set(1, 0, 10, 9, -1);  // no entry 9
  set(2, 0, 5, 20, -1);  // no area 20
  m.primaryCount[0] = 3;
  EXPECT_EQ(describe_victory_condition(0, 0), (Lines{"T\366te 5", "9 finden", "20 erreichen"}));
}

TEST_F(VictoryConditionsTest, AppendingStopsAtEightConditions) {
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(add_victory_condition(3, i));
  EXPECT_FALSE(add_victory_condition(3, 8));
  EXPECT_EQ(m.primaryCount[3], 8);
  EXPECT_EQ(m.conditionKind[7][3], 7);
  // Appending refuses kinds outside 0 to 14 and leaves the count alone.
  EXPECT_FALSE(add_victory_condition(0, 15));
  EXPECT_FALSE(add_victory_condition(0, -1));
  EXPECT_EQ(m.primaryCount[0], 0);
}

TEST_F(VictoryConditionsTest, RemovingMovesTheLaterConditionsUpWithTheirValues) {
  set(0, 1, 1, 10, -1);
  set(1, 1, 6, 0, 2);
  set(2, 1, 8, 4, 5);
  m.primaryCount[1] = 3;
  editorDoc.victoryTexts[1][0][1][0] = "bleibt";
  // Takes out the middle of three conditions: kind 8 moves from position 2 to 1 with its values 4
  // and 5, and the freed position gets -1 for both values.
  EXPECT_TRUE(remove_victory_condition(1, 1));
  EXPECT_EQ(m.primaryCount[1], 2);
  EXPECT_EQ(m.conditionKind[1][1], 8);
  EXPECT_EQ(m.conditionValue1[1][1], 4);
  EXPECT_EQ(m.conditionValue2[1][1], 5);
  EXPECT_EQ(m.conditionValue1[2][1], -1);
  EXPECT_EQ(m.conditionValue2[2][1], -1);
  EXPECT_EQ(editorDoc.victoryTexts[1][0][1][0], "bleibt");  // texts belong to the slot
  // Two conditions are left, so position 2 is now past the end.
  EXPECT_FALSE(remove_victory_condition(1, 2));
  EXPECT_FALSE(remove_victory_condition(1, -1));
  EXPECT_EQ(m.primaryCount[1], 2);
}

}  // namespace
