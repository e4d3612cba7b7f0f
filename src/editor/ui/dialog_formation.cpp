/*
 * Lets the user choose the formation for placing troops, held in the global placementFormation. A
 * pick takes effect at once and there is nothing to confirm, so closing the dialog does not
 * restore the earlier formation.
 */
#include "editor/ui/dialog_formation.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/dialog_unit_properties.h"
#include "editor/palette_state.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/palette_windows.h"
#include "editor/ui/qt_text.h"

FormationDialog::FormationDialog(QWidget* owner) : QDialog(owner) {
  setWindowTitle("Formation festlegen");
  auto* column = new QVBoxLayout(this);
  auto* formation = new QComboBox(this);
  formation->setObjectName("ctl_1072");
  // The formation's bits travel with the entry as item data, so the order of the choices does not
  // matter to the stored value.
  for (const FormationChoice& f : kFormationChoices) formation->addItem(qt_text(f.name), f.bits);
  // If no choice has the current bits, findData() gives -1 and the box opens without a selection.
  formation->setCurrentIndex(formation->findData(placementFormation));
  column->addWidget(formation);
  auto* close = new QPushButton("Beenden", this);
  close->setObjectName("ctl_2");
  column->addWidget(close);
  connect(formation, &QComboBox::activated, this, [formation](int index) {
    if (index < 0) return;
    placementFormation = formation->itemData(index).toInt();
    repaint_palette(PaletteKind::units);  // its paint lays the troop out anew
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

int run_formation_dialog() {
  FormationDialog dialog(dynamic_cast<QWidget*>(&frameView()));
  dialog.exec();
  return 0;
}
