/*
 * Builds the push buttons and the OK/Abbrechen row for dialogs, and reads combo box choices.
 */
#include "editor/ui/dialog_controls.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QPushButton* command_button(const char* text, int id, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QString("ctl_%1").arg(id));
  // Qt makes push buttons inside a QDialog auto-default, which would let Enter press them.
  b->setAutoDefault(false);
  return b;
}

QHBoxLayout* ok_cancel_row(QDialog* dialog) {
  QPushButton* ok = command_button("OK", 1, dialog);
  ok->setDefault(true);
  QPushButton* cancel = command_button("Abbrechen", 2, dialog);
  // accept and reject are virtual, so a dialog's own override runs on the click.
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

void take_choice(const QComboBox* combo, int32_t& value) {
  // An empty selection has index -1, which must not reach the value.
  if (combo->currentIndex() >= 0) value = combo->currentIndex();
}
