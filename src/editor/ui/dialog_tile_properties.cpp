/*
 * Edits height, terrain type and flammability of one cell and supplies the list and number helpers
 * that the marked-cells dialog uses too. The constructor fills the controls from
 * tile_property_choice(); accept() collects them into a new TilePropertyChoice and applies it.
 * List rows serve directly as property numbers in both directions, so the fill order must match
 * the numbering.
 */
#include "editor/ui/dialog_tile_properties.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <cstring>

#include "editor/dialog_cell_properties.h"
#include "editor/tile_types.h"
#include "editor/ui/dialog_controls.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/map_view_mouse.h"
#include "editor/ui/qt_text.h"

// strtol skips leading blanks, takes a sign and stops at the first character that does not fit:
// "-5m" gives -5, "12,7" gives 12 and "abc" gives 0.
int32_t decimal_number(const QString& text) {
  return static_cast<int32_t>(std::strtol(editor_text(text).c_str(), nullptr, 10));
}

void fill_terrain_types(QComboBox* box) {
  // Limits the loop to the available name slots even if terrainTypeCount is larger.
  const int32_t count = terrainTypeCount < kTerrainTypeSlots ? terrainTypeCount : kTerrainTypeSlots;
  for (int32_t i = 0; i < count; ++i)
    box->addItem(
        qt_text(std::string_view(terrainTypeNames[i], strnlen(terrainTypeNames[i], sizeof terrainTypeNames[i]))));
}

void fill_flammabilities(QComboBox* box) {
  for (int32_t i = 0; i < kListedFlammabilities; ++i) box->addItem(QString("Brennbarkeit %1").arg(i));
}

TilePropertiesDialog::TilePropertiesDialog(int32_t col, int32_t row, QWidget* owner)
    : QDialog(owner), col_(col), row_(row) {
  setWindowTitle("Kacheleigenschaften");
  const TilePropertyChoice choice = tile_property_choice(col, row);
  auto* form = new QFormLayout(this);
  auto* height = named(new QLineEdit(QString::number(choice.height), this), "ctl_1006");
  auto* type = named(new QComboBox(this), "ctl_1007");
  fill_terrain_types(type);
  // A type beyond the listed names selects nothing, and accept() then passes -1 unless an entry is
  // picked. With 10 names, type 9 selects the last one and type 10 gives -1.
  type->setCurrentIndex(choice.terrainType < type->count() ? choice.terrainType : -1);
  auto* flammability = named(new QComboBox(this), "ctl_1008");
  fill_flammabilities(flammability);
  flammability->setCurrentIndex(choice.flammability);
  form->addRow(qt_text("H\366he:"), height);
  form->addRow("Typ:", type);
  form->addRow("Brennbarkeit:", flammability);
  auto* ok = named(new QPushButton("OK", this), "ctl_1");
  auto* cancel = named(new QPushButton("Abbrechen", this), "ctl_2");
  ok->setDefault(true);
  form->addRow(ok, cancel);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The choice is applied before the repaints are requested, so map view and minimap draw the new
// values.
void TilePropertiesDialog::accept() {
  TilePropertyChoice choice;
  choice.height = decimal_number(findChild<QLineEdit*>("ctl_1006")->text());
  choice.terrainType = findChild<QComboBox*>("ctl_1007")->currentIndex();
  choice.flammability = findChild<QComboBox*>("ctl_1008")->currentIndex();
  apply_tile_property_choice(col_, row_, choice);  // recolours the cell on the minimap
  frameView().repaint_map_view();
  frameView().repaint_minimap();
  QDialog::accept();
}

int run_tile_properties_dialog() {
  int32_t col = 0, row = 0;
  if (!cell_under_mouse(col, row)) return 0;
  TilePropertiesDialog dialog(col, row, dynamic_cast<QWidget*>(&frameView()));
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
