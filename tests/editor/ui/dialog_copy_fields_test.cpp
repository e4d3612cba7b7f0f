// "CopyPaste Auswahl": the six field groups of a paste as check boxes.
#include "editor/ui/dialog_copy_fields.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "editor/copied_cell.h"
#include "editor/ui/reset.h"
#include "ui_test_support.h"

namespace {

// Opens the dialog on a known pasteMask, toggles a box and checks the mask after OK or cancel. The
// mask is global and has to be set before the dialog is constructed, because the boxes show its
// state from the start.
class CopyFieldsDialogTest : public ::testing::Test {
 protected:
  uitest::UiState state;

  static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
  static QCheckBox* box(CopyFieldsDialog& d, int id) {
    return d.findChild<QCheckBox*>(QStringLiteral("ctl_%1").arg(id));
  }
};

// Each box stands for one bit; OK keeps exactly the checked ones.
TEST_F(CopyFieldsDialogTest, OkKeepsTheCheckedFieldGroups) {
  const std::pair<int, int32_t> boxes[] = {{1169, kPasteTileProperties}, {1170, kPasteTileType}, {1173, kPasteEffect},
                                           {1174, kPasteFlammability},   {1172, kPasteObjects},  {1171, kPasteHeight}};
  for (const auto& [id, bit] : boxes) {
    // The OK of the previous pass left one bit cleared, so the full mask is restored each time.
    pasteMask = kPasteAll;
    CopyFieldsDialog d;
    EXPECT_EQ(d.windowTitle(), "CopyPaste Auswahl");
    ASSERT_NE(box(d, id), nullptr) << id;
    EXPECT_TRUE(box(d, id)->isChecked()) << id;
    box(d, id)->click();
    click(d.findChild<QPushButton*>("ctl_1"));
    EXPECT_EQ(d.result(), QDialog::Accepted) << id;
    // 0x3F has the six group bits set; only the unchecked box's bit may be gone.
    EXPECT_EQ(pasteMask, 0x3F & ~bit) << id;
  }
}

TEST_F(CopyFieldsDialogTest, CancelReturnsNothingAndKeepsTheMask) {
  pasteMask = kPasteAll;
  CopyFieldsDialog d;
  // Unchecking a box first gives the cancel a change to throw away.
  box(d, 1172)->click();
  click(d.findChild<QPushButton*>("ctl_2"));
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(pasteMask, kPasteAll);
}

}  // namespace
