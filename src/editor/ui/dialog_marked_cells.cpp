/*
 * Builds a grid of inputs and buttons and wires each button to a call on the map's cells. The
 * dialog holds no values of its own: a click reads the input widget at that moment and passes the
 * number or list row straight on. The inputs are children of the dialog, so the pointers captured
 * by the click handlers stay valid as long as the handlers can run.
 */
#include "editor/ui/dialog_marked_cells.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "editor/dialog_marked_cells.h"
#include "editor/ui/dialog_controls.h"
#include "editor/ui/dialog_tile_properties.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/qt_text.h"

MarkedCellsDialog::MarkedCellsDialog(QWidget* owner) : QDialog(owner) {
  setWindowTitle(qt_text("Einzelne Kacheleigenschaften \344ndern"));
  auto* grid = new QGridLayout(this);
  auto* height = named(new QLineEdit(this), "ctl_1000");
  auto* raise = named(new QLineEdit(this), "ctl_1008");
  auto* type = named(new QComboBox(this), "ctl_1013");
  fill_terrain_types(type);
  auto* flammability = named(new QComboBox(this), "ctl_1089");
  fill_flammabilities(flammability);

  // The caption goes to QString as it is and is read as UTF-8, so a text with code page 1252 bytes
  // needs qt_text instead.
  const auto button = [this, grid](const char* name, const char* text, int row, int column,
                                   std::function<void()> action) {
    auto* b = named(new QPushButton(text, this), name);
    grid->addWidget(b, row, column);
    connect(b, &QPushButton::clicked, this, action);
  };
  grid->addWidget(new QLabel(qt_text("H\366he setzen:"), this), 0, 0);
  grid->addWidget(height, 0, 1);
  // Text without a leading number counts as 0, so an empty edit sends height 0.
  button("ctl_1009", "Setzen", 0, 2,
         [height] { set_marked_cells(CellProperty::Height, decimal_number(height->text())); });
  button("ctl_1010", "Selektieren", 0, 3,
         [height] { select_cells_with(CellProperty::Height, decimal_number(height->text())); });
  grid->addWidget(new QLabel(qt_text("H\366he anpassen:"), this), 1, 0);
  grid->addWidget(raise, 1, 1);
  button("ctl_3", "Setzen", 1, 2, [raise] { raise_marked_cells(decimal_number(raise->text())); });
  grid->addWidget(new QLabel("Typ setzen:", this), 2, 0);
  grid->addWidget(type, 2, 1);
  // The list row doubles as the type number, which holds because fill_terrain_types adds the names
  // in type order; -1 means nothing is chosen and is skipped.
  button("ctl_4", "Setzen", 2, 2, [type] {
    if (type->currentIndex() >= 0) set_marked_cells(CellProperty::TerrainType, type->currentIndex());
  });
  button("ctl_7", "Selektieren", 2, 3, [type] {
    if (type->currentIndex() >= 0) select_cells_with(CellProperty::TerrainType, type->currentIndex());
  });
  grid->addWidget(new QLabel("Brennbarkeit:", this), 3, 0);
  grid->addWidget(flammability, 3, 1);
  button("ctl_5", "Setzen", 3, 2, [flammability] {
    if (flammability->currentIndex() >= 0) set_marked_cells(CellProperty::Flammability, flammability->currentIndex());
  });
  button("ctl_8", "Selektieren", 3, 3, [flammability] {
    if (flammability->currentIndex() >= 0) select_cells_with(CellProperty::Flammability, flammability->currentIndex());
  });
  button("ctl_2", "Schlie\337en", 4, 3, [this] { reject(); });
  // The helper cannot decode the \337 byte of this caption, so it is set again through qt_text.
  findChild<QPushButton*>("ctl_2")->setText(qt_text("Schlie\337en"));
}

int run_marked_cells_dialog() {
  MarkedCellsDialog dialog(dynamic_cast<QWidget*>(&frameView()));
  dialog.exec();
  return 0;
}
