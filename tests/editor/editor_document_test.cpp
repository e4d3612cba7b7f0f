/*
 * Checks what an empty document holds, at the start and after reset_new, and how the next group id
 * is found. fill_document puts something into the stores and expect_empty_stores looks for what is
 * left of it. Both work on the global editorDoc, which is reset for each test. The start document
 * and a new one have the same empty stores but different mission values.
 */
#include "editor/editor_document.h"

#include <cstring>

#include <gtest/gtest.h>

#include "editor/reset.h"
#include "support/testsupport.h"

namespace {

class EditorDocumentTest : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_editor_state};
  EditorDocument& doc = editorDoc;

  // Compares whole cells byte by byte with the model cell, so a leftover in any field counts.
  static bool is_empty(const EditorCell& c) { return std::memcmp(&c, &emptyCell, sizeof c) == 0; }

  // Fills every store of the document with something, as a loaded document would.
  void fill_document() {
    doc.mapWidth = 320;
    doc.mapHeight = 17;
    doc.cell(5, 6).tile = 12;
    // Lies outside the 320 x 17 map set above, so emptying just the visible map would leave it
    // behind.
    doc.cell(499, 499).objectCount = 3;
    doc.editorTroopCount = 2;
    doc.editorTroops[1].side = 4;
    doc.editorFigureCount = 7;
    doc.events[0] = {1, 2, 0};
    // The mission's code has a slot of its own that eventCount does not include: the count below
    // is 1 although two slots are filled.
    doc.events[kMissionEventSlot] = {9, 0};
    doc.eventCount = 1;
    std::strcpy(doc.levelName, "Bruecke");
    std::strcpy(doc.generalDescription, "Allgemein");
    std::strcpy(doc.specialDescription, "Speziell");
    doc.victoryTexts[7][1][3][2] = "Unmoeglich";
    doc.missionMicrocodeText = "ZEIT: 800";
    doc.missionParameters.weather = 0;
    doc.nextGroupId = 42;
  }

  void expect_empty_stores() {
    EXPECT_EQ(doc.mapWidth, 100);
    EXPECT_EQ(doc.mapHeight, 100);
    EXPECT_EQ(doc.editorTroopCount, 0);
    EXPECT_EQ(doc.editorTroops[1].side, 0);
    EXPECT_EQ(doc.editorFigureCount, 0);
    EXPECT_EQ(doc.eventCount, 0);
    for (const auto& code : doc.events) EXPECT_TRUE(code.empty());
    EXPECT_STREQ(doc.levelName, "");
    EXPECT_STREQ(doc.generalDescription, "");
    EXPECT_STREQ(doc.specialDescription, "");
    EXPECT_TRUE(doc.victoryTexts[7][1][3][2].empty());
    EXPECT_TRUE(doc.missionMicrocodeText.empty());
    EXPECT_EQ(doc.nextGroupId, 1);
    // Counts over the whole cell store and not just the map, and checks the sum once, so that a
    // failure gives one number instead of a message per cell.
    int notEmpty = 0;
    for (int r = 0; r < kMaxMapSize; ++r)
      for (int c = 0; c < kMaxMapSize; ++c) notEmpty += !is_empty(doc.cell(c, r));
    EXPECT_EQ(notEmpty, 0);
  }
};

TEST_F(EditorDocumentTest, TheEmptyCellHoldsNoTileObjectTroopOrEvent) {
  const EditorCell& c = emptyCell;
  EXPECT_EQ(c.tile, 0);
  EXPECT_EQ(c.overlayCount, 0);
  EXPECT_EQ(c.groupId, 0);
  EXPECT_EQ(c.terrainOverride, kNoTerrainOverride);
  // Event numbers start at 0, so an empty cell needs -1 here; a cell filled with zeros would name
  // event 0.
  EXPECT_EQ(c.troopEvent, -1);
  EXPECT_EQ(c.tileEvent, -1);
  EXPECT_EQ(c.effect, 0);
  EXPECT_EQ(c.areaMask, 0);
  for (int i = 0; i < kCellObjects; ++i) {
    EXPECT_EQ(c.objects[i], -1) << i;
    EXPECT_EQ(c.objectX[i], 0) << i;
    EXPECT_EQ(c.objectHitPoints[i], -1) << i;
  }
  EXPECT_EQ(c.objectCount, 0);
  // Slot 0 is a real troop, so the absence of one has its own value.
  EXPECT_EQ(c.troopRef, kNoTroop);
  EXPECT_EQ(c.troopPlacement, 0u);
  EXPECT_EQ(c.height, 0);
  EXPECT_EQ(c.savedTroopSlot, 0);
}

TEST_F(EditorDocumentTest, TheStartDocumentIsEmptyWithTheStartMission) {
  expect_empty_stores();
  const MissionParameters& m = doc.missionParameters;
  EXPECT_EQ(m.startTime, 1000);
  EXPECT_EQ(m.weather, 3);
  EXPECT_EQ(m.partySide[0], 1);
  for (int p = 0; p < kMissionParties; ++p) {
    EXPECT_EQ(m.gold[p], 3000) << p;
    EXPECT_EQ(m.maxTroops[p], 1000) << p;
    EXPECT_EQ(m.troopKinds[p], 255) << p;
    // Party 0 is checked above, as it starts with side 1 and the others with 0.
    if (p > 0) {
      EXPECT_EQ(m.partySide[p], 0) << p;
    }
  }
  EXPECT_EQ(m.conditionValue1[0][0], -1);
  EXPECT_EQ(m.conditionValue2[7][7], -1);
  EXPECT_EQ(m.conditionKind[7][7], 0);
  EXPECT_EQ(m.reserved366[0], 0);
}

TEST_F(EditorDocumentTest, ANewDocumentEmptiesEveryStoreAndTakesTheNewMission) {
  fill_document();
  doc.reset_new();
  expect_empty_stores();
  const MissionParameters& m = doc.missionParameters;
  // The new mission differs from the start mission: time 700 instead of 1000, no gold instead of
  // 3000, no troops allowed instead of 1000, and party 0 without a side. The weather is 3 in both,
  // which also shows that the 0 from fill_document is gone.
  EXPECT_EQ(m.startTime, 700);
  EXPECT_EQ(m.weather, 3);
  EXPECT_EQ(m.partySide[0], 0);
  for (int p = 0; p < kMissionParties; ++p) {
    EXPECT_EQ(m.gold[p], 0) << p;
    EXPECT_EQ(m.maxTroops[p], 0) << p;
    EXPECT_EQ(m.troopKinds[p], 255) << p;
  }
  EXPECT_EQ(m.conditionValue1[3][5], -1);
  EXPECT_EQ(m.conditionValue2[0][0], -1);
}

TEST_F(EditorDocumentTest, TheNextGroupIdFollowsTheLargestGroupOfTheMap) {
  update_next_group_id();
  // Without groups the largest id is 0, so the next one is 1.
  EXPECT_EQ(doc.nextGroupId, 1);

  doc.cell(3, 4).groupId = 41;
  doc.cell(99, 99).groupId = 7;
  // The map has columns 0 to 99. If this cell counted, the next id would be 501 and not 41 + 1 =
  // 42.
  doc.cell(100, 0).groupId = 500;  // outside the document: not counted
  update_next_group_id();
  EXPECT_EQ(doc.nextGroupId, 42);
}

}  // namespace
