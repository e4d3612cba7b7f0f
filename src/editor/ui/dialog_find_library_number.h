// The two search dialogs of the palettes: "Kachellibnummer suchen" makes the tile with a typed
// library number the tile palette's current tile, "Objektlibnummer suchen" likewise the object
// palette's object. A number without tile or object shows "Nicht gefunden!" and the dialog stays.
#pragma once

#include <QDialog>

#include "editor/palette_state.h"

class QLineEdit;

class FindLibraryNumberDialog : public QDialog {
 public:
  FindLibraryNumberDialog(PaletteKind kind, QWidget* parent);

  QLineEdit* number_edit() const { return edit_; }
  // Button 1: looks the number up; the dialog ends with 1 when it was found.
  void search();

 private:
  PaletteKind kind_;
  QLineEdit* edit_;
};

// Template 139 (tiles) and 140 (objects), modal over the main window; 1 when an item was found.
int run_find_tile_dialog();
int run_find_object_dialog();
