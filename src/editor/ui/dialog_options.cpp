/*
 * Copies the editor options into check boxes and back, driven by one table. The constructor takes
 * a snapshot from open_options() and sets each box through its member pointer; accept() walks the
 * same table to fill a new OptionsChoice and applies it. The controls write nothing back before
 * that, so cancelling discards what was ticked or typed.
 */
#include "editor/ui/dialog_options.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/dialog_options.h"
#include "editor/ui/frame_state.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/palette_windows.h"
#include "editor/ui/qt_text.h"

namespace {

struct OptionBox {
  const char* name;
  const char* text;  // code page 1252
  // Picks the bool this box stands for, so that reading and writing share one table row and a
  // further check box needs only a new entry.
  bool OptionsChoice::*option;
};

// magnetSnap has no control id of its own: its box is named after the option.
constexpr OptionBox kOptionBoxes[] = {
    {"ctl_1016", "Grosskacheln immer vollst\344ndig ausw\344hlen", &OptionsChoice::wholeBigTiles},
    {"ctl_1025", "\334berg\344nge automatisch erzeugen", &OptionsChoice::autoTransitions},
    {"ctl_1027", "Zufallsverteilung bei Kacheln", &OptionsChoice::randomTiles},
    {"ctl_1026", "\334berg\344nge anzeigen", &OptionsChoice::showTransitions},
    {"ctl_1028", "Animation in Hauptfenster", &OptionsChoice::mainAnimation},
    {"ctl_1017", "mit Maus scrollen", &OptionsChoice::mouseScroll},
    {"magnetSnap", "An Magnetpunkten einrasten", &OptionsChoice::magnetSnap},
    {"ctl_1029", "Angrenzende Kacheln anzeigen", &OptionsChoice::showAdjacentTiles},
    {"ctl_1071", "H\366he einer Kachel nicht \374berschreiben", &OptionsChoice::keepHeight},
    {"ctl_1170", "Sichtbegrenzung in \334bersicht anzeigen", &OptionsChoice::overviewVisibility},
    {"ctl_1031", "Autosave alle", &OptionsChoice::autosaveOn},
};

}  // namespace

OptionsDialog::OptionsDialog(QWidget* owner) : QDialog(owner) {
  setWindowTitle("Optionen");
  const OptionsChoice choice = open_options();
  auto* column = new QVBoxLayout(this);
  for (const OptionBox& box : kOptionBoxes) {
    auto* check = new QCheckBox(qt_text(box.text), this);
    check->setObjectName(box.name);
    check->setChecked(choice.*box.option);
    column->addWidget(check);
  }
  auto* minutes = new QLineEdit(qt_text(choice.autosaveMinutes), this);
  minutes->setObjectName("ctl_1000");
  auto* autosaveRow = new QHBoxLayout;
  autosaveRow->addWidget(minutes);
  autosaveRow->addWidget(new QLabel("Minuten", this));
  column->addLayout(autosaveRow);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("ctl_1");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Abbrechen", this);
  cancel->setObjectName("ctl_2");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  column->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void OptionsDialog::accept() {
  OptionsChoice choice;
  // The boxes are found by the object names the constructor gave them, so those names must be
  // unique in the dialog. An option without a table entry would keep the initial value of a new
  // OptionsChoice here, not the one open_options() returned.
  for (const OptionBox& box : kOptionBoxes) choice.*box.option = findChild<QCheckBox*>(box.name)->isChecked();
  choice.autosaveMinutes = editor_text(findChild<QLineEdit*>("ctl_1000")->text());
  // Comes before the calls below: they are given no values from the dialog, so the toolbar, timer
  // and repaints can reflect the choice only once it is applied.
  apply_options(choice);
  sync_option_buttons();
  frameView().refresh();
  set_autosave_timer();
  frameView().repaint_map_view();
  repaint_palette(PaletteKind::tiles);
  repaint_palette(PaletteKind::objects);
  QDialog::accept();
}

int run_options_dialog() {
  OptionsDialog dialog(dynamic_cast<QWidget*>(&frameView()));
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
