/*
 * Lets the user pick which field groups a paste carries over, kept as bits in the global
 * pasteMask. One table drives both directions: the constructor makes a check box per entry and
 * ticks it from the mask, and store() reads the boxes back into a new mask.
 */
#include "editor/ui/dialog_copy_fields.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/copied_cell.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/main_frame.h"
#include "editor/ui/qt_text.h"

namespace {

struct FieldBox {
  int id;
  const char* text;  // code page 1252
  int32_t bit;
};

// The order here is the order of the boxes in the dialog. A new entry needs an id of its own,
// because store() finds the box by the name made from it.
constexpr FieldBox kFieldBoxes[] = {
    {1169, "Kacheleigenschaften", kPasteTileProperties},
    {1170, "Kacheltyp", kPasteTileType},
    {1173, "Sfx", kPasteEffect},
    {1174, "Brennbarkeit", kPasteFlammability},
    {1172, "Objekte", kPasteObjects},
    {1171, "H\366he", kPasteHeight},
};

QString ctl(int id) { return QStringLiteral("ctl_%1").arg(id); }

}  // namespace

CopyFieldsDialog::CopyFieldsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(qt_text("CopyPaste Auswahl"));
  auto* layout = new QVBoxLayout(this);
  for (const FieldBox& field : kFieldBoxes) {
    auto* box = new QCheckBox(qt_text(field.text), this);
    box->setObjectName(ctl(field.id));
    box->setChecked((pasteMask & field.bit) != 0);
    layout->addWidget(box);
  }
  auto* ok = new QPushButton(qt_text("OK"), this);
  ok->setObjectName(ctl(1));
  ok->setDefault(true);
  auto* cancel = new QPushButton(qt_text("Abbrechen"), this);
  cancel->setObjectName(ctl(2));
  layout->addWidget(ok);
  layout->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, &CopyFieldsDialog::store);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CopyFieldsDialog::store() {
  // The mask is built up from zero, so a bit that has no entry in the table is cleared by OK.
  int32_t mask = 0;
  for (const FieldBox& field : kFieldBoxes)
    if (findChild<QCheckBox*>(ctl(field.id))->isChecked()) mask |= field.bit;
  // Written once after the loop; Abbrechen goes to reject() and never gets here.
  pasteMask = mask;
  accept();
}

int run_copy_fields_dialog() {
  CopyFieldsDialog dialog(dynamic_cast<MainFrame*>(&frameView()));
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
