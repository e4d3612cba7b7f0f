/*
 * Builds the mission dialog from four tab pages and moves values between them and the document.
 * One page is active at a time: a tab change takes the old page's values before the new page shows
 * its own, so a page can show what another has just stored. apply() therefore needs to take only
 * the active page, and adds the microcode text, which no tab change stores.
 */
#include "editor/ui/mission_sheet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/dialog_info_texts.h"
#include "editor/editor_document.h"
#include "editor/ui/dialog_controls.h"
#include "editor/ui/multiline_text.h"

namespace {

// "Microcode": the designer's own global event code; it has no values to show or take on a page
// change, only on apply.
class MicrocodePage : public MissionSheetPage {
 public:
  explicit MicrocodePage(QWidget* parent) : MissionSheetPage(parent) {
    edit_ = new QPlainTextEdit(this);
    edit_->setObjectName("ctl_1000");
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    opened_ = editorDoc.missionMicrocodeText;
    show_stored_text(*edit_, opened_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
  }
  void show_values() override {}
  void take_values() override {}
  void apply() { apply_mission_microcode(text_to_store(*edit_, opened_)); }

 private:
  QPlainTextEdit* edit_ = nullptr;
  std::string opened_;  // the text shown at the opening; left alone it keeps its bytes
};

}  // namespace

MissionSheet::MissionSheet(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Globale Missionsparameter");
  tabs_ = new QTabWidget(this);
  tabs_->addTab(make_environment_page(tabs_), "Environment");
  tabs_->addTab(make_start_page(tabs_), "Startbedingungen");
  tabs_->addTab(make_victory_page(tabs_), "Siegbedingungen");
  tabs_->addTab(new MicrocodePage(tabs_), "Microcode");
  // Adding the first tab makes it current before page_changed is connected, so page 0 has to be
  // filled by hand.
  static_cast<MissionSheetPage*>(tabs_->widget(0))->show_values();
  connect(tabs_, &QTabWidget::currentChanged, this, &MissionSheet::page_changed);

  QHBoxLayout* buttons = ok_cancel_row(this);
  QPushButton* applyButton = command_button("Übernehmen", 12321, this);
  connect(applyButton, &QPushButton::clicked, this, &MissionSheet::apply);
  buttons->addWidget(applyButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(buttons);
}

QWidget* MissionSheet::page(int index) const { return tabs_->widget(index); }

void MissionSheet::page_changed(int index) {
  if (index < 0) return;
  // Until the next line active_ still names the page being left; setting it earlier would take
  // values from controls not yet filled.
  static_cast<MissionSheetPage*>(tabs_->widget(active_))->take_values();
  active_ = index;
  static_cast<MissionSheetPage*>(tabs_->widget(active_))->show_values();
}

void MissionSheet::apply() {
  static_cast<MissionSheetPage*>(tabs_->widget(active_))->take_values();
  // The cast relies on the tab order of the constructor: index 3 must stay the MicrocodePage.
  static_cast<MicrocodePage*>(tabs_->widget(3))->apply();
}

void MissionSheet::accept() {
  apply();
  QDialog::accept();
}

void show_mission_parameters() {
  MissionSheet sheet(QApplication::activeWindow());
  sheet.exec();
}
