// "Kacheleigenschaften" through its dialog: height, effective terrain type and flammability of the
// cell, and the fields a list without a chosen entry leaves.
#include "editor/ui/dialog_tile_properties.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

#include "editor/editor_document.h"
#include "editor/tile_types.h"
#include "map_view_window_fixture.h"

namespace dialog_tile_properties_test {

namespace {

// Sets the fields of one cell, opens the dialog on it and compares the controls and then the cell
// after button 1 or 2. The terrain list shows the override where there is one and the cell's own
// type otherwise, and storing writes back to the same place. A list without a choice leaves its
// field alone, while the height is stored whatever its text.
constexpr int32_t kCol = 4, kRow = 9;

class TilePropertiesDialogTest : public MapViewWindowTest {
 protected:
  TilePropertiesDialogTest() {
    // Six types give the terrain list the indices 0 to 5, enough for the 1, 2 and 4 used below.
    terrainTypeCount = 6;
    for (int i = 0; i < terrainTypeCount; ++i) std::snprintf(terrainTypeNames[i], 50, "Boden%d", i);
  }
};

TEST_F(TilePropertiesDialogTest, ButtonOneStoresTheControlsIntoTheOverrideOrTheOwnType) {
  struct Case {
    uint8_t override;
    uint8_t terrainAfter, overrideAfter;
  };
  // Choosing type 4 without an override replaces the own type 1. With the override 2 the own type
  // stays 1 and the override becomes 4.
  const Case cases[] = {{kNoTerrainOverride, 4, kNoTerrainOverride}, {2, 1, 4}};
  for (const Case& c : cases) {
    // A reference into the document, so the checks after the click read what the dialog stored.
    EditorCell& cell = editorDoc.cell(kCol, kRow);
    cell.terrainType = 1;
    cell.terrainOverride = c.override;
    cell.height = 12;
    cell.flammability = 1;
    TilePropertiesDialog dialog(kCol, kRow, nullptr);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("ctl_1006")->text(), "12");
    EXPECT_EQ(dialog.findChild<QComboBox*>("ctl_1007")->currentIndex(), c.override == 2 ? 2 : 1);
    EXPECT_EQ(dialog.findChild<QComboBox*>("ctl_1008")->currentIndex(), 1);
    dialog.findChild<QLineEdit*>("ctl_1006")->setText("-7");
    dialog.findChild<QComboBox*>("ctl_1007")->setCurrentIndex(4);
    dialog.findChild<QComboBox*>("ctl_1008")->setCurrentIndex(3);
    dialog.findChild<QPushButton*>("ctl_1")->click();
    EXPECT_EQ(cell.height, -7);
    EXPECT_EQ(cell.terrainType, c.terrainAfter);
    EXPECT_EQ(cell.terrainOverride, c.overrideAfter);
    EXPECT_EQ(cell.flammability, 3);
  }
  // Counted over both cases: each store must repaint the minimap at least once.
  EXPECT_GE(frame.minimapRepaints, 2);
}

TEST_F(TilePropertiesDialogTest, AFlammabilityOfFiveSurvivesAndATextThatIsNoNumberGivesHeightZero) {
  EditorCell& cell = editorDoc.cell(kCol, kRow);
  cell.flammability = 5;
  cell.height = 30;
  TilePropertiesDialog dialog(kCol, kRow, nullptr);
  // The list has no entry for 5, so nothing is selected, and storing must not write the -1 into
  // the cell.
  EXPECT_EQ(dialog.findChild<QComboBox*>("ctl_1008")->currentIndex(), -1);
  dialog.findChild<QLineEdit*>("ctl_1006")->setText("hoch");
  dialog.findChild<QPushButton*>("ctl_1")->click();
  EXPECT_EQ(cell.flammability, 5);
  // The old 30 is not kept: text without a number counts as 0.
  EXPECT_EQ(cell.height, 0);
}

TEST_F(TilePropertiesDialogTest, CancelChangesNothing) {
  EditorCell& cell = editorDoc.cell(kCol, kRow);
  cell.height = 30;
  TilePropertiesDialog dialog(kCol, kRow, nullptr);
  dialog.findChild<QLineEdit*>("ctl_1006")->setText("1");
  dialog.findChild<QPushButton*>("ctl_2")->click();
  // The typed 1 must not reach the cell.
  EXPECT_EQ(cell.height, 30);
}

}  // namespace
}  // namespace dialog_tile_properties_test
