// "Kachelevent editieren" and "Befehle editieren": the event of one cell (its tile event or its
// troop's orders) as event language text in a multi-line edit. OK hands the text to
// confirm_event_dialog (compile, or delete when emptied); "Abbrechen" changes nothing. The cell is
// fixed when the dialog opens.
#pragma once

#include <QDialog>

#include "editor/dialog_event_edit.h"

class QPlainTextEdit;

class EventEditDialog : public QDialog {
 public:
  EventEditDialog(EventDialogKind kind, int32_t col, int32_t row, QWidget* parent = nullptr);

  // The text edit: "ctl_1000" for the tile event, "ctl_1163" for the orders.
  QPlainTextEdit* edit() const { return edit_; }

  void accept() override;

 private:
  EventDialogContent content_;
  QPlainTextEdit* edit_ = nullptr;
};

// Opens the dialog over the main window on the cell under the map view's last mouse position
// (clamped onto the map); 1 after OK, 0 otherwise.
int run_event_edit_dialog(EventDialogKind kind);
