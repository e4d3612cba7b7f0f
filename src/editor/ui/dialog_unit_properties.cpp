/*
 * Builds and runs the modal dialog for the troop anchored on one map cell. The constructor fills
 * the controls from troop_properties; afterwards the object keeps only the cell and the troop
 * slot, and the other methods find their controls again by their "ctl_" names. Formation and
 * turning change the document at once, while the other fields wait in the controls until accept
 * writes them back together. Closing the dialog by another way than accept therefore drops the
 * field edits but not the changes of formation or direction.
 */
#include "editor/ui/dialog_unit_properties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

#include "editor/dialog_unit_properties.h"
#include "editor/editor_document.h"
#include "editor/game_tables.h"
#include "editor/ui/dialog_controls.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/map_view_mouse.h"
#include "editor/ui/qt_text.h"

namespace {

constexpr int32_t kRealms = 12;
constexpr int32_t kLevels = 3;

template <size_t N>
QString field_text(const char (&field)[N]) {
  // strnlen stops at N, so a name that fills its whole array without a closing zero is still read
  // within bounds.
  return qt_text(std::string_view(field, strnlen(field, N)));
}

}  // namespace

UnitPropertiesDialog::UnitPropertiesDialog(int32_t col, int32_t row, QWidget* owner)
    : QDialog(owner), col_(col), row_(row), slot_(editorDoc.cell(col, row).troopRef) {
  setWindowTitle("Einheiteneigenschaften");
  const TroopProperties p = troop_properties(slot_);
  auto* form = new QFormLayout(this);
  auto* type = named(new QLabel(this), "ctl_1159");
  // A slot outside the troop table leaves the label empty instead of reading past the array.
  if (slot_ >= 0 && slot_ < kEditorTroopSlots) type->setText(field_text(editorDoc.editorTroops[slot_].name));
  form->addRow("Einheit", type);
  form->addRow("Name", named(new QLineEdit(qt_text(p.troopName), this), "ctl_1000"));

  auto* formation = named(new QComboBox(this), "ctl_1068");
  for (const FormationChoice& f : kFormationChoices) formation->addItem(qt_text(f.name), f.bits);
  auto* left = named(new QPushButton("Links", this), "ctl_1071");
  auto* right = named(new QPushButton("Rechts", this), "ctl_1072");
  auto* formationRow = new QHBoxLayout;
  formationRow->addWidget(formation);
  formationRow->addWidget(left);
  formationRow->addWidget(right);
  form->addRow("Formation:", formationRow);

  auto* realm = named(new QComboBox(this), "ctl_1160");
  for (int32_t i = 0; i < kRealms; ++i) realm->addItem(qt_text(realm_name(i)));
  // A realm of 12 or more has no entry and selects nothing (-1); a negative one also ends with no
  // selection.
  realm->setCurrentIndex(p.realm < kRealms ? p.realm : -1);
  form->addRow("Reich", realm);

  auto* behaviour = named(new QComboBox(this), "ctl_1161");
  // Both limits are needed: the count says how many entries are in use, the slot constant how many
  // the array can hold.
  for (int32_t i = 0; i < aiTypeNameCount && i < kAiTypeNameSlots; ++i)
    behaviour->addItem(field_text(aiTypeNames[i].name), static_cast<int>(aiTypeNames[i].aiMode));
  // findData gives -1 for a mode that no entry carries. The box is then empty, and accept keeps
  // the troop's own mode.
  behaviour->setCurrentIndex(behaviour->findData(p.aiMode));
  form->addRow("Verhalten", behaviour);

  auto* item = named(new QComboBox(this), "ctl_1162");
  item->addItem("Leer", 0);
  // Skipped entries make list positions differ from table positions, so the item id travels as the
  // entry's data and is looked up by it.
  for (int32_t i = 0; i < sfxInfoCount && i < kSfxInfoSlots; ++i)
    if (sfxInfos[i].itemId != -1) item->addItem(field_text(sfxInfos[i].name), sfxInfos[i].itemId);
  item->setCurrentIndex(item->findData(p.item));
  form->addRow(qt_text("Gegenst\344nde"), item);

  auto* campaign = named(new QCheckBox("Bin dabei", this), "ctl_1172");
  campaign->setChecked(p.inCampaign);
  form->addRow(campaign);
  auto* level = named(new QComboBox(this), "ctl_1069");
  for (int32_t i = 1; i <= kLevels; ++i) level->addItem(QString("Stufe %1").arg(i));
  // Levels count from 1 and list entries from 0: level 3 selects index 2, while level 0 or 4
  // selects nothing.
  level->setCurrentIndex(p.level >= 1 && p.level <= kLevels ? p.level - 1 : -1);
  level->setEnabled(troop_has_level(slot_));
  form->addRow("Stufe", level);

  // The octal escape ends after three digits; a hexadecimal one would take in the "e" that
  // follows.
  auto* close = named(new QPushButton(qt_text("Schlie\337en"), this), "ctl_1");
  close->setDefault(true);
  form->addRow(close);
  show_formation();
  // activated comes only from a choice by the user, so the setCurrentIndex in show_formation does
  // not lead back into choose_formation.
  connect(formation, &QComboBox::activated, this, [this](int index) { choose_formation(index); });
  connect(left, &QPushButton::clicked, this, [this] { turn(-1); });
  connect(right, &QPushButton::clicked, this, [this] { turn(+1); });
  // accept is virtual, so this pointer to QDialog::accept reaches the override below, which stores
  // the fields first.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// The list shows the formation in the high half of the anchor's troopPlacement.
void UnitPropertiesDialog::show_formation() {
  auto* formation = findChild<QComboBox*>("ctl_1068");
  const uint32_t placement = editorDoc.cell(col_, row_).troopPlacement;
  // A placement of 0x00020005 looks for the entry with data 2; without a match the box shows
  // nothing.
  formation->setCurrentIndex(formation->findData(static_cast<int>(placement >> 16)));
}

void UnitPropertiesDialog::choose_formation(int index) {
  if (index >= 0 && index < static_cast<int>(kFormationChoices.size()))
    change_troop_formation(col_, row_, kFormationChoices[static_cast<size_t>(index)].bits);
  // The list is set from the cell again, not from the pick, so it shows what the document holds
  // after a refused change too.
  show_formation();
  frameView().repaint_map_view();
}

void UnitPropertiesDialog::turn(int32_t steps) {
  turn_troop(col_, row_, steps);
  frameView().repaint_map_view();
}

void UnitPropertiesDialog::accept() {
  // The properties are read afresh and then overlaid, so anything the dialog does not edit keeps
  // its current value.
  TroopProperties p = troop_properties(slot_);
  p.troopName = editor_text(findChild<QLineEdit*>("ctl_1000")->text());
  p.realm = findChild<QComboBox*>("ctl_1160")->currentIndex();
  const auto* behaviour = findChild<QComboBox*>("ctl_1161");
  if (behaviour->currentIndex() >= 0) p.aiMode = behaviour->currentData().toInt();
  const auto* item = findChild<QComboBox*>("ctl_1162");
  // With no entry selected the item becomes -1, which differs from the 0 that "Leer" carries.
  p.item = item->currentIndex() >= 0 ? item->currentData().toInt() : -1;
  p.inCampaign = findChild<QCheckBox*>("ctl_1172")->isChecked();
  // The reverse of the constructor's mapping: index 2 becomes level 3, and no selection (-1)
  // becomes 0. A disabled box still has its index and is read as well.
  p.level = findChild<QComboBox*>("ctl_1069")->currentIndex() + 1;
  apply_troop_properties(slot_, p);
  QDialog::accept();
}

int run_unit_properties_dialog() {
  int32_t col = 0, row = 0;
  // The order matters: col and row name a cell only once cell_under_mouse has succeeded. A
  // negative troopRef marks a cell that anchors no troop.
  if (!cell_under_mouse(col, row) || editorDoc.cell(col, row).troopRef < 0) return 0;
  UnitPropertiesDialog dialog(col, row, dynamic_cast<QWidget*>(&frameView()));
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
