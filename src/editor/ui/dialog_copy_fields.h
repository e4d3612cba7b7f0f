// "CopyPaste Auswahl": six check boxes, one per field group of a copy-buffer paste, start as
// pasteMask shows them. OK makes pasteMask the checked groups and returns 1, upon which the caller
// copies the marked cells; Abbrechen returns 0 and leaves pasteMask.
#pragma once

#include <QDialog>

class CopyFieldsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CopyFieldsDialog(QWidget* parent = nullptr);

  void store();  // 1 OK
};

int run_copy_fields_dialog();
