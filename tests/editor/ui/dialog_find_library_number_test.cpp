// The search dialogs "Kachellibnummer suchen" and "Objektlibnummer suchen" over the generated editor
// data set, on Qt's offscreen platform.
#include "editor/ui/dialog_find_library_number.h"

#include <QLineEdit>
#include <QPushButton>

#include "editor/editor_data.h"
#include "editor/object_graphics.h"
#include "editor/palette_state.h"
#include "editor/tile_elements.h"
#include "editor/ui/reset.h"
#include "editor_data_fixture.h"
#include "platform/testing/dialog_recorder.h"
#include "testdata/editor_dataset.h"

namespace {

namespace ids = testdata::ids;

// Types library numbers into the search dialog and checks whether the palette's current item
// follows. The fixture loads the generated data set, which fills the tables from library number to
// item, and search() enters a text, presses OK and reports whether the dialog was accepted. Both
// palettes use the same dialog class, with the kind given to the constructor selecting title, edit
// name and table. Failures are read from the recorded message boxes.
class FindLibraryNumberTest : public EditorDataTest {
 protected:
  FindLibraryNumberTest() {
    write_dataset();
    EXPECT_EQ(load_editor_data([](const std::string&) {}), 1);
  }
  // Types the text into the dialog's edit and presses OK; true when the dialog ended.
  static bool search(FindLibraryNumberDialog& dialog, const QString& text) {
    dialog.number_edit()->setText(text);
    dialog.findChild<QPushButton*>("ctl_1")->click();
    // A new QDialog's result is Rejected, so a dialog that stays open after OK gives false here.
    return dialog.result() == QDialog::Accepted;
  }
  gh2test::ResetState uiState{reset_editor_ui_state};
};

TEST_F(FindLibraryNumberTest, AFoundNumberBecomesThePalettesCurrentItem) {
  FindLibraryNumberDialog tiles(PaletteKind::tiles, nullptr);
  EXPECT_EQ(tiles.windowTitle(), "Kachellibnummer suchen");
  EXPECT_EQ(tiles.number_edit()->objectName(), "ctl_1000");
  EXPECT_TRUE(search(tiles, QString::number(ids::kThreePieceTile)));
  // The palette stores the item's index, not the library number typed, so the expected value goes
  // through the lookup table.
  EXPECT_EQ(palette_item(PaletteKind::tiles), tileByLibNumber[ids::kThreePieceTile]);

  FindLibraryNumberDialog objects(PaletteKind::objects, nullptr);
  EXPECT_EQ(objects.windowTitle(), "Objektlibnummer suchen");
  EXPECT_EQ(objects.number_edit()->objectName(), "ctl_1086");
  EXPECT_TRUE(search(objects, QString::number(ids::kGateObject)));
  EXPECT_EQ(palette_item(PaletteKind::objects), objectByLibNumber[ids::kGateObject]);
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
}

TEST_F(FindLibraryNumberTest, ANumberWithoutItemIsNotFoundAndTheDialogStays) {
  struct Case {
    PaletteKind kind;
    const char* text;
  };
  // Neighbouring high numbers, 24999 and 25000 for tiles and 6999 and 7000 for objects, must all
  // fail, as must -1. "5x" begins with a digit but still finds nothing.
  const Case cases[] = {{PaletteKind::tiles, "25000"}, {PaletteKind::tiles, "-1"},     {PaletteKind::tiles, "24999"},
                        {PaletteKind::tiles, "abc"},   {PaletteKind::tiles, ""},       {PaletteKind::objects, "7000"},
                        {PaletteKind::objects, "-1"},  {PaletteKind::objects, "6999"}, {PaletteKind::objects, "5x"}};
  for (const Case& c : cases) {
    // Read anew for each case, since tiles and objects have separate current items.
    const int32_t before = palette_item(c.kind);
    FindLibraryNumberDialog dialog(c.kind, nullptr);
    EXPECT_FALSE(search(dialog, c.text)) << c.text;
    EXPECT_EQ(palette_item(c.kind), before) << c.text;
    const auto boxes = plat::dialog_message_boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "Nicht gefunden!");
    EXPECT_EQ(boxes.back().caption, "GrimEd");
  }
  // The recorder collects the boxes over the whole loop, so nine cases must leave exactly nine
  // messages, one per failed search.
  EXPECT_EQ(plat::dialog_message_boxes().size(), std::size(cases));
}

}  // namespace
