// The cell dialogs: objects moved with their hit points, tile properties, the effect of a cell.
#include "editor/dialog_cell_properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_document.h"
#include "editor/game_tables.h"
#include "event_code_support.h"

namespace {

// Tests the functions behind the cell dialogs directly on editorDoc, without opening a dialog.
// Most tests work on cell (12, 7): give_objects() fills its parallel object arrays with values
// derived from one tag per object, and tags() reads them back and fails when the arrays have come
// apart. The calls change the cell in place, so the tests with a case table set its values again
// before each case.
class CellDialogTest : public gh2test::EventCodeTest {
 protected:
  EditorCell& cell = editorDoc.cell(12, 7);

  // Objects with graphic 10 + i, position (i, 20 + i) and hit points 100 + i.
  void give_objects(int n) {
    cell.objectCount = static_cast<uint8_t>(n);
    for (int i = 0; i < n; ++i) {
      cell.objects[i] = static_cast<int16_t>(10 + i);
      cell.objectX[i] = static_cast<int16_t>(i);
      cell.objectY[i] = static_cast<int16_t>(20 + i);
      cell.objectHitPoints[i] = static_cast<int16_t>(100 + i);
    }
  }
  // Each object as its tag i (graphic, position and hit points must agree).
  std::vector<int> tags() const {
    std::vector<int> t;
    for (int i = 0; i < cell.objectCount; ++i) {
      // Graphic 12, for example, gives tag 2 and must come with position (2, 22) and hit points
      // 102.
      const int tag = cell.objects[i] - 10;
      EXPECT_EQ(cell.objectX[i], tag);
      EXPECT_EQ(cell.objectY[i], 20 + tag);
      EXPECT_EQ(cell.objectHitPoints[i], 100 + tag);
      t.push_back(tag);
    }
    return t;
  }
};

TEST_F(CellDialogTest, ObjectsMoveWithTheirPositionAndHitPoints) {
  struct Case {
    int index, direction;
    bool moved;
    std::vector<int> after;
  };
  // A move swaps two neighbours: index 1 with direction -1 turns 0, 1, 2 into 1, 0, 2. Moves past
  // either end, or from an index that holds no object, are refused and change nothing.
  const Case cases[] = {
      {1, -1, true, {1, 0, 2}},  {1, +1, true, {0, 2, 1}},  {0, -1, false, {0, 1, 2}},
      {2, +1, false, {0, 1, 2}}, {5, -1, false, {0, 1, 2}},
  };
  for (const Case& k : cases) {
    give_objects(3);
    EXPECT_EQ(move_cell_object(12, 7, k.index, k.direction), k.moved) << k.index << " " << k.direction;
    EXPECT_EQ(tags(), k.after) << k.index << " " << k.direction;
  }
}

TEST_F(CellDialogTest, DeletingAnObjectKeepsTheSelectionAtItsIndexOrTheNewLast) {
  struct Case {
    int count, index, selection;
    std::vector<int> after;
  };
  // Deleting index 2 of three selects 1, the new last. The result is -1 both when the cell becomes
  // empty and when the index, such as 3 of three, holds no object.
  const Case cases[] = {
      {3, 0, 0, {1, 2}},
      {3, 2, 1, {0, 1}},
      {1, 0, -1, {}},
      {3, 3, -1, {0, 1, 2}},
  };
  for (const Case& k : cases) {
    give_objects(k.count);
    EXPECT_EQ(delete_cell_object(12, 7, k.index), k.selection) << k.index;
    EXPECT_EQ(tags(), k.after) << k.index;
  }
}

TEST_F(CellDialogTest, TilePropertiesLeaveAFieldWhoseListHasNoChoice) {
  cell.height = 5;
  cell.terrainType = 3;
  cell.terrainOverride = kNoTerrainOverride;
  cell.flammability = 5;  // not listed
  TilePropertyChoice choice = tile_property_choice(12, 7);
  EXPECT_EQ(choice.flammability, -1);
  EXPECT_EQ(choice.terrainType, 3);
  choice.height = 9;
  // The flammability choice is still -1 here, which leaves the stored 5 alone.
  apply_tile_property_choice(12, 7, choice);
  EXPECT_EQ(cell.flammability, 5);
  EXPECT_EQ(cell.height, 9);

  cell.terrainOverride = 7;
  choice = tile_property_choice(12, 7);
  EXPECT_EQ(choice.terrainType, 7);  // the override is the effective type
  choice.terrainType = 8;
  choice.flammability = 2;
  // While an override is set, the chosen type goes into the override and the tile's own type 3
  // stays.
  apply_tile_property_choice(12, 7, choice);
  EXPECT_EQ(cell.terrainOverride, 8);
  EXPECT_EQ(cell.terrainType, 3);
  EXPECT_EQ(cell.flammability, 2);
}

TEST_F(CellDialogTest, TheRadiusOfARadiusEffectIsStoredOnlyBelow250) {
  // Effect numbers start at 1, so effect n is described by sfxInfos[n - 1].
  sfxInfos[0].kind = kRadiusEffectKind;  // effect 1
  sfxInfos[1].kind = 5;                  // effect 2
  struct Case {
    int effect;
    std::string radius;
    int direction;
    int high, low;  // from 40 and 6
  };
  // A refused radius, such as "250", keeps the old 40 while direction 3 is still stored; direction
  // -1 keeps the old 6. Effect 2 is of another kind and clears both values, while effect 0 leaves
  // both.
  const Case cases[] = {
      {1, "249", 3, 249, 3}, {1, "250", 3, 40, 3}, {1, "abc", -1, 40, 6}, {1, "0", 0, 0, 0},
      {1, "-4", 12, 40, 12}, {2, "100", 3, 0, 0},  {0, "100", 3, 40, 6},
  };
  for (const Case& k : cases) {
    cell.effectParamHigh = 40;
    cell.effectParamLow = 6;
    apply_effect_choice(12, 7, k.effect, k.radius, k.direction);
    EXPECT_EQ(cell.effect, k.effect);
    EXPECT_EQ(lastEffect, k.effect);
    EXPECT_EQ(cell.effectParamHigh, k.high) << k.effect << " " << k.radius;
    EXPECT_EQ(cell.effectParamLow, k.low) << k.effect << " " << k.radius;
  }
}

TEST_F(CellDialogTest, ACellWithoutAnEffectPreselectsTheLastOne) {
  // Applied to another cell, this only serves to make 4 the last effect.
  apply_effect_choice(3, 3, 4, "", -1);
  EXPECT_EQ(effect_choice_at_opening(12, 7), 4);
  cell.effect = 2;
  EXPECT_EQ(effect_choice_at_opening(12, 7), 2);
}

}  // namespace
