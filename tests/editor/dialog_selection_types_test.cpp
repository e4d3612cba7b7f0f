// The selection-type dialogs' edits of a palette's named views.
#include "editor/dialog_selection_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Members = std::vector<std::vector<int32_t>>;

// View 0 with everything, named views "A" {1, 2} and "B" {3}, and the trailing unnamed view {9}.
PaletteViews sample() {
  PaletteViews v;
  v.names = {"", "A", "B", ""};
  v.members = {{1, 2, 3, 9}, {1, 2}, {3}, {9}};
  v.count = 2;
  return v;
}

TEST(SelectionTypes, ATypedNameIsCutTo99Characters) {
  for (size_t length : {0u, 1u, 98u, 99u, 100u, 300u})
    EXPECT_EQ(selection_type_name(std::string(length, 'x')).size(), std::min<size_t>(length, 99)) << length;
  PaletteViews v = sample();
  const int32_t n = insert_selection_type(v, std::string(150, 'y'));
  ASSERT_EQ(n, 3);
  EXPECT_EQ(v.names[3], std::string(99, 'y'));
}

TEST(SelectionTypes, InsertingAddsAnEmptyNamedViewBeforeTheUnnamedOne) {
  PaletteViews v = sample();
  EXPECT_EQ(insert_selection_type(v, "Neu"), 3);
  EXPECT_EQ(v.count, 3);
  EXPECT_EQ(v.names, (std::vector<std::string>{"", "A", "B", "Neu", ""}));
  EXPECT_EQ(v.members, (Members{{1, 2, 3, 9}, {1, 2}, {3}, {}, {9}}));
}

TEST(SelectionTypes, No199thNamedView) {
  PaletteViews v = sample();
  while (v.count < kMaxNewSelectionTypes) ASSERT_GE(insert_selection_type(v, "x"), 0);
  EXPECT_EQ(insert_selection_type(v, "zu viel"), -1);
  EXPECT_EQ(v.count, kMaxNewSelectionTypes);
}

TEST(SelectionTypes, AViewWithoutANameIsNotInserted) {
  PaletteViews v = sample();
  EXPECT_EQ(insert_selection_type(v, ""), -1);
  EXPECT_EQ(v.count, 2);
  EXPECT_EQ(v.members.size(), 4u);
}

TEST(SelectionTypes, AssigningCopiesFromViewZeroAndMovesFromANamedView) {
  struct Case {
    int32_t shown, entry, target;
    AssignResult result;
    Members members;
  };
  const Case cases[] = {
      {0, 1, 2, AssignResult::Assigned, {{1, 2, 3, 9}, {1, 2}, {3, 1}, {9}}},
      {1, 1, 2, AssignResult::Assigned, {{1, 2, 3, 9}, {2}, {3, 1}, {9}}},
      {1, 3, 2, AssignResult::AlreadyPresent, {{1, 2, 3, 9}, {1, 2}, {3}, {9}}},
      {2, 3, 2, AssignResult::SameView, {{1, 2, 3, 9}, {1, 2}, {3}, {9}}},
      {1, 1, 3, AssignResult::SameView, {{1, 2, 3, 9}, {1, 2}, {3}, {9}}},  // the unnamed view
  };
  for (const Case& k : cases) {
    PaletteViews v = sample();
    EXPECT_EQ(assign_to_selection_type(v, k.shown, k.entry, k.target), k.result) << k.shown << " " << k.target;
    EXPECT_EQ(v.members, k.members) << k.shown << " " << k.target;
  }
}

TEST(SelectionTypes, RemovingAViewMovesTheLaterOnesDown) {
  PaletteViews v = sample();
  EXPECT_FALSE(remove_selection_type(v, 0));
  EXPECT_FALSE(remove_selection_type(v, 3));
  EXPECT_TRUE(remove_selection_type(v, 1));
  EXPECT_EQ(v.count, 1);
  EXPECT_EQ(v.names, (std::vector<std::string>{"", "B", ""}));
  EXPECT_EQ(v.members, (Members{{1, 2, 3, 9}, {3}, {9}}));
}

TEST(SelectionTypes, RemovingAnEntryFromTheShownView) {
  PaletteViews v = sample();
  EXPECT_TRUE(remove_from_selection_type(v, 1, 2));
  EXPECT_FALSE(remove_from_selection_type(v, 1, 2));
  EXPECT_FALSE(remove_from_selection_type(v, 0, 1));
  EXPECT_EQ(v.members, (Members{{1, 2, 3, 9}, {1}, {3}, {9}}));
}

// Each view keeps its own position through the edits: the target of an assignment shows its new
// member, a view that lost its last member moves back, and removed or inserted views carry the
// positions of the views after them.
TEST(SelectionTypes, ThePalettePositionsFollowTheEdits) {
  PaletteViews v = sample();
  PaletteState state;
  state.currentView = 1;
  state.viewPos[1] = 1;  // entry 2, the last of "A"
  state.viewPos[2] = 0;
  state.viewPos[3] = 0;
  EXPECT_EQ(assign_palette_item(v, state, 2, 2), AssignResult::Assigned);
  EXPECT_EQ(state.viewPos[2], 1);  // "B" {3, 2}: on 2
  EXPECT_EQ(state.viewPos[1], 0);  // "A" {1}: moved back onto its last member
  EXPECT_EQ(assign_palette_item(v, state, -1, 2), AssignResult::SameView);

  EXPECT_TRUE(remove_palette_item(v, state, 1));
  EXPECT_EQ(state.viewPos[1], 0);

  state.viewPos[3] = 7;  // the unnamed view
  EXPECT_EQ(insert_palette_type(v, state, "Neu"), 3);
  EXPECT_EQ(state.viewPos[3], 0);
  EXPECT_EQ(state.viewPos[4], 7);

  state.currentView = 1;
  EXPECT_TRUE(remove_palette_type(v, state));
  EXPECT_EQ(v.names, (std::vector<std::string>{"", "B", "Neu", ""}));
  EXPECT_EQ(state.viewPos[1], 1);  // "B" moved down with its position
  EXPECT_EQ(state.viewPos[3], 7);
  state.currentView = 0;
  EXPECT_FALSE(remove_palette_type(v, state));
}

}  // namespace
