// "Levelgröße ändern": the new borders of the map in old cell coordinates ("Links", "Oben",
// "Rechts", "Unten"). Button 1 resizes the map and brings the windows to its new size; a size the
// map cannot have leaves the dialog open.
#pragma once

#include <QDialog>

class LevelSizeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit LevelSizeDialog(QWidget* owner);
  void accept() override;
};

// Runs the dialog over the main window; 1 after the map was resized.
int run_level_size_dialog();
