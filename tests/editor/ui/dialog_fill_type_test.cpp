// "Fülltyp auswählen" over the generated data set, whose "FuellTyp.txt" holds "Wiese" (tiles 11 and
// 10, objects 501 and 500) and "Wald" (tile 16, object 503).
#include "editor/ui/dialog_fill_type.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <filesystem>
#include <string>

#include "editor/cell_marks.h"
#include "editor/dialog_fill_type.h"
#include "editor/dialog_preview.h"
#include "editor/editor_data.h"
#include "editor/editor_document.h"
#include "editor/fill_types.h"
#include "editor/library_numbers.h"
#include "editor/ui/qt_text.h"
#include "editor/ui/reset.h"
#include "editor_data_fixture.h"
#include "testdata/editor_dataset.h"
#include "ui_test_support.h"

namespace {

namespace ids = testdata::ids;

// Runs the fill dialog on a freshly written data set, from listing the types in the file to
// painting the marked cells. The fixture loads the editor data first, because the tests translate
// library numbers to tiles with it. Opening the dialog reads the fill type file, so tests that
// change or remove the file do so before constructing it. The chosen type, the density and the
// cell marks are globals shared with the fill itself.
class FillTypeDialogTest : public EditorDataTest {
  gh2test::ResetState uiState_{reset_editor_ui_state};

 protected:
  FillTypeDialogTest() {
    write_dataset();
    EXPECT_EQ(load_editor_data([](const std::string&) {}), 1);
    uitest::record_ui_hooks();
    // Drops any preview still held from before, so a test can tell whether its own dialog made
    // one.
    free_dialog_preview();
  }

  static QComboBox* types(FillTypeDialog& d) { return d.findChild<QComboBox*>("ctl_1039"); }
  static QSlider* density(FillTypeDialog& d) { return d.findChild<QSlider*>("ctl_1075"); }
  static void choose(FillTypeDialog& d, int index) {
    types(d)->setCurrentIndex(index);
    emit types(d)->activated(index);
  }
  static void fill(FillTypeDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("ctl_1"), Qt::LeftButton); }
  // cellMarks is indexed row first, while editorDoc.cell takes the column first. The |= keeps
  // other marks on the cell.
  static void mark(int32_t col, int32_t row) { cellMarks[row][col] |= kMarkTile; }
  static int32_t tile(int lib) { return tile_of_lib_number(lib); }
};

TEST_F(FillTypeDialogTest, OpeningListsTheFillTypesWithTheTrackbarInTheMiddleAndAPreview) {
  // Both values differ from what the dialog shows at first: opening resets the type to 0 but
  // leaves the density at 64.
  currentFillType = 1;
  fillDensity = 64;
  FillTypeDialog d;
  EXPECT_EQ(d.windowTitle(), qt_text("F\374lltyp ausw\344hlen"));
  ASSERT_EQ(types(d)->count(), 2);
  EXPECT_EQ(types(d)->itemText(0), "Wiese");
  EXPECT_EQ(types(d)->itemText(1), "Wald");
  EXPECT_EQ(types(d)->currentIndex(), 0);
  EXPECT_EQ(currentFillType, 0);
  EXPECT_EQ(density(d)->minimum(), 0);
  EXPECT_EQ(density(d)->maximum(), 100);
  EXPECT_EQ(density(d)->value(), 50);
  EXPECT_EQ(fillDensity, 64);  // until the trackbar is let go
  EXPECT_EQ(dialogPreviewWidth, kFillPreviewSize);

  choose(d, 1);
  EXPECT_EQ(currentFillType, 1);
}

TEST_F(FillTypeDialogTest, TheTrackbarSetsTheSquaredDensity) {
  FillTypeDialog d;
  // The density is the position squared over 100, rounded down: 50 gives 25, and 99 gives 9801 /
  // 100 = 98.
  const std::pair<int, int32_t> cases[] = {{0, 0}, {50, 25}, {99, 98}, {100, 100}};
  for (const auto& [position, expected] : cases) {
    // A QSlider reports a value only when it changes, and it opens at 50. Moving to another
    // position first makes sure the tested one is reported.
    density(d)->setValue(position == 50 ? 49 : 50);
    density(d)->setValue(position);
    EXPECT_EQ(fillDensity, expected) << position;
  }
}

// "Füllen" paints the chosen type's tile and keeps each marked cell's troop and events.
TEST_F(FillTypeDialogTest, FillingPaintsTheChosenTypeAndKeepsTroopsAndEvents) {
  editorDoc.editorTroopCount = 1;
  editorDoc.cell(10, 10).troopRef = 0;
  editorDoc.eventCount = 1;
  editorDoc.events[0] = {0};
  editorDoc.cell(11, 10).tileEvent = 0;
  // Marks columns 10 to 12; column 13 stays unmarked and must keep its blank tile.
  for (int c = 10; c <= 12; ++c) mark(c, 10);
  FillTypeDialog d;
  choose(d, 1);
  // Position 0 makes the density 0, so no objects are scattered and objectCount can be checked
  // exactly.
  density(d)->setValue(0);
  fill(d);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  for (int c = 10; c <= 12; ++c) {
    // "Wald" paints library tile 16, which is the first terrain tile, 10, plus 6.
    EXPECT_EQ(editorDoc.cell(c, 10).tile, tile(ids::kFirstTerrainTile + 6)) << c;
    EXPECT_EQ(editorDoc.cell(c, 10).objectCount, 0) << c;
  }
  EXPECT_EQ(editorDoc.cell(10, 10).troopRef, 0);
  EXPECT_EQ(editorDoc.cell(11, 10).tileEvent, 0);
  EXPECT_EQ(editorDoc.cell(13, 10).tile, emptyCell.tile);
}

// Lines before the first fill type have none to go to and are ignored.
TEST_F(FillTypeDialogTest, AnEarlyTileLineIsIgnored) {
  // Replaces the generated file before the dialog opens. Only tile 13 belongs to "Fels", so the
  // fill has a single tile to pick.
  write("FuellTyp.txt", "k 12 1\r\nt Fels\r\nk 13 1\r\n");
  mark(5, 5);
  FillTypeDialog d;
  ASSERT_EQ(types(d)->count(), 1);
  EXPECT_EQ(fillTypes[0].tileCount, 1);
  fill(d);
  EXPECT_EQ(editorDoc.cell(5, 5).tile, tile(ids::kFirstTerrainTile + 3));
}

// Without the file the fill types read before stay, and so does the chosen one.
TEST_F(FillTypeDialogTest, WithoutTheFileTheEarlierFillTypesStay) {
  // Fills the global list directly, as an earlier reading would have. Type 1, "Neu", has just tile
  // 15, which is 10 + 5.
  parse_fill_types({"t Alt", "k 14 1", "t Neu", "k 15 1"});
  currentFillType = 1;
  std::filesystem::remove(start() / "FuellTyp.txt");
  mark(6, 6);
  FillTypeDialog d;
  // The box is empty although fillTypes still holds two entries, and the fill below works from
  // those and currentFillType.
  EXPECT_EQ(types(d)->count(), 0);
  EXPECT_EQ(dialogPreview, nullptr);
  fill(d);
  EXPECT_EQ(currentFillType, 1);
  EXPECT_EQ(editorDoc.cell(6, 6).tile, tile(ids::kFirstTerrainTile + 5));
}

}  // namespace
