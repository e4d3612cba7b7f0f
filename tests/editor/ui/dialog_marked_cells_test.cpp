// "Einzelne Kacheleigenschaften ändern" through its dialog: each "Setzen" on the marked cells while
// the tools select, each "Selektieren" marking exactly the matching cells.
#include "editor/ui/dialog_marked_cells.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <memory>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/tile_types.h"
#include "map_view_window_fixture.h"

namespace {

// Prepares three cells of row 3 with height 10, two of them marked, and drives the dialog's
// buttons against them. The setting buttons go from the marks to the cell values, the selecting
// ones from the values back to the marks. Cell (4, 3) starts unmarked and serves as the
// counter-example in both directions.
class MarkedCellsDialogTest : public MapViewWindowTest {
 protected:
  MarkedCellsDialogTest() {
    terrainTypeCount = 6;
    for (int i = 0; i < terrainTypeCount; ++i) std::snprintf(terrainTypeNames[i], 50, "Boden%d", i);
    // cellMarks takes the row first, cell() the column first: these are the cells (2, 3) and (3,
    // 3).
    cellMarks[3][2] = kMarkTile;
    cellMarks[3][3] = kMarkTile;
    cell(3, 3).terrainOverride = 4;
    cell(2, 3).terrainType = 2;
    for (int c = 2; c <= 4; ++c) cell(c, 3).height = 10;
    // Created last, when the type names, marks and cell values are in place.
    dialog = std::make_unique<MarkedCellsDialog>(nullptr);
  }
  void press(const char* name) { dialog->findChild<QPushButton*>(name)->click(); }
  std::unique_ptr<MarkedCellsDialog> dialog;
};

TEST_F(MarkedCellsDialogTest, SetzenChangesTheMarkedCellsOnlyWhileTheToolsSelect) {
  editorFrame.drawMode = 0;
  cell(4, 3).flammability = 0;
  dialog->show();
  dialog->findChild<QLineEdit*>("ctl_1000")->setText("20");
  press("ctl_1009");
  dialog->findChild<QLineEdit*>("ctl_1008")->setText("-3");
  press("ctl_3");
  dialog->findChild<QComboBox*>("ctl_1013")->setCurrentIndex(5);
  press("ctl_4");
  dialog->findChild<QComboBox*>("ctl_1089")->setCurrentIndex(2);
  press("ctl_5");
  // ctl_1009 sets the height to 20, then ctl_3 adds -3, which gives 17.
  EXPECT_EQ(cell(2, 3).height, 17);
  EXPECT_EQ(cell(3, 3).height, 17);
  EXPECT_EQ(cell(4, 3).height, 10);
  EXPECT_EQ(cell(2, 3).terrainType, 5);
  // This cell has an override, so the new type goes there; (2, 3) took it as its own type.
  EXPECT_EQ(cell(3, 3).terrainOverride, 5);
  EXPECT_EQ(cell(3, 3).flammability, 2);
  EXPECT_EQ(cell(4, 3).flammability, 0);

  editorFrame.drawMode = 1;
  // The field still holds 20, so a working button would turn the 17 back into 20.
  press("ctl_1009");
  EXPECT_EQ(cell(2, 3).height, 17);
  EXPECT_TRUE(dialog->isVisible());  // the dialog stays open
}

TEST_F(MarkedCellsDialogTest, SelektierenMarksExactlyTheMatchingCells) {
  dialog->findChild<QLineEdit*>("ctl_1000")->setText("10");
  press("ctl_1010");
  EXPECT_EQ(cellMarks[3][2] & kMarkTile, kMarkTile);
  // This cell was not marked before; its height of 10 alone brings it in.
  EXPECT_EQ(cellMarks[3][4] & kMarkTile, kMarkTile);
  EXPECT_EQ(cellMarks[0][0] & kMarkTile, 0);

  dialog->findChild<QComboBox*>("ctl_1013")->setCurrentIndex(4);
  press("ctl_7");  // the effective type: the override of (3, 3)
  EXPECT_EQ(cellMarks[3][3] & kMarkTile, kMarkTile);
  // The height search had marked this cell, so a new search replaces the marks and does not add to
  // them.
  EXPECT_EQ(cellMarks[3][2] & kMarkTile, 0);
}

TEST_F(MarkedCellsDialogTest, AListWithoutAChoiceDoesNothing) {
  editorFrame.drawMode = 0;
  const uint8_t before = cell(2, 3).terrainType;
  auto* type = dialog->findChild<QComboBox*>("ctl_1013");
  // Index -1 takes the choice away from the list. Both the setting and the selecting button must
  // then leave types and marks as they are.
  type->setCurrentIndex(-1);
  press("ctl_4");
  press("ctl_7");
  EXPECT_EQ(cell(2, 3).terrainType, before);
  EXPECT_EQ(cellMarks[3][2] & kMarkTile, kMarkTile);
}

}  // namespace
