/*
 * Edits the special effect of one map cell, writing to the document while the dialog is still
 * open. The constructor fills the combo boxes and calls choose(-1) to show the cell; from then on
 * a picked entry goes through choose() straight into the cell. The typed radius and the direction
 * wait until accept() hands them to apply_effect_choice(). The methods share no control pointers
 * but find the controls again by object name, so the names must agree between them.
 */
#include "editor/ui/dialog_cell_effect.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

#include "editor/dialog_cell_properties.h"
#include "editor/editor_document.h"
#include "editor/game_tables.h"
#include "editor/ui/dialog_controls.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/map_view_mouse.h"
#include "editor/ui/qt_text.h"

namespace {

constexpr int kDirections = 12;  // "0 Uhr" .. "11 Uhr" after "Kreis"

}  // namespace

CellEffectDialog::CellEffectDialog(int32_t col, int32_t row, QWidget* owner) : QDialog(owner), col_(col), row_(row) {
  setWindowTitle(qt_text("Spezialeffekte / Gegenst\344nde"));
  auto* form = new QFormLayout(this);
  auto* effect = named(new QComboBox(this), "ctl_1157");
  effect->addItem("Leer");
  // Entry 0 is "Leer", so sfxInfos[i] becomes entry i + 1: entry 3 shows sfxInfos[2] and stores 3
  // in the cell. The second condition keeps the entries below kSfxInfoSlots, the limit choose()
  // checks as well.
  for (int32_t i = 0; i < sfxInfoCount && i + 1 < kSfxInfoSlots; ++i)
    effect->addItem(qt_text(std::string_view(sfxInfos[i].name, strnlen(sfxInfos[i].name, sizeof sfxInfos[i].name))));
  form->addRow(effect);
  auto* radius = named(new QLineEdit(this), "ctl_1000");
  form->addRow("Radius:", radius);
  auto* direction = named(new QComboBox(this), "ctl_1167");
  direction->addItem("Kreis");
  for (int i = 0; i < kDirections; ++i) direction->addItem(QString("%1 Uhr").arg(i));
  form->addRow("Richtung:", direction);
  auto* close = named(new QPushButton(qt_text("Schlie\337en"), this), "ctl_1");
  close->setDefault(true);
  form->addRow(close);

  const int32_t chosen = effect_choice_at_opening(col, row);
  // An effect number beyond the filled entries leaves the box without a selection, and accept()
  // then does not apply a choice.
  effect->setCurrentIndex(chosen < effect->count() ? chosen : -1);
  choose(-1);  // the two controls of the cell's effect
  // The activated signal comes only from the user's picks, not from setCurrentIndex().
  connect(effect, &QComboBox::activated, this, [this](int index) { choose(index); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// A chosen entry goes into the cell at once (-1 only shows the cell); the radius and direction are
// enabled for a set effect with a radius and show its two bytes.
void CellEffectDialog::choose(int index) {
  EditorCell& cell = editorDoc.cell(col_, row_);
  if (index >= 0 && index < kSfxInfoSlots) cell.effect = static_cast<uint8_t>(index);
  const bool radiusEffect = is_radius_effect(cell.effect);
  auto* radius = findChild<QLineEdit*>("ctl_1000");
  auto* direction = findChild<QComboBox*>("ctl_1167");
  radius->setEnabled(radiusEffect);
  direction->setEnabled(radiusEffect);
  if (radiusEffect) {
    radius->setText(QString::number(cell.effectParamHigh));
    // Index 0 is "Kreis", so a stored 3 shows "2 Uhr". A byte past the 13 entries shows no
    // selection.
    direction->setCurrentIndex(cell.effectParamLow < direction->count() ? cell.effectParamLow : -1);
  }
}

void CellEffectDialog::accept() {
  const int effect = findChild<QComboBox*>("ctl_1157")->currentIndex();
  if (effect >= 0)
    apply_effect_choice(col_, row_, effect, editor_text(findChild<QLineEdit*>("ctl_1000")->text()),
                        findChild<QComboBox*>("ctl_1167")->currentIndex());
  frameView().repaint_minimap();
  QDialog::accept();
}

int run_cell_effect_dialog() {
  int32_t col = 0, row = 0;
  // Without a cell under the mouse no dialog is built, and the caller gets 0.
  if (!cell_under_mouse(col, row)) return 0;
  CellEffectDialog dialog(col, row, dynamic_cast<QWidget*>(&frameView()));
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
