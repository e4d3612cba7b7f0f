// "Objekteigenschaften", button 1: hit points, the phase with the terrain footprint of each phase,
// and the lock of a gate.
#include <gtest/gtest.h>

#include <vector>

#include "editor/dialog_cell_properties.h"
#include "editor/editor_document.h"
#include "map_view_fixture.h"

namespace {

constexpr int32_t kLib = 40;
constexpr int32_t kCol = 20, kRow = 10;

class ObjectPropertiesTest : public MapViewTest {
 protected:
  // Filling the footprint with -1 first means that only the entries a test sets can put terrain on
  // the map. The one object starts with stored hit points of -1, which stand for the type's
  // default.
  ObjectPropertiesTest() : g(add_object(kLib, {solid(8, 8, kRed, 4, 4)})) {
    for (auto& phase : type(kLib).footprint)
      for (auto& line : phase)
        for (auto& entry : line) entry = -1;
    type(kLib).defaultHitPoints = 250;
    EditorCell& c = cell(kCol, kRow);
    c.objectCount = 1;
    c.objects[0] = static_cast<int16_t>(g);
    c.objectHitPoints[0] = -1;
  }
  const int32_t g;
};

TEST_F(ObjectPropertiesTest, ThePhaseListFollowsThePhaseBitsAndTheGateBit) {
  struct Case {
    int32_t phaseMask, isGate;
    std::vector<int32_t> phases;
  };
  // Bit n of the mask offers phase n + 1, and phase 0 is offered in all cases. Mask 0xE has bits 1
  // to 3 and gives 2, 3 and 4; 0x5 gives 1 and 3. Phase 1 needs the gate bit as well, so mask 1
  // without it leaves only phase 0.
  const Case cases[] = {{0, 1, {0}}, {1, 0, {0}}, {1, 1, {0, 1}}, {0xE, 1, {0, 2, 3, 4}}, {0x5, 1, {0, 1, 3}}};
  for (const Case& c : cases) {
    type(kLib).phaseMask = c.phaseMask;
    type(kLib).isGate = static_cast<uint16_t>(c.isGate);
    EXPECT_EQ(object_phase_choices(kCol, kRow), c.phases) << c.phaseMask << " " << c.isGate;
  }
}

TEST_F(ObjectPropertiesTest, HitPointsShowTheDefaultForMinusOneAndNoneWithoutPhases) {
  int32_t hitPoints = 0;
  type(kLib).phaseMask = 0;
  EXPECT_FALSE(object_hit_points(kCol, kRow, 0, hitPoints));
  apply_object_properties(kCol, kRow, 0, "77", 0, false);
  EXPECT_EQ(cell(kCol, kRow).objectHitPoints[0], -1);  // a type without phases keeps them

  type(kLib).phaseMask = 2;
  ASSERT_TRUE(object_hit_points(kCol, kRow, 0, hitPoints));
  // The stored value is still -1 here, so the type's default of 250 is reported.
  EXPECT_EQ(hitPoints, 250);
  struct Case {
    const char* text;
    int16_t stored;
  };
  // Leading blanks are skipped and reading stops at the first character that is not part of the
  // number. Text without a number gives 0, and a value too large for the int16_t store is held at
  // 32767.
  const Case cases[] = {{" 77x", 77}, {"abc", 0}, {"-5", -5}, {"99999", 32767}};
  for (const Case& c : cases) {
    apply_object_properties(kCol, kRow, 0, c.text, 0, false);
    EXPECT_EQ(cell(kCol, kRow).objectHitPoints[0], c.stored) << c.text;
  }
  EXPECT_FALSE(object_hit_points(kCol, kRow, 1, hitPoints));  // no second object
}

TEST_F(ObjectPropertiesTest, AFootprintObjectGivesBackItsOldPhasesTerrainAndWritesTheNewOne) {
  // Kind 2 is the one whose footprint is written to the map; the gate test uses kind 1 and expects
  // no terrain change.
  type(kLib).placementKind = 2;
  type(kLib).phaseMask = 0x2;                // "Zerstört 1"
  // Indices are phase, line and entry, with [6][6] on the object's own cell, so entry 7 is one
  // column right and entry 5 one column left.
  type(kLib).footprint[0][6][7] = 5;         // phase 0: the cell to the right
  type(kLib).footprint[2][6][5] = 9;         // phase 2: the cell to the left
  cell(kCol + 1, kRow).terrainOverride = 5;  // as placed
  // Going from phase 0 to 2 must clear what phase 0 wrote on the right before phase 2 writes 9 on
  // the left; otherwise the old terrain would stay behind.
  apply_object_properties(kCol, kRow, 0, "10", 2, true);
  EXPECT_EQ(cell(kCol, kRow).objectPhase, 2);
  EXPECT_EQ(cell(kCol + 1, kRow).terrainOverride, kNoTerrainOverride);
  EXPECT_EQ(cell(kCol - 1, kRow).terrainOverride, 9);
  EXPECT_EQ(cell(kCol, kRow).objectFlags & 1, 0);  // no "Normal offen": the lock stays

  // Phase 3 would need bit 2, and mask 0x2 has only bit 1.
  apply_object_properties(kCol, kRow, 0, "10", 3, false);  // not offered: the phase stays
  EXPECT_EQ(cell(kCol, kRow).objectPhase, 2);
  EXPECT_EQ(cell(kCol - 1, kRow).terrainOverride, 9);
}

TEST_F(ObjectPropertiesTest, TheLockOfAGateIsStoredAndNoFootprintIsWrittenForOtherKinds) {
  type(kLib).placementKind = 1;
  type(kLib).phaseMask = 1;
  type(kLib).isGate = 1;
  // This entry would change the cell to the right if the footprint were applied for kind 1.
  type(kLib).footprint[1][6][7] = 5;
  // The last argument becomes bit 0 of objectFlags; the second call shows that it can be cleared
  // again.
  apply_object_properties(kCol, kRow, 0, "1", 1, true);
  EXPECT_EQ(cell(kCol, kRow).objectPhase, 1);
  EXPECT_EQ(cell(kCol, kRow).objectFlags & 1, 1);
  EXPECT_EQ(cell(kCol + 1, kRow).terrainOverride, kNoTerrainOverride);
  apply_object_properties(kCol, kRow, 0, "1", 0, false);
  EXPECT_EQ(cell(kCol, kRow).objectPhase, 0);
  EXPECT_EQ(cell(kCol, kRow).objectFlags & 1, 0);
}

}  // namespace
