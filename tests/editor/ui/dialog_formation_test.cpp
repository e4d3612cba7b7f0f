// "Formation festlegen" through its dialog: the chosen formation becomes the unit palette's at once.
#include "editor/ui/dialog_formation.h"

#include <QComboBox>
#include <QPushButton>

#include "editor/formation_layout.h"
#include "editor/palette_state.h"
#include "map_view_window_fixture.h"

namespace {

using FormationDialogTest = MapViewWindowTest;

// Opens the dialog while kKeil is set, picks the last of the seven entries and expects
// placementFormation to change before a button is pressed, then to survive button 2.
TEST_F(FormationDialogTest, ChoosingAFormationSetsItAtOnceAndBeendenKeepsIt) {
  placementFormation = kKeil;
  FormationDialog dialog(nullptr);
  auto* formation = dialog.findChild<QComboBox*>("ctl_1072");
  ASSERT_EQ(formation->count(), 7);
  EXPECT_EQ(formation->currentText(), "Keil");
  formation->setCurrentIndex(6);
  // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the test emits
  // it itself.
  emit formation->activated(6);
  EXPECT_EQ(placementFormation, kPlaenkel);
  EXPECT_EQ(formation->currentText(), QString::fromUtf8("Plänkel"));
  dialog.findChild<QPushButton*>("ctl_2")->click();
  EXPECT_EQ(placementFormation, kPlaenkel);
}

}  // namespace
