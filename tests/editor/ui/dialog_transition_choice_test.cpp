// "Übergang wählen" over the generated data set's sets "Fluss schmal" (3000), "Fluss breit" (3100)
// and "Straße" (3200).
#include "editor/ui/dialog_transition_choice.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <string>

#include "editor/editor_data.h"
#include "editor/editor_frame_state.h"
#include "editor/four_tile_info.h"
#include "editor/library_numbers.h"
#include "editor/palette_state.h"
#include "editor/ui/frame_state.h"
#include "editor/ui/qt_text.h"
#include "editor/ui/reset.h"
#include "editor_data_fixture.h"
#include "testdata/editor_dataset.h"
#include "ui_test_support.h"

namespace {

namespace ids = testdata::ids;

// Each test starts in object mode with a freshly loaded data set, so both a switch to the
// transition mode and a return to the object mode can be seen.
class TransitionChoiceDialogTest : public EditorDataTest {
  gh2test::ResetState uiState_{reset_editor_ui_state};

 protected:
  TransitionChoiceDialogTest() {
    write_dataset();
    EXPECT_EQ(load_editor_data([](const std::string&) {}), 1);
    uitest::record_ui_hooks();
    select_tool_mode(kEditObjects);
  }
  // Controls are found by object name, "ctl_" plus the control id: 1 is OK, 2 is Abbrechen.
  static void click(TransitionChoiceDialog& d, int id) {
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ctl_%1").arg(id)), Qt::LeftButton);
  }
  static QListWidget* sets(TransitionChoiceDialog& d) { return d.findChild<QListWidget*>("ctl_1078"); }
};

TEST_F(TransitionChoiceDialogTest, OkTakesTheChosenSetsFirstPieceIntoTheTileToolOfTheSets) {
  TransitionChoiceDialog d;
  // Octal escapes end after three digits, so the "b" after \334 stays a letter; a hex escape would
  // swallow it.
  EXPECT_EQ(d.windowTitle(), qt_text("\334bergang w\344hlen"));
  ASSERT_EQ(sets(d)->count(), 3);
  EXPECT_EQ(sets(d)->item(2)->text(), qt_text("Stra\337e"));
  EXPECT_EQ(sets(d)->currentRow(), 0);
  sets(d)->setCurrentRow(2);
  click(d, 1);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // Row 2 is the third set, "Straße". The palette holds a tile index, so the library number of the
  // set's first piece is converted before the comparison.
  EXPECT_EQ(palette_item(PaletteKind::tiles), tile_of_lib_number(ids::kFourTileFirst[2]));
  EXPECT_EQ(editorFrame.editMode, kEditTransitions);
  EXPECT_TRUE(tool_button(kCmdTransitionPieces).pressed);
  EXPECT_FALSE(tool_button(kCmdObjects).pressed);
}

// The toolbar button was pressed on the way in; Abbrechen shows the mode in use again, and so does
// OK when there is no set to choose.
TEST_F(TransitionChoiceDialogTest, CancelShowsTheCurrentModeAgain) {
  const int32_t tileBefore = palette_item(PaletteKind::tiles);
  // The order matters: the second pass empties fourTileSets for good, so the pass that needs the
  // sets runs first.
  for (bool withSets : {true, false}) {
    if (!withSets) fourTileSets.clear();
    // Pressed by hand, because no toolbar click happens here; the dialog of the previous pass has
    // released the button again.
    tool_button(kCmdTransitionPieces).pressed = true;
    TransitionChoiceDialog d;
    click(d, withSets ? 2 : 1);
    EXPECT_EQ(d.result(), QDialog::Rejected) << withSets;
    EXPECT_EQ(editorFrame.editMode, kEditObjects) << withSets;
    EXPECT_FALSE(tool_button(kCmdTransitionPieces).pressed) << withSets;
    EXPECT_TRUE(tool_button(kCmdObjects).pressed) << withSets;
    EXPECT_EQ(palette_item(PaletteKind::tiles), tileBefore) << withSets;
  }
}

}  // namespace
