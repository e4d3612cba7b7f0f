// "Einheiteneigenschaften" for the troop anchored on a cell. The formation list, "Links" and "Rechts"
// lay the troop out anew at once (refused when a figure would leave the map or stand on another
// troop: the list then shows the troop's formation again); "Schließen" stores the name, realm,
// behaviour, item, campaign flag and level.
#pragma once

#include <QDialog>
#include <cstdint>

class UnitPropertiesDialog : public QDialog {
  Q_OBJECT

 public:
  UnitPropertiesDialog(int32_t col, int32_t row, QWidget* owner);
  void accept() override;

 private:
  void choose_formation(int index);
  void turn(int32_t steps);
  void show_formation();

  int32_t col_, row_, slot_;
};

// Runs the dialog on the troop anchored on the cell under the mouse over the main window; 1 after
// "Schließen", 0 when the cell anchors no troop.
int run_unit_properties_dialog();
