// "Leveleigenschaften": the level's name and texts, its main victory condition and the multiplayer
// flag. "Schließen" stores them; Escape closes without changes.
#pragma once

#include <QDialog>

#include "editor/dialog_level_info.h"

class LevelInfoDialog : public QDialog {
  Q_OBJECT

 public:
  explicit LevelInfoDialog(QWidget* owner);
  void accept() override;

 private:
  LevelInfo opened_;  // the values shown at the opening; texts left alone keep their bytes
};

// Runs the dialog over the main window; 1 after "Schließen".
int run_level_info_dialog();
