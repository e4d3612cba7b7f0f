// The page "Siegbedingungen": the primary victory conditions of the chosen party. Every button acts
// on the mission record at once, so the page has nothing to take when it is left.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/editor_document.h"
#include "editor/ui/dialog_controls.h"
#include "editor/ui/mission_sheet.h"
#include "editor/ui/mission_sheet_dialogs.h"
#include "editor/ui/qt_text.h"
#include "editor/victory_conditions.h"

namespace {

// The row number is the kind number: the constructor fills kinds_ from this array in order, and
// the add button hands the selected row straight to add_victory_condition. Reordering the names
// would therefore add a different condition from the one shown. The literals are read as UTF-8,
// hence QString::fromUtf8.
const char* const kKindNames[kVictoryConditionKinds] = {"Töte alle Gegner aus",
                                                        "Töte Teil aller Gegner",
                                                        "Töte Einheit",
                                                        "Beschütze Einheit",
                                                        "Teil überlebt",
                                                        "Erreiche Gebiet",
                                                        "Einheit erreicht Gebiet",
                                                        "Alle erreichen Gebiet",
                                                        "Zerstöre Objekt",
                                                        "Beschütze Objekt",
                                                        "Finde Gegenstand",
                                                        "Gegenstand retten",
                                                        "Zeitlimit",
                                                        "Beschütze Arbeiter",
                                                        "Betrete Gebiet"};

// Keeps no copy of the conditions: the buttons work on the mission record for party(), and
// show_values rebuilds the list from it. A row of conditions_ doubles as the slot number in that
// record, so the lines must appear in slot order from 0.
class VictoryPageWidget : public MissionSheetPage {
 public:
  explicit VictoryPageWidget(QWidget* parent) : MissionSheetPage(parent) {
    party_ = new QComboBox(this);
    party_->setObjectName("ctl_1114");
    for (int p = 1; p <= kMissionParties; ++p) party_->addItem(QString("Partei %1").arg(p));
    kinds_ = new QListWidget(this);
    kinds_->setObjectName("ctl_1140");
    for (const char* name : kKindNames) kinds_->addItem(QString::fromUtf8(name));
    auto* goal = new QGroupBox("Missionsziel", this);
    conditions_ = new QListWidget(goal);
    conditions_->setObjectName("ctl_1141");
    (new QVBoxLayout(goal))->addWidget(conditions_);

    QPushButton* add = command_button(">", 1142, this);
    QPushButton* remove = command_button("<", 1143, this);
    QPushButton* properties = command_button("Eigenschaften...", 1144, this);
    QPushButton* texts = command_button("Texte...", 1145, this);
    // Connected only after the combo is filled: adding the first entry makes it current and emits
    // this signal, which would run show_values while conditions_ is still null.
    connect(party_, &QComboBox::currentIndexChanged, this, &VictoryPageWidget::show_values);
    connect(add, &QPushButton::clicked, this, [this] {
      if (kinds_->currentRow() >= 0) add_victory_condition(party(), kinds_->currentRow());
      show_values();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
      remove_victory_condition(party(), conditions_->currentRow());
      show_values();
    });
    connect(properties, &QPushButton::clicked, this, [this] {
      const int slot = conditions_->currentRow();
      if (slot < 0) return;
      const int kind = editorDoc.missionParameters.conditionKind[slot][party()];
      // Kind 0 ("Töte alle Gegner aus") and values outside the table open no parameter dialog.
      if (kind < 1 || kind >= kVictoryConditionKinds) return;
      VictoryParamsDialog(party(), slot, this).exec();
      // The edited parameters may change the description, so the lines are built again.
      show_values();
    });
    connect(texts, &QPushButton::clicked, this, [this] {
      const int slot = conditions_->currentRow();
      if (slot >= 0) InfoTextsDialog(slot, 0, party(), this).exec();
    });

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addWidget(party_, 0, 0, 1, 3);
    layout->addWidget(kinds_, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(goal, 1, 2);
    auto* below = new QHBoxLayout;
    below->addStretch();
    below->addWidget(properties);
    below->addWidget(texts);
    layout->addLayout(below, 2, 0, 1, 3);
  }

  // Redraws the chosen party's conditions.
  void show_values() override {
    // Has to be read before clear(), which resets the current row to -1.
    const int selected = conditions_->currentRow();
    conditions_->clear();
    for (const std::string& line : describe_victory_condition(0, party())) conditions_->addItem(qt_text(line));
    // Keeps the selection on the same row number, or on the last row if the list got shorter: with
    // row 3 selected and three lines left, min(3, 2) selects row 2. An empty list gives -1, no
    // selection, and a previous -1 stays -1.
    conditions_->setCurrentRow(std::min(selected, conditions_->count() - 1));
  }
  void take_values() override {}

 private:
  // Zero-based, so "Partei 1" is party 0. A combo without a current entry reports -1, which counts
  // as party 0 too.
  int party() const { return std::max(party_->currentIndex(), 0); }

  QComboBox* party_ = nullptr;
  QListWidget* kinds_ = nullptr;
  QListWidget* conditions_ = nullptr;
};

}  // namespace

MissionSheetPage* make_victory_page(QWidget* parent) { return new VictoryPageWidget(parent); }
