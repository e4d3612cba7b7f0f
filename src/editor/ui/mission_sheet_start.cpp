// The page "Startbedingungen": one column a party (show_start_column and take_start_column move the
// values).
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include "editor/editor_document.h"
#include "editor/game_tables.h"
#include "editor/mission_sheet_pages.h"
#include "editor/ui/dialog_controls.h"
#include "editor/ui/mission_sheet.h"
#include "editor/ui/qt_text.h"

namespace {

// Control ids of the four columns.
struct ColumnIds {
  int side, aiType, deploymentArea, specialArea, gold, goldSpin, maxTroops, maxTroopsSpin;
  int kinds[8];  // bits 0..7
};
// Row p serves party p. The entries are filled in by position, so their order must match the
// fields of ColumnIds; the last eight follow the bits, which makes 1126 the box for bit 7 in the
// second column.
constexpr ColumnIds kColumns[kMissionParties] = {
    {1104, 1112, 1106, 1129, 1107, 1108, 1109, 1110, {1111, 1116, 1113, 1114, 1115, 1117, 1118, 1125}},
    {1140, 1176, 1147, 1153, 1142, 1143, 1144, 1145, {1146, 1151, 1148, 1149, 1150, 1119, 1120, 1126}},
    {1152, 1177, 1159, 1165, 1154, 1155, 1156, 1157, {1158, 1163, 1160, 1161, 1162, 1121, 1122, 1127}},
    {1164, 1178, 1171, 1179, 1166, 1167, 1168, 1169, {1170, 1175, 1172, 1173, 1174, 1123, 1124, 1128}},
};

// The position is the number held in StartColumn's side, from 0 "Neutral" to 11 "Amazonen", so the
// order must not change.
const char* const kSides[] = {"Neutral", "Imperium",    "Monster", "Zwerge", "Orks",   "Imperium (böse)",
                              "Elfen",   "Dunkelelfen", "Theiner", "Isthak", "Räuber", "Amazonen"};
// The position is the bit in troopKinds: "Magier" is bit 3, value 8.
const char* const kKinds[] = {"Reiter", "Fußtruppen", "Arbeiter",   "Magier",
                              "Helden", "Artillerie", "Großgeräte", "keine Magie"};

QString ctl(int id) { return QString("ctl_%1").arg(id); }

// "leer" takes index 0, so index n is area n and the box index needs no conversion; the range is 0
// to 13.
QComboBox* area_combo(int id, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(ctl(id));
  c->addItem("leer");
  for (int a = 1; a <= 13; ++a) c->addItem(QString("Gebiet %1").arg(a));
  return c;
}

// An edit with its spin button: the spin steps 0..1000 by 10 and writes the edit; the edit may hold
// any number, which the record keeps.
struct NumberEdit {
  QLineEdit* edit = nullptr;
  QSpinBox* spin = nullptr;

  NumberEdit(int editId, int spinId, QWidget* parent) {
    edit = new QLineEdit(parent);
    edit->setObjectName(ctl(editId));
    edit->setValidator(new QIntValidator(-32768, 32767, edit));
    spin = new QSpinBox(parent);
    spin->setObjectName(ctl(spinId));
    spin->setRange(0, 1000);
    spin->setSingleStep(10);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    edit->setMinimumWidth(56);
    spin->setFixedWidth(22);  // only its arrows: the edit shows the number
    // The handlers capture the widgets and not this NumberEdit, so they do not depend on its
    // lifetime.
    QObject::connect(spin, &QSpinBox::valueChanged, edit, [e = edit](int v) { e->setText(QString::number(v)); });
    QObject::connect(edit, &QLineEdit::textChanged, spin, [s = spin](const QString& text) {
      // Keeps the two handlers from answering each other. For a typed 1500 the spin box can only
      // hold 1000; unblocked, it would report that change and write 1000 over the edit. Blocked,
      // the edit keeps 1500 and the next step down gives 990.
      const QSignalBlocker quiet(s);
      s->setValue(text.toInt());
    });
  }
  // Only the edit is set; its textChanged handler brings the spin box along.
  void show(int32_t value) const { edit->setText(QString::number(value)); }
  // Reads the edit, not the spin box, so numbers outside 0..1000 survive. An empty edit gives 0.
  int32_t value() const { return edit->text().toInt(); }
};

// The Qt widgets belong to the column's group box, but the two NumberEdit objects are plain
// structs that the page has to delete itself.
struct Column {
  QComboBox* side = nullptr;
  QComboBox* aiType = nullptr;
  QComboBox* deploymentArea = nullptr;
  QComboBox* specialArea = nullptr;
  NumberEdit* gold = nullptr;
  NumberEdit* maxTroops = nullptr;
  QCheckBox* kinds[8] = {};
};

// Holds one Column of controls and one StartColumn of values for each party, both indexed by
// party. show_values() loads the values and fills the controls; take_values() writes them back for
// all parties at once, and relies on an earlier show_values() for whatever a box without a choice
// cannot supply.
class StartPageWidget : public MissionSheetPage {
 public:
  explicit StartPageWidget(QWidget* parent) : MissionSheetPage(parent) {
    auto* layout = new QGridLayout(this);
    for (int p = 0; p < kMissionParties; ++p) layout->addWidget(make_column(p), 0, p);
  }
  // Frees just the structs; their edits and spin boxes are children of the group box and go with
  // it when the QWidget base is destroyed.
  ~StartPageWidget() override {
    for (Column& c : columns_) {
      delete c.gold;
      delete c.maxTroops;
    }
  }

  void show_values() override {
    for (int p = 0; p < kMissionParties; ++p) {
      values_[p] = show_start_column(editorDoc.missionParameters, p);
      Column& c = columns_[p];
      c.side->setCurrentIndex(values_[p].side);
      c.aiType->clear();  // the table may have been loaded since the page was made
      // Bounded by the table's capacity as well as its count, so a larger count cannot lead past
      // the array. Each line is added without gaps, which keeps the box index equal to the table
      // line.
      for (int32_t line = 0; line < aiTypeNameCount && line < kAiTypeNameSlots; ++line) {
        const AiTypeName& t = aiTypeNames[line];
        c.aiType->addItem(qt_text(std::string_view(t.name, strnlen(t.name, sizeof t.name))));
      }
      // Has to follow the refill: clear() drops the choice, and an index can only be selected once
      // its entry exists.
      c.aiType->setCurrentIndex(values_[p].aiTypeLine);
      c.deploymentArea->setCurrentIndex(values_[p].deploymentArea);
      c.specialArea->setCurrentIndex(values_[p].specialArea);
      c.gold->show(values_[p].gold);
      c.maxTroops->show(values_[p].maxTroops);
      // The shift binds tighter than the &, so this tests bit b: troopKinds 5 checks "Reiter" (bit
      // 0) and "Arbeiter" (bit 2).
      for (int b = 0; b < 8; ++b) c.kinds[b]->setChecked(values_[p].troopKinds >> b & 1);
    }
  }

  // A combo without a choice keeps the record's value.
  void take_values() override {
    for (int p = 0; p < kMissionParties; ++p) {
      StartColumn& v = values_[p];
      const Column& c = columns_[p];
      take_choice(c.side, v.side);
      // Taken without take_choice, so a box with no choice passes -1 on to take_start_column.
      v.aiTypeLine = c.aiType->currentIndex();
      take_choice(c.deploymentArea, v.deploymentArea);
      take_choice(c.specialArea, v.specialArea);
      v.gold = c.gold->value();
      v.maxTroops = c.maxTroops->value();
      // Rebuilt from zero so that an unchecked box clears its bit. The eight boxes cover the whole
      // byte, and no other bits are lost.
      v.troopKinds = 0;
      for (int b = 0; b < 8; ++b)
        if (c.kinds[b]->isChecked()) v.troopKinds |= static_cast<uint8_t>(1 << b);
      take_start_column(editorDoc.missionParameters, p, v);
    }
  }

 private:
  // Creates the controls of party p and stores them in columns_[p]. show_values() and
  // take_values() use these pointers without a test, so the constructor has to call this for every
  // party.
  QGroupBox* make_column(int p) {
    const ColumnIds& ids = kColumns[p];
    Column& c = columns_[p];
    auto* box = new QGroupBox(QString("Partei %1").arg(p + 1), this);
    auto* grid = new QGridLayout(box);
    c.side = new QComboBox(box);
    c.side->setObjectName(ctl(ids.side));
    for (const char* s : kSides) c.side->addItem(QString::fromUtf8(s));
    c.aiType = new QComboBox(box);
    c.aiType->setObjectName(ctl(ids.aiType));
    c.deploymentArea = area_combo(ids.deploymentArea, box);
    c.specialArea = area_combo(ids.specialArea, box);
    c.gold = new NumberEdit(ids.gold, ids.goldSpin, box);
    c.maxTroops = new NumberEdit(ids.maxTroops, ids.maxTroopsSpin, box);
    int row = 0;
    grid->addWidget(c.side, row++, 0, 1, 2);
    grid->addWidget(c.aiType, row++, 0, 1, 2);
    grid->addWidget(new QLabel("Aufstellgebiet:", box), row++, 0, 1, 2);
    grid->addWidget(c.deploymentArea, row++, 0, 1, 2);
    grid->addWidget(new QLabel("Spezialgebiet:", box), row++, 0, 1, 2);
    grid->addWidget(c.specialArea, row++, 0, 1, 2);
    for (auto [label, number] : {std::pair{"Gold:", c.gold}, std::pair{"Eht:", c.maxTroops}}) {
      // row is not advanced here, because the label shares its line with the edits added below,
      // which then move it on.
      grid->addWidget(new QLabel(label, box), row, 0);
      auto* edits = new QHBoxLayout;
      edits->addWidget(number->edit);
      edits->addWidget(number->spin);
      grid->addLayout(edits, row++, 1);
    }
    for (int b = 0; b < 8; ++b) {
      c.kinds[b] = new QCheckBox(QString::fromUtf8(kKinds[b]), box);
      c.kinds[b]->setObjectName(ctl(ids.kinds[b]));
      grid->addWidget(c.kinds[b], row++, 0, 1, 2);
    }
    return box;
  }

  Column columns_[kMissionParties];
  StartColumn values_[kMissionParties];
};

}  // namespace

// The caller gets only the MissionSheetPage interface; the page itself is owned by its Qt parent.
MissionSheetPage* make_start_page(QWidget* parent) { return new StartPageWidget(parent); }
