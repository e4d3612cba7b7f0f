// The unit types of the "new_unit" archive and of the extra unit files, with the figures' views.
#include "editor/unit_library.h"
#include "editor/editor_options.h"
#include "editor/formation_layout.h"
#include "editor/game_archives.h"
#include "editor/unit_views.h"
#include "editor_data_fixture.h"

namespace {

namespace ids = testdata::ids;

// Loading is a separate step instead of part of the set-up, so that a test can set options such as
// libraryFormation first. load() uses ASSERT, which only leaves load() itself: the calling test
// runs on after a failure there.
class UnitLibrary : public EditorDataTest {
 protected:
  void load() {
    write_dataset();
    ASSERT_EQ(map_game_archives(), 1);
    ASSERT_EQ(load_unit_library([this](const std::string& text) { progress.push_back(text); }), 1);
  }
  // Follows the chain from type to figure to view: figureList[member] gives the figure number,
  // which indexes figureViews, and slot picks one of that figure's views. Null means that the slot
  // holds no view. None of the three indexes is checked, so they must be in range.
  static const UnitView* view(int type, int member = 0, int slot = 0) {
    return figureViews[unitTypes[static_cast<size_t>(type)].figureList[member]][static_cast<size_t>(slot)];
  }
  std::vector<std::string> progress;
};

TEST(UnitViewKind, FollowsDirectionsAndFrames) {
  struct Case {
    int directions, frames, kind;
  };
  // With 6 directions the frame count chooses among kinds 2, 3, 4, 5 and 11, and zero or negative
  // counts fall in with 2 frames. With 12 directions the change from kind 13 to 14 comes between 6
  // and 7 frames. A count of 13 gives 0, as does a direction count other than 6, 8 or 12.
  for (Case c : {Case{6, 1, 2}, {6, 2, 3},   {6, 0, 3},   {6, -1, 3},  {6, 3, 4},   {6, 4, 5},   {6, 6, 5},
                 {6, 7, 11},    {6, 12, 11}, {6, 13, 0},  {12, 1, 13}, {12, 6, 13}, {12, 7, 14}, {12, 12, 14},
                 {12, 13, 0},   {8, 3, 10},  {8, 12, 10}, {8, 13, 0},  {0, 1, 0},   {4, 1, 0},   {7, 1, 0}})
    EXPECT_EQ(unit_view_kind(c.directions, c.frames), c.kind) << c.directions << " " << c.frames;
}

TEST_F(UnitLibrary, ArchiveAndExtraTypesLoadInOrder) {
  load();
  EXPECT_EQ(unitTypeCount, ids::kArchiveUnitTypes + 1);
  EXPECT_EQ(unitViewAll.size(), static_cast<size_t>(unitTypeCount));
  ASSERT_EQ(progress.size(), static_cast<size_t>(unitTypeCount));
  EXPECT_EQ(progress.front(), std::string("Einheiten laden: ") + unitTypes[0].name);
  EXPECT_EQ(progress.back(), "Extraeinheiten laden: S\366ldner");
  EXPECT_EQ(unitTypes[0].figureList[0], 1);  // figure 0 stays unused
  ASSERT_EQ(unitExtraInfo.size(), 1u);
  EXPECT_EQ(unitExtraInfo[0].unitId, ids::kExtraUnitId);
  // The extra unit comes after the archive's types, so its type number equals their count.
  EXPECT_EQ(unitExtraInfo[0].unitType, ids::kArchiveUnitTypes);
  const UnitView* extra = view(ids::kArchiveUnitTypes);
  ASSERT_NE(extra, nullptr);
  for (int d = 0; d < 6; ++d) EXPECT_NE(extra->sprites[d], nullptr) << d;
}

TEST_F(UnitLibrary, TypesAreLaidOutInTheLibraryFormation) {
  libraryFormation = kReihe1;
  load();
  const Troop& type = unitTypes[0];
  ASSERT_GE(type.figureCount, 2);
  EXPECT_EQ(type.formation, kReihe1);
  for (int i = 0; i < type.figureCount; ++i) {
    const Figure& f = unitTypeFigures[type.figureList[i]];
    EXPECT_EQ(f.col, i) << i;
    EXPECT_EQ(f.row, 0) << i;
  }
}

TEST_F(UnitLibrary, ViewsTakeTheirKindAndSprites) {
  load();
  const UnitView* eight = view(ids::kEightDirectionUnit);
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(eight->kind, 10);
  // The index is direction * 12 + frame. Direction 7 holds frames 0 to 2, so entry 86 is filled
  // and entry 87 is null.
  EXPECT_NE(eight->sprites[7 * 12 + 2], nullptr);
  EXPECT_EQ(eight->sprites[7 * 12 + 3], nullptr);
  const UnitView* twelve = view(ids::kTwelveDirectionUnit);
  ASSERT_NE(twelve, nullptr);
  EXPECT_EQ(twelve->kind, 13);
  EXPECT_NE(twelve->sprites[5], nullptr);
  EXPECT_NE(view(ids::kTwoSlotUnit, 0, 1), nullptr);
  EXPECT_EQ(view(ids::kTwoSlotUnit, 0, 1)->kind, 5);
  EXPECT_EQ(view(ids::kTwoSlotUnit, 0, 2), nullptr);
  // A figure without a view does not make its type fail the check.
  EXPECT_EQ(view(ids::kUnitWithBlankFigure, 1), nullptr);
  EXPECT_EQ(check_unit_type(ids::kUnitWithBlankFigure), 1);
}

TEST_F(UnitLibrary, FiguresWithTheSamePositiveAnimationIdShareOneView) {
  load();
  // The pointers are compared, so this is one shared view and not two equal ones.
  EXPECT_EQ(view(ids::kSharedAnimationUnits[0]), view(ids::kSharedAnimationUnits[1]));
  EXPECT_NE(view(0), view(1));
}

TEST_F(UnitLibrary, WithoutTheGraphicsArchiveNoArchiveTypePasses) {
  write_dataset();
  noGraphicsArchive = 1;
  ASSERT_EQ(map_game_archives(), 1);
  ASSERT_EQ(load_unit_library({}), 1);
  EXPECT_EQ(unitTypeCount, 1);  // the extra unit is not checked
  // The one type left is the extra unit. The check would refuse it, yet it stays loaded.
  EXPECT_EQ(check_unit_type(0), 0);
  EXPECT_EQ(unitExtraInfo.size(), 1u);
}

}  // namespace
