// "Kacheleigenschaften" on a cell: its height, effective terrain type and flammability. Button 1
// stores them; a list without a chosen entry leaves its field.
#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;
class QString;

class TilePropertiesDialog : public QDialog {
  Q_OBJECT

 public:
  TilePropertiesDialog(int32_t col, int32_t row, QWidget* owner);
  void accept() override;

 private:
  int32_t col_, row_;
};

// Runs the dialog on the cell under the mouse over the main window; 1 after button 1.
int run_tile_properties_dialog();

// The lists shared with "Einzelne Kacheleigenschaften ändern": the terrain type names in type order
// and "Brennbarkeit 0" to "Brennbarkeit 3".
void fill_terrain_types(QComboBox* box);
void fill_flammabilities(QComboBox* box);
// The decimal number at the start of the text, 0 when there is none.
int32_t decimal_number(const QString& text);
