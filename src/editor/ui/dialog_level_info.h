// "Leveleigenschaften": the level's name and texts, its main victory condition and the multiplayer
// flag. "Schließen" stores them; Escape closes without changes.
#pragma once

#include <QDialog>

class LevelInfoDialog : public QDialog {
  Q_OBJECT

 public:
  explicit LevelInfoDialog(QWidget* owner);
  void accept() override;
};

// Runs the dialog over the main window; 1 after "Schließen".
int run_level_info_dialog();
