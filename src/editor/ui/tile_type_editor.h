// The dialog "Kacheltyp ändern": terrain type, height and flammability of the tile palette's current
// tile (all its pieces), saved to "kchinfo.dat" with "Speichern". Offered from the tile palette's
// toolbar.
#pragma once

#include <QDialog>

#include "editor/tile_types.h"

class QComboBox;
class QLineEdit;

class TileTypeEditor : public QDialog {
 public:
  explicit TileTypeEditor(QWidget* parent);

  // "Speichern": writes the controls into the tile's records and saves the file; a file that
  // cannot be written is reported. Ends the dialog with 1.
  void save();

 private:
  int32_t element_;
  TileType shown_{};
  QComboBox* terrain_;
  QLineEdit* height_;
  QComboBox* flammability_;
};

// Template 120, modal over the main window; 1 after "Speichern".
int run_tile_type_editor();
