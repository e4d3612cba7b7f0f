// "Optionen": the editor options as check boxes and the autosave interval. Button 1 stores them,
// sets the toolbar toggles "Zufallsverteilung" and "Übergänge", restarts the autosave timer and
// repaints the map view and the tile and object palettes.
#pragma once

#include <QDialog>

class OptionsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit OptionsDialog(QWidget* owner);
  void accept() override;
};

// Runs the dialog over the main window; 1 after button 1.
int run_options_dialog();
