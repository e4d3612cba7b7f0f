// "Auswahltyp der Kachel festlegen", "Auswahltyp des Objekts festlegen" and "Auswahltyp der Einheit
// festlegen": one dialog over the named views of the tile, object or unit palette. OK assigns the
// palette's current item to the view chosen in the combo box; the two "Entfernen" buttons remove the
// item from the shown view or the shown view itself (each after "Wirklich löschen?"); "Einfügen"
// adds a new empty view named by the edit. Every change writes the palette's view file and reads it
// back, and the palette is repainted.
#pragma once

#include <QDialog>

#include "editor/palette_state.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class SelectionTypeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SelectionTypeDialog(PaletteKind kind, QWidget* parent = nullptr);

  // Button 1: assigns the current item to the chosen view ("Schon vorhanden" keeps the dialog open).
  void assign();
  // The first "Entfernen": the current item leaves the shown view.
  void remove_item();
  // The second "Entfernen": the shown view goes.
  void remove_type();
  // "Einfügen": a new view named by the edit, shown at once; the dialog closes in any case.
  void insert_type();

 private:
  // Writes the view file, reads it back and repaints the palette; then the dialog ends with `result`.
  void store_and_close(int result);

  PaletteKind kind_;
  QComboBox* types_ = nullptr;
  QLineEdit* newName_ = nullptr;
};

int run_selection_type_dialog(PaletteKind kind);
