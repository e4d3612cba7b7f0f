// "Übergang wählen": the four-tile transition sets by name in list 1078. OK makes the chosen set's
// first piece the tile palette's current tile and switches to the transition piece tool (edit mode
// 5); Abbrechen shows the current edit mode on the toolbar again.
#pragma once

#include <QDialog>

class QListWidget;

class TransitionChoiceDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TransitionChoiceDialog(QWidget* parent = nullptr);

  // 1 OK; without any set it acts as 2 "Abbrechen" (the current edit mode shown again).
  void choose();

 private:
  QListWidget* sets_ = nullptr;
};

int run_transition_choice_dialog();
