/*
 * Edits the level's descriptive data as one LevelInfo. The constructor fetches it into opened_ and
 * fills the controls; accept() reads the controls into a second LevelInfo and applies that as a
 * whole. opened_ is kept unchanged in between, because accept() compares the two descriptions
 * against it. Nothing reaches the level before accept().
 */
#include "editor/ui/dialog_level_info.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "editor/dialog_level_info.h"
#include "editor/ui/dialog_controls.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/multiline_text.h"
#include "editor/ui/qt_text.h"

namespace {

// The position in this list is the stored value of the condition: 2 shows "Burg belagern".
// Reordering the names would therefore change the meaning of stored levels. The array takes its
// size from kMainVictoryConditions, so a surplus name does not compile, while a lacking one would
// leave a null pointer.
constexpr const char* kConditionNames[kMainVictoryConditions] = {"Feldschlacht",     "Spezialmission", "Burg belagern",
                                                                 "Burg verteidigen", "Entkommen",      "Vernichten"};

}  // namespace

LevelInfoDialog::LevelInfoDialog(QWidget* owner) : QDialog(owner) {
  setWindowTitle("Leveleigenschaften");
  opened_ = open_level_info();
  const LevelInfo& info = opened_;
  auto* form = new QFormLayout(this);
  auto* name = named(new QLineEdit(qt_text(info.levelName), this), "ctl_1165");
  auto* general = named(new QPlainTextEdit(this), "ctl_1000");
  show_stored_text(*general, info.generalDescription);
  auto* special = named(new QPlainTextEdit(this), "ctl_1001");
  show_stored_text(*special, info.specialDescription);
  auto* condition = named(new QComboBox(this), "ctl_1166");
  for (const char* text : kConditionNames) condition->addItem(text);
  condition->setCurrentIndex(info.mainVictoryCondition);
  auto* multiplayer = named(new QCheckBox(qt_text("Mehrspielerlevel (keine Sichtbegrenzung)"), this), "ctl_1171");
  multiplayer->setChecked(info.multiplayer);
  form->addRow("Name", name);
  form->addRow("Allgemeine Missionsbeschreibung", general);
  form->addRow("Spezielle Missionsbeschreibung", special);
  form->addRow("Hauptsiegbedingung:", condition);
  form->addRow(multiplayer);
  auto* close = named(new QPushButton(qt_text("Schlie\337en"), this), "ctl_1");
  close->setDefault(true);
  form->addRow(close);
  // accept is virtual, so the click runs the override below and stores the values.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void LevelInfoDialog::accept() {
  LevelInfo info;
  info.levelName = editor_text(findChild<QLineEdit*>("ctl_1165")->text());
  // The text from the opening goes along, so that a description the user left alone can be stored
  // as it was. The name has no such treatment and is converted back from the line edit.
  info.generalDescription = text_to_store(*findChild<QPlainTextEdit*>("ctl_1000"), opened_.generalDescription);
  info.specialDescription = text_to_store(*findChild<QPlainTextEdit*>("ctl_1001"), opened_.specialDescription);
  info.mainVictoryCondition = findChild<QComboBox*>("ctl_1166")->currentIndex();
  info.multiplayer = findChild<QCheckBox*>("ctl_1171")->isChecked();
  apply_level_info(info);
  QDialog::accept();
}

int run_level_info_dialog() {
  LevelInfoDialog dialog(dynamic_cast<QWidget*>(&frameView()));
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
