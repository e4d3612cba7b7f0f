// "Einzelne Kacheleigenschaften ändern": sets the height, terrain type or flammability of every cell
// with the tile mark, or marks exactly the cells that have one. Each button acts at once; the dialog
// stays open until "Schließen".
#pragma once

#include <QDialog>

class MarkedCellsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit MarkedCellsDialog(QWidget* owner);
};

// Runs the dialog over the main window; always 0, as it only closes.
int run_marked_cells_dialog();
