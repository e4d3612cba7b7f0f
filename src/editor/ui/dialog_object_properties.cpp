/*
 * Lets the user reorder, delete and adjust the objects of one map cell. The list row is the object
 * index that the move, delete, hit point and apply calls receive. Moves and deletions change the
 * cell itself and the list is then rebuilt from it, so cancelling does not undo them. Hit points,
 * phase and lock stay in their controls until accept() hands them over together.
 */
#include "editor/ui/dialog_object_properties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstring>
#include <string>

#include "editor/dialog_cell_properties.h"
#include "editor/editor_document.h"
#include "editor/library_numbers.h"
#include "editor/object_types.h"
#include "editor/ui/dialog_controls.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/map_view_mouse.h"
#include "editor/ui/qt_text.h"

namespace {

constexpr int32_t kOpenPhase = 1;
// Indexed by phase number, so the order is fixed and each phase from object_phase_choices must lie
// in 0 to 4. The bytes are code page 1252 and need qt_text.
constexpr const char* kPhaseNames[] = {"Normal", "Normal offen", "Zerst\366rt 1", "Zerst\366rt 2", "Zerst\366rt 3"};

// The object's type name, or its graphic index when the name is empty.
QString object_name(int32_t graphic) {
  const int32_t lib = object_lib_number(graphic);
  if (lib >= 0 && static_cast<size_t>(lib) < objectTypes.size()) {
    const char* name = objectTypes[static_cast<size_t>(lib)].objectTypeName;
    // strnlen stops at the array's size, so a name that fills it without a terminating zero is
    // still read within bounds.
    const size_t length = strnlen(name, sizeof objectTypes[0].objectTypeName);
    if (length > 0) return qt_text(std::string_view(name, length));
  }
  return QString::number(graphic);
}

}  // namespace

ObjectPropertiesDialog::ObjectPropertiesDialog(int32_t col, int32_t row, QWidget* owner)
    : QDialog(owner), col_(col), row_(row), list_(named(new QListWidget(this), "ctl_1005")) {
  setWindowTitle("Objekteigenschaften");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Objekte auf dieser Kachel", this), 0, 0);
  grid->addWidget(list_, 1, 0, 4, 1);
  auto* up = named(new QPushButton("Hochschieben", this), "ctl_1012");
  auto* down = named(new QPushButton("Runterschieben", this), "ctl_1013");
  auto* remove = named(new QPushButton(qt_text("L\366schen"), this), "ctl_1023");
  grid->addWidget(up, 1, 1);
  grid->addWidget(down, 2, 1);
  grid->addWidget(remove, 3, 1);
  grid->addWidget(new QLabel("Hitpoints:", this), 5, 0);
  auto* hitPoints = named(new QLineEdit(this), "ctl_1004");
  grid->addWidget(hitPoints, 5, 1);

  grid->addWidget(new QLabel("Phase:", this), 6, 0);
  auto* phase = named(new QComboBox(this), "ctl_1087");
  const EditorCell& cell = editorDoc.cell(col_, row_);
  bool openOffered = false;
  for (const int32_t p : object_phase_choices(col_, row_)) {
    // The phase goes along as item data because rows and phases can differ: if 0 and 2 were
    // offered, row 1 would carry phase 2.
    phase->addItem(qt_text(kPhaseNames[p]), p);
    openOffered = openOffered || p == kOpenPhase;
  }
  // For a phase that is not offered findData gives -1, which leaves the box without a choice;
  // accept() then passes -1 as the phase.
  phase->setCurrentIndex(phase->findData(static_cast<int>(cell.objectPhase)));
  grid->addWidget(phase, 6, 1);
  auto* locked = named(new QCheckBox("Verschlossen", this), "ctl_1168");
  locked->setEnabled(openOffered);
  locked->setChecked((cell.objectFlags & 1) != 0);
  grid->addWidget(locked, 7, 0);

  auto* ok = named(new QPushButton("OK", this), "ctl_1");
  auto* cancel = named(new QPushButton("Abbrechen", this), "ctl_2");
  ok->setDefault(true);
  grid->addWidget(ok, 8, 0);
  grid->addWidget(cancel, 8, 1);

  connect(up, &QPushButton::clicked, this, [this] { move_selected(-1); });
  connect(down, &QPushButton::clicked, this, [this] { move_selected(+1); });
  connect(remove, &QPushButton::clicked, this, [this] { delete_selected(); });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { show_hit_points(); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because it ends in show_hit_points(), which looks up ctl_1004 by name.
  fill_list(0);
}

void ObjectPropertiesDialog::fill_list(int32_t selected) {
  const EditorCell& cell = editorDoc.cell(col_, row_);
  // Clearing and reselecting would fire currentRowChanged in the middle of the refill. With the
  // signals blocked, show_hit_points() has to be called by hand at the end.
  const QSignalBlocker block(list_);
  list_->clear();
  for (int i = 0; i < cell.objectCount && i < kCellObjects; ++i) list_->addItem(object_name(cell.objects[i]));
  list_->setCurrentRow(selected);
  show_hit_points();
}

void ObjectPropertiesDialog::show_hit_points() {
  auto* edit = findChild<QLineEdit*>("ctl_1004");
  int32_t hitPoints = 0;
  const bool shown = object_hit_points(col_, row_, list_->currentRow(), hitPoints);
  edit->setEnabled(shown);
  edit->setText(shown ? QString::number(hitPoints) : QString());
}

void ObjectPropertiesDialog::move_selected(int32_t direction) {
  const int32_t index = list_->currentRow();
  // The same row number stays selected, and the refill loads the hit points of the object now
  // there.
  if (move_cell_object(col_, row_, index, direction)) fill_list(index);
}

// The value returned by the deletion is the row selected next.
void ObjectPropertiesDialog::delete_selected() { fill_list(delete_cell_object(col_, row_, list_->currentRow())); }

// The OK button reaches this through the virtual QDialog::accept. Hit points are passed on only
// for the row selected now: changing the row reloads the edit, so text typed for another object is
// gone by then.
void ObjectPropertiesDialog::accept() {
  const auto* phase = findChild<QComboBox*>("ctl_1087");
  apply_object_properties(col_, row_, list_->currentRow(), editor_text(findChild<QLineEdit*>("ctl_1004")->text()),
                          phase->currentIndex() >= 0 ? phase->currentData().toInt() : -1,
                          findChild<QCheckBox*>("ctl_1168")->isChecked());
  frameView().repaint_map_view();
  QDialog::accept();
}

int run_object_properties_dialog() {
  int32_t col = 0, row = 0;
  if (!cell_under_mouse(col, row)) return 0;
  ObjectPropertiesDialog dialog(col, row, dynamic_cast<QWidget*>(&frameView()));
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
