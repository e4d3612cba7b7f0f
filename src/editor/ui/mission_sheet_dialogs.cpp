/*
 * Two dialogs that load their data in the constructor and write it back in accept(). The text
 * dialog keeps the opened strings beside its edits and hands both to text_to_store. The parameter
 * dialog works on values_, the readable form of a condition's two stored numbers:
 * victory_values_of fills it, the "Setzen" buttons and accept() change it, and victory_values_into
 * turns it back into the two numbers.
 */
#include "editor/ui/mission_sheet_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>

#include "editor/dialog_info_texts.h"
#include "editor/editor_document.h"
#include "editor/game_tables.h"
#include "editor/ui/dialog_controls.h"
#include "editor/ui/multiline_text.h"
#include "editor/ui/qt_text.h"

namespace {

QString ctl(int id) { return QString("ctl_%1").arg(id); }

// A number outside the troop table, such as -1, gives an empty text. strnlen bounds the read by
// the array, so a name that fills it without a closing zero is still read correctly.
QString troop_name(int32_t troop) {
  if (troop < 0 || troop >= editorDoc.editorTroopCount) return {};
  const char* name = editorDoc.editorTroops[troop].name;
  return qt_text(std::string_view(name, strnlen(name, sizeof editorDoc.editorTroops[troop].name)));
}

}  // namespace

InfoTextsDialog::InfoTextsDialog(int32_t slot, int32_t list, int32_t party, QWidget* parent)
    : QDialog(parent), slot_(slot), list_(list), party_(party) {
  setWindowTitle("Infotexte");
  opened_ = open_info_texts(slot, list, party);
  const std::string* shown[3] = {&opened_.description, &opened_.success, &opened_.impossible};
  const char* labels[3] = {"Beschreibung", "Erfolg", "Unmöglich"};
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < 3; ++i) {
    layout->addWidget(new QLabel(QString::fromUtf8(labels[i]), this));
    edits_[i] = new QPlainTextEdit(this);
    edits_[i]->setObjectName(ctl(1000 + i));
    show_stored_text(*edits_[i], *shown[i]);
    layout->addWidget(edits_[i]);
  }
  layout->addLayout(ok_cancel_row(this));
}

void InfoTextsDialog::accept() {
  apply_info_texts(slot_, list_, party_,
                   {text_to_store(*edits_[0], opened_.description), text_to_store(*edits_[1], opened_.success),
                    text_to_store(*edits_[2], opened_.impossible)});
  QDialog::accept();
}

VictoryParamsDialog::VictoryParamsDialog(int32_t party, int32_t slot, QWidget* parent)
    : QDialog(parent), party_(party), slot_(slot) {
  setWindowTitle("Siegbedingungparameter");
  const MissionParameters& m = editorDoc.missionParameters;
  // With a party or slot out of range kind_ becomes -1 and values_ keeps its defaults; the dialog
  // still opens, but accept() then stores nothing.
  const bool valid = party >= 0 && party < kMissionParties && slot >= 0 && slot < kConditionSlots;
  kind_ = valid ? m.conditionKind[slot][party] : -1;
  values_ = valid ? victory_values_of(kind_, m.conditionValue1[slot][party], m.conditionValue2[slot][party])
                  : VictoryValues{};
  const uint32_t fields = victory_condition_fields(kind_);

  auto* percentBox = new QGroupBox("Prozent", this);
  percent_ = new QLineEdit(QString::number(values_.percent), percentBox);
  percent_->setObjectName(ctl(1145));
  // The range is that of int16_t, the type accept() casts the condition's numbers to.
  percent_->setValidator(new QIntValidator(-32768, 32767, percent_));
  auto* percentSpin = new QSpinBox(percentBox);
  percentSpin->setObjectName(ctl(1146));
  percentSpin->setRange(0, 100);
  percentSpin->setSingleStep(5);
  // The value is set before the connection is made: a stored 150 is cut to 100 in the spin box
  // only, while the edit keeps 150. Connected earlier, the spin box would write its 100 over the
  // edit.
  percentSpin->setValue(values_.percent);
  connect(percentSpin, &QSpinBox::valueChanged, percent_, [this](int v) { percent_->setText(QString::number(v)); });
  auto* percentLayout = new QHBoxLayout(percentBox);
  percentLayout->addWidget(percent_);
  percentLayout->addWidget(percentSpin);

  auto* troopBox = new QGroupBox("Einheit", this);
  troop_ = new QLineEdit(troopBox);
  troop_->setObjectName(ctl(1000));
  troop_->setReadOnly(true);
  QPushButton* setTroop = command_button("Setzen", 1147, troopBox);
  connect(setTroop, &QPushButton::clicked, this, [this] {
    // A negative result means that no troop was found; the troop chosen before then stays.
    const int32_t troop = first_selected_troop();
    if (troop >= 0) values_.troop = troop;
    show_troop();
  });
  auto* troopLayout = new QHBoxLayout(troopBox);
  troopLayout->addWidget(troop_);
  troopLayout->addWidget(setTroop);
  show_troop();

  auto* areaBox = new QGroupBox("Gebiet", this);
  area_ = new QComboBox(areaBox);
  area_->setObjectName(ctl(1148));
  // "leer" takes index 0, so that index n is area n, up to 12. A stored 13 or -1 selects nothing,
  // and accept() leaves such a value as it is.
  area_->addItem("leer");
  for (int a = 1; a <= 12; ++a) area_->addItem(QString("Gebiet %1").arg(a));
  area_->setCurrentIndex(values_.area >= 0 && values_.area < area_->count() ? values_.area : -1);
  (new QHBoxLayout(areaBox))->addWidget(area_);

  auto* objectBox = new QGroupBox("Objekt", this);
  object_ = new QLineEdit(objectBox);
  object_->setObjectName(ctl(1001));
  object_->setReadOnly(true);
  QPushButton* setObject = command_button("Setzen", 1149, objectBox);
  connect(setObject, &QPushButton::clicked, this, [this] {
    int32_t col = 0, row = 0;
    // Column and row are taken over together and only on success, so a missing selection keeps the
    // earlier object.
    if (first_selected_special_object(col, row)) values_.objectCol = col, values_.objectRow = row;
    show_object();
  });
  auto* objectLayout = new QHBoxLayout(objectBox);
  objectLayout->addWidget(object_);
  objectLayout->addWidget(setObject);
  show_object();

  auto* itemBox = new QGroupBox("Gegenstand", this);
  item_ = new QComboBox(itemBox);
  item_->setObjectName(ctl(1150));
  for (int32_t i = 0; i < sfxInfoCount && i < kSfxInfoSlots; ++i) {
    // Skipped slots make list positions differ from table indices, so each entry carries its index
    // as data. If slot 1 is skipped, slot 2 is the second entry but still yields 2.
    if (sfxInfos[i].itemId == -1) continue;
    item_->addItem(qt_text(std::string_view(sfxInfos[i].name, strnlen(sfxInfos[i].name, sizeof sfxInfos[i].name))), i);
  }
  // findData gives -1 for an item that is not listed, which leaves the box without a choice;
  // accept() then keeps the stored item.
  item_->setCurrentIndex(item_->findData(values_.item));
  (new QHBoxLayout(itemBox))->addWidget(item_);

  auto* timeBox = new QGroupBox("Zeit", this);
  time_ = new QLineEdit(QString::number(values_.time), timeBox);
  time_->setObjectName(ctl(1002));
  time_->setValidator(new QIntValidator(-32768, 32767, time_));
  (new QHBoxLayout(timeBox))->addWidget(time_);

  // A disabled group keeps its contents, and accept() reads it into values_ like the others.
  percentBox->setEnabled(fields & kFieldPercent);
  troopBox->setEnabled(fields & kFieldTroop);
  areaBox->setEnabled(fields & kFieldArea);
  objectBox->setEnabled(fields & kFieldObject);
  itemBox->setEnabled(fields & kFieldItem);
  timeBox->setEnabled(fields & kFieldTime);

  QPushButton* close = command_button("Schließen", 1, this);
  close->setDefault(true);
  // The button ends in accept() and so stores. Escape goes through QDialog's reject() and leaves
  // the condition unchanged.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QGridLayout(this);
  layout->addWidget(percentBox, 0, 0);
  layout->addWidget(troopBox, 0, 1);
  layout->addWidget(areaBox, 1, 0);
  layout->addWidget(objectBox, 1, 1);
  layout->addWidget(itemBox, 2, 0);
  layout->addWidget(timeBox, 2, 1);
  layout->addWidget(close, 3, 1, Qt::AlignRight);
}

void VictoryParamsDialog::show_troop() { troop_->setText(troop_name(values_.troop)); }

// A column of -1 stands for no object and shows an empty field; the row is not looked at.
void VictoryParamsDialog::show_object() {
  object_->setText(values_.objectCol == -1 ? QString()
                                           : QString("Obj auf %1,%2").arg(values_.objectCol).arg(values_.objectRow));
}

// A field that holds no valid entry keeps the previous value.
void VictoryParamsDialog::accept() {
  bool ok = false;
  // toInt returns 0 and clears ok for an empty field or a lone "-", which the validator lets stand
  // while typing. Without the test that 0 would replace the old number.
  if (const int32_t v = percent_->text().toInt(&ok); ok) values_.percent = v;
  if (area_->currentIndex() >= 0) values_.area = area_->currentIndex();
  if (item_->currentIndex() >= 0) values_.item = item_->currentData().toInt();
  if (const int32_t v = time_->text().toInt(&ok); ok) values_.time = v;
  // This repeats the constructor's range test, since party_ and slot_ index the record again.
  // Kinds of 0 and below have nothing written.
  if (kind_ > 0 && party_ >= 0 && party_ < kMissionParties && slot_ >= 0 && slot_ < kConditionSlots) {
    MissionParameters& m = editorDoc.missionParameters;
    // Both start from the stored numbers, so whichever of them victory_values_into leaves alone is
    // written back unchanged.
    int32_t first = m.conditionValue1[slot_][party_], second = m.conditionValue2[slot_][party_];
    victory_values_into(kind_, values_, first, second);
    m.conditionValue1[slot_][party_] = static_cast<int16_t>(first);
    m.conditionValue2[slot_][party_] = static_cast<int16_t>(second);
  }
  QDialog::accept();
}
