// "Spezialeffekte / Gegenstände" on a cell: its effect or item, and for an effect with a radius its
// radius and direction. Choosing an entry writes it into the cell at once; "Schließen" stores the
// rest. The dialog has no cancel: Escape does not close it.
#pragma once

#include <QDialog>
#include <cstdint>

class CellEffectDialog : public QDialog {
  Q_OBJECT

 public:
  CellEffectDialog(int32_t col, int32_t row, QWidget* owner);
  void accept() override;
  void reject() override {}

 private:
  void choose(int index);

  int32_t col_, row_;
};

// Runs the dialog on the cell under the mouse over the main window; 1 when it ran.
int run_cell_effect_dialog();
