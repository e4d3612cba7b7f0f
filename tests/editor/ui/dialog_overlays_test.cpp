// "Übergänge bearbeiten" on a cell of the hand-made map whose overlays are solid sprites A, B, C, D.
#include "editor/ui/dialog_overlays.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "editor/dialog_preview.h"
#include "editor/ui/qt_text.h"
#include "map_view_window_fixture.h"

namespace {

using Overlays = std::vector<int16_t>;

class OverlaysDialogTest : public MapViewWindowTest {
 protected:
  OverlaysDialogTest() {
    cell(12, 7).tile = static_cast<int16_t>(add_tile({sprite(42, 34, kGrey, 0, 34)}));
    for (uint16_t colour : {kRed, kGreen, kBlue, kYellow})
      overlay.push_back(static_cast<int16_t>(add_tile({sprite(8, 8, colour)})));
  }
  void give_cell(const Overlays& list) {
    EditorCell& c = cell(12, 7);
    c.overlayCount = static_cast<uint8_t>(list.size());
    for (size_t i = 0; i < list.size(); ++i) c.overlays[i] = list[i];
  }
  Overlays in_cell() {
    const EditorCell& c = cell(12, 7);
    return {c.overlays, c.overlays + c.overlayCount};
  }
  static Overlays listed(const OverlaysDialog& d) {
    const OverlayList& l = d.working_copy();
    return {l.overlays, l.overlays + l.count};
  }
  static void click(OverlaysDialog& d, int id) {
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ctl_%1").arg(id)), Qt::LeftButton);
  }
  static QListWidget* lines(OverlaysDialog& d) { return d.findChild<QListWidget*>("ctl_1049"); }

  Overlays overlay;  // A, B, C, D: red, green, blue, yellow
};

TEST_F(OverlaysDialogTest, TheListShowsOneLinePerOverlayAndThePreviewTheTopOne) {
  give_cell({overlay[0], overlay[1], overlay[2]});
  OverlaysDialog d(12, 7);
  EXPECT_EQ(d.windowTitle(), qt_text("\334berg\344nge bearbeiten"));
  ASSERT_EQ(lines(d)->count(), 3);
  EXPECT_EQ(lines(d)->item(2)->text(), qt_text("\334bergang 2"));
  EXPECT_EQ(lines(d)->currentRow(), 0);
  EXPECT_EQ(dialogPreviewWidth, 42);
  EXPECT_EQ(preview_pixel(0, 0), kBlue);
  EXPECT_EQ(preview_pixel(20, 30), kGrey);
}

// Deleting B of A, B, C, D gives A, C, D; the cell changes only with OK.
TEST_F(OverlaysDialogTest, DeletingTheSelectedOverlayAndStoringTheList) {
  give_cell(overlay);
  OverlaysDialog d(12, 7);
  lines(d)->setCurrentRow(1);
  click(d, 3);
  EXPECT_EQ(listed(d), (Overlays{overlay[0], overlay[2], overlay[3]}));
  EXPECT_EQ(lines(d)->count(), 3);
  EXPECT_EQ(in_cell(), overlay);
  lines(d)->setCurrentRow(2);
  click(d, 3);
  EXPECT_EQ(preview_pixel(0, 0), kBlue);  // D went from the top
  click(d, 1);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(in_cell(), (Overlays{overlay[0], overlay[2]}));
}

// "Reihenfolge" on A, B, C gives B, C, A; "Wiederherstellen" reloads the cell's list; Abbrechen
// leaves the cell.
TEST_F(OverlaysDialogTest, ReorderingRestoringAndCancelling) {
  const Overlays abc{overlay[0], overlay[1], overlay[2]};
  give_cell(abc);
  OverlaysDialog d(12, 7);
  click(d, 4);
  EXPECT_EQ(listed(d), (Overlays{overlay[1], overlay[2], overlay[0]}));
  EXPECT_EQ(preview_pixel(0, 0), kRed);
  click(d, 5);
  EXPECT_EQ(listed(d), abc);
  click(d, 4);
  click(d, 2);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(in_cell(), abc);

  OverlaysDialog again(12, 7);
  click(again, 4);
  click(again, 1);
  EXPECT_EQ(in_cell(), (Overlays{overlay[1], overlay[2], overlay[0]}));
}

}  // namespace
