// The sheet "Globale Missionsparameter": the pages "Environment", "Startbedingungen",
// "Siegbedingungen" and "Microcode" over the document's mission record. A page shows the record's
// values when it becomes active and takes its controls' values into the record when it is left (by
// changing the page, OK or "Übernehmen"); the microcode text is taken on OK and "Übernehmen".
// "Abbrechen" takes nothing that is still only in the controls.
#pragma once

#include <QDialog>
#include <QWidget>

class QPlainTextEdit;
class QTabWidget;

// One page: its controls' ids are those of its own dialog template, so tests find them within it.
class MissionSheetPage : public QWidget {
 public:
  using QWidget::QWidget;
  virtual void show_values() = 0;
  virtual void take_values() = 0;
};

// Page widgets (mission_sheet_environment.cpp, mission_sheet_start.cpp, mission_sheet_victory.cpp).
MissionSheetPage* make_environment_page(QWidget* parent);
MissionSheetPage* make_start_page(QWidget* parent);
MissionSheetPage* make_victory_page(QWidget* parent);

class MissionSheet : public QDialog {
 public:
  explicit MissionSheet(QWidget* parent = nullptr);

  QTabWidget* tabs() const { return tabs_; }
  // Page 0 "Environment" .. 3 "Microcode".
  QWidget* page(int index) const;

  // "Übernehmen": the active page's values and the microcode text go into the document.
  void apply();
  void accept() override;

 private:
  void page_changed(int index);

  QTabWidget* tabs_ = nullptr;
  QPlainTextEdit* microcode_ = nullptr;
  int active_ = 0;
};

// "Globale Missionsparameter" over the main window, modal (editorUiHooks.missionParameters).
void show_mission_parameters();
