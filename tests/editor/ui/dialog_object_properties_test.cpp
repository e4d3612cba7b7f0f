// "Objekteigenschaften" through its dialog: the list of the cell's objects, the buttons that act at
// once, and button 1 that stores the hit points, phase and lock.
#include "editor/ui/dialog_object_properties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <vector>

#include "editor/editor_document.h"
#include "map_view_window_fixture.h"

namespace {

// Puts three objects on one cell and works on them through the dialog's list. Order and deletion
// go straight into the cell and outlive a cancel, while hit points, phase and lock wait for button
// 1. The object numbers and their hit points lie in two parallel arrays of the cell, so the tests
// check after moves that both still belong together.
constexpr int32_t kCol = 12, kRow = 7;

// Three objects "Typ0".."Typ2" on the cell with hit points 100, 101, 102; all types have phases.
class ObjectPropertiesDialogTest : public MapViewWindowTest {
 protected:
  ObjectPropertiesDialogTest() : graphics(make_objects(3)) {
    EditorCell& c = cell(kCol, kRow);
    c.objectCount = 3;
    for (int i = 0; i < 3; ++i) {
      type(500 + i).phaseMask = 0x2;
      type(500 + i).defaultHitPoints = 250;
      // The cell stores the graphic numbers from make_objects, not the type numbers 500 to 502.
      c.objects[i] = static_cast<int16_t>(graphics[static_cast<size_t>(i)]);
      c.objectHitPoints[i] = static_cast<int16_t>(100 + i);
    }
  }
  static std::vector<QString> names(const ObjectPropertiesDialog& dialog) {
    std::vector<QString> n;
    const auto* list = dialog.findChild<QListWidget*>("ctl_1005");
    for (int i = 0; i < list->count(); ++i) n.push_back(list->item(i)->text());
    return n;
  }
  static void press(ObjectPropertiesDialog& dialog, const char* name) { dialog.findChild<QPushButton*>(name)->click(); }
  const std::vector<int32_t> graphics;
};

TEST_F(ObjectPropertiesDialogTest, MovingAndDeletingActAtOnceAndCarryTheHitPoints) {
  ObjectPropertiesDialog dialog(kCol, kRow, nullptr);
  auto* list = dialog.findChild<QListWidget*>("ctl_1005");
  auto* hitPoints = dialog.findChild<QLineEdit*>("ctl_1004");
  EXPECT_EQ(names(dialog), (std::vector<QString>{"Typ0", "Typ1", "Typ2"}));
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(hitPoints->text(), "100");

  list->setCurrentRow(1);
  EXPECT_EQ(hitPoints->text(), "101");
  press(dialog, "ctl_1012");  // "Hochschieben"
  EXPECT_EQ(names(dialog), (std::vector<QString>{"Typ1", "Typ0", "Typ2"}));
  // The selection stays on the row, not on the object: row 1 now holds Typ0, and so the next
  // button moves Typ0 down.
  EXPECT_EQ(list->currentRow(), 1);
  // Typ1 brought its 101 along into the first slot.
  EXPECT_EQ(cell(kCol, kRow).objectHitPoints[0], 101);
  press(dialog, "ctl_1013");  // "Runterschieben"
  EXPECT_EQ(names(dialog), (std::vector<QString>{"Typ1", "Typ2", "Typ0"}));
  list->setCurrentRow(2);
  // Typ0 was last; without it row 2 no longer exists, and row 1 with Typ2 and its 102 is shown.
  press(dialog, "ctl_1023");  // "Löschen": the selection moves to the new last entry
  EXPECT_EQ(names(dialog), (std::vector<QString>{"Typ1", "Typ2"}));
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_EQ(hitPoints->text(), "102");

  press(dialog, "ctl_2");  // cancelled: the moves stay
  EXPECT_EQ(cell(kCol, kRow).objectCount, 2);
  EXPECT_EQ(cell(kCol, kRow).objects[0], graphics[1]);
}

TEST_F(ObjectPropertiesDialogTest, ATypedValueIsLostOnAnotherEntryAndButtonOneStoresTheSelectedOnes) {
  // Type 500 belongs to the first object, which is selected when the dialog opens, so its gate
  // flag and phases decide the first state of the controls.
  type(500).isGate = 1;
  type(500).phaseMask = 0x3;  // "Normal offen" and "Zerstört 1"
  cell(kCol, kRow).objectHitPoints[2] = -1;
  ObjectPropertiesDialog dialog(kCol, kRow, nullptr);
  auto* list = dialog.findChild<QListWidget*>("ctl_1005");
  auto* hitPoints = dialog.findChild<QLineEdit*>("ctl_1004");
  auto* phase = dialog.findChild<QComboBox*>("ctl_1087");
  auto* locked = dialog.findChild<QCheckBox*>("ctl_1168");
  // One entry stands before the phases, so two set bits in the mask give three entries.
  ASSERT_EQ(phase->count(), 3);
  EXPECT_EQ(phase->itemText(1), "Normal offen");
  EXPECT_TRUE(locked->isEnabled());

  // Typed but not stored: choosing another entry drops the 5, and coming back shows the cell's 100
  // again.
  hitPoints->setText("5");
  list->setCurrentRow(2);
  EXPECT_EQ(hitPoints->text(), "250");  // -1 shows the type's default
  list->setCurrentRow(0);
  EXPECT_EQ(hitPoints->text(), "100");
  list->setCurrentRow(1);
  hitPoints->setText("42");
  phase->setCurrentIndex(1);
  locked->setChecked(true);
  press(dialog, "ctl_1");
  const EditorCell& c = cell(kCol, kRow);
  // Button 1 writes the hit points of the selected entry 1 only; the first object keeps its value.
  EXPECT_EQ(c.objectHitPoints[0], 100);
  EXPECT_EQ(c.objectHitPoints[1], 42);
  // Phase and lock exist once for the cell, not per object.
  EXPECT_EQ(c.objectPhase, 1);
  EXPECT_EQ(c.objectFlags & 1, 1);
  EXPECT_GE(frame.mapRepaints, 1);
}

TEST_F(ObjectPropertiesDialogTest, ATypeWithoutPhasesShowsNoHitPointsAndNoLock) {
  // An empty mask leaves the phase list with its one leading entry.
  type(500).phaseMask = 0;
  ObjectPropertiesDialog dialog(kCol, kRow, nullptr);
  auto* hitPoints = dialog.findChild<QLineEdit*>("ctl_1004");
  EXPECT_FALSE(hitPoints->isEnabled());
  EXPECT_TRUE(hitPoints->text().isEmpty());
  EXPECT_FALSE(dialog.findChild<QCheckBox*>("ctl_1168")->isEnabled());
  EXPECT_EQ(dialog.findChild<QComboBox*>("ctl_1087")->count(), 1);
}

}  // namespace
