// The two dialogs the page "Siegbedingungen" opens for its selected condition: "Infotexte" (the
// three victory texts of the condition's slot) and "Siegbedingungparameter" (its values).
#pragma once

#include <QDialog>

#include "editor/dialog_info_texts.h"
#include "editor/mission_sheet_pages.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// "Infotexte" of slot, list (0 primary) and party: OK replaces the three texts, "Abbrechen" keeps
// them.
class InfoTextsDialog : public QDialog {
 public:
  InfoTextsDialog(int32_t slot, int32_t list, int32_t party, QWidget* parent = nullptr);
  void accept() override;

 private:
  int32_t slot_, list_, party_;
  InfoTexts opened_;               // the texts shown at the opening; those left alone keep their bytes
  QPlainTextEdit* edits_[3] = {};  // "ctl_1000" .. "ctl_1002"
};

// "Siegbedingungparameter" of the primary condition in `slot` of `party`: only the groups its kind
// uses are enabled; "Setzen" takes the troop or object from the selection; "Schließen" stores the
// fields into the condition's two values.
class VictoryParamsDialog : public QDialog {
 public:
  VictoryParamsDialog(int32_t party, int32_t slot, QWidget* parent = nullptr);
  void accept() override;

 private:
  void show_troop();
  void show_object();

  int32_t party_, slot_, kind_;
  VictoryValues values_;
  QLineEdit* percent_ = nullptr;  // "ctl_1145"
  QLineEdit* troop_ = nullptr;    // "ctl_1000"
  QComboBox* area_ = nullptr;     // "ctl_1148"
  QLineEdit* object_ = nullptr;   // "ctl_1001"
  QComboBox* item_ = nullptr;     // "ctl_1150", each entry's sfxInfos index as its data
  QLineEdit* time_ = nullptr;     // "ctl_1002"
};
