// "Levelgröße ändern" through its dialog: the new size from the four borders, a size out of range
// that keeps the dialog open, and the minimap picture that follows the map.
#include "editor/ui/dialog_level_size.h"

#include <QLineEdit>
#include <QPushButton>

#include "editor/editor_document.h"
#include "editor/minimap.h"
#include "map_view_window_fixture.h"

namespace {

// Gives each cell of a 100 by 100 map its own height, types four borders into the dialog and looks
// where known heights land afterwards. The new size is right minus left by bottom minus top, after
// the rows have been adjusted. The tests share the global editorDoc, so a resize in one case has
// to be undone before the next.
class LevelSizeDialogTest : public MapViewWindowTest {
 protected:
  LevelSizeDialogTest() {
    // Row times 100 plus column is unique for each cell and at most 9999, which fits int16_t.
    for (int r = 0; r < 100; ++r)
      for (int c = 0; c < 100; ++c) cell(c, r).height = static_cast<int16_t>(r * 100 + c);
  }
  // Types the borders and presses button 1; whether the dialog closed.
  static bool resize(LevelSizeDialog& dialog, int left, int top, int right, int bottom) {
    dialog.findChild<QLineEdit*>("ctl_1014")->setText(QString::number(left));
    dialog.findChild<QLineEdit*>("ctl_1015")->setText(QString::number(top));
    dialog.findChild<QLineEdit*>("ctl_1016")->setText(QString::number(right));
    dialog.findChild<QLineEdit*>("ctl_1017")->setText(QString::number(bottom));
    dialog.findChild<QPushButton*>("ctl_1")->click();
    // A dialog that was not accepted still has the result Rejected, so false here means that it
    // stayed open.
    return dialog.result() == QDialog::Accepted;
  }
};

TEST_F(LevelSizeDialogTest, TheBordersStartAsTheMapAndGiveTheNewSize) {
  struct Case {
    int left, top, right, bottom;
    bool closed;
    int32_t width, height;
    int32_t oldOriginCol, oldOriginRow;  // where the old cell (0, 0) lands
  };
  // In the first case 100 - (-10) gives 110 columns and 100 - (-4) gives 104 rows, which moves the
  // old cell (0, 0) to (10, 4).
  const Case cases[] = {
      {-10, -3, 100, 100, true, 110, 104, 10, 4},  // Oben -3 becomes -4
      {0, 1, 100, 101, true, 100, 100, 0, 0},      // Oben 1 becomes 0, Unten 101 becomes 100
      {0, 0, 49, 100, false, 100, 100, 0, 0},      // 49 columns: nothing happens
      {0, 0, 100, 502, false, 100, 100, 0, 0},     // 502 rows
  };
  for (const Case& c : cases) {
    // The first case leaves 110 by 104 cells, so size and heights are set back each time.
    editorDoc.mapWidth = editorDoc.mapHeight = 100;
    for (int r = 0; r < 100; ++r)
      for (int col = 0; col < 100; ++col) cell(col, r).height = static_cast<int16_t>(r * 100 + col);
    LevelSizeDialog dialog(nullptr);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("ctl_1016")->text(), "100");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("ctl_1017")->text(), "100");
    EXPECT_EQ(resize(dialog, c.left, c.top, c.right, c.bottom), c.closed) << c.left << "," << c.top;
    EXPECT_EQ(editorDoc.mapWidth, c.width) << c.left << "," << c.top;
    EXPECT_EQ(editorDoc.mapHeight, c.height) << c.left << "," << c.top;
    EXPECT_EQ(cell(c.oldOriginCol, c.oldOriginRow).height, 0) << c.left << "," << c.top;
    // The old cell (5, 2) had the height 2 * 100 + 5 = 205; in the first case it is now at (15,
    // 6).
    EXPECT_EQ(cell(c.oldOriginCol + 5, c.oldOriginRow + 2).height, 205) << c.left << "," << c.top;
  }
}

TEST_F(LevelSizeDialogTest, TheMinimapPictureFollowsTheNewSizeAndTheViewIsRepainted) {
  LevelSizeDialog dialog(nullptr);
  ASSERT_TRUE(resize(dialog, -10, -3, 100, 100));
  EXPECT_EQ(minimapPictureWidth, minimap_padded(110));
  EXPECT_EQ(minimapPictureHeight, minimap_padded(104));
  EXPECT_GE(frame.mapRepaints, 1);
}

TEST_F(LevelSizeDialogTest, CancelChangesNothing) {
  LevelSizeDialog dialog(nullptr);
  dialog.findChild<QLineEdit*>("ctl_1014")->setText("-10");
  dialog.findChild<QPushButton*>("ctl_2")->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(editorDoc.mapWidth, 100);
  // With the border -10 stored, this cell would have moved to column 10.
  EXPECT_EQ(cell(0, 0).height, 0);
}

}  // namespace
