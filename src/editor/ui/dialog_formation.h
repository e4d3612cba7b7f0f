// "Formation festlegen": the formation in which the unit palette lays out its troop. Choosing one
// sets placementFormation at once and repaints the unit palette; "Beenden" closes.
#pragma once

#include <QDialog>

class FormationDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FormationDialog(QWidget* owner);
};

// Runs the dialog over the main window; always 0, as it only closes.
int run_formation_dialog();
