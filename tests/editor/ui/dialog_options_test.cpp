// "Optionen" through its dialog: the boxes show and store the options, the interval keeps its value
// for a text that is no number, and OK renews the toolbar toggles and the autosave timer.
#include "editor/ui/dialog_options.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "editor/editor_options.h"
#include "editor/ui/frame_state.h"
#include "ui_test_support.h"

namespace {

// Ties each check box to the global option behind it and runs the dialog against a view that
// counts timer restarts. Options are set before a dialog is built, the controls are changed, and
// button 1 or 2 decides whether the globals follow. The counter tells a stored dialog, which
// restarts the timer once, from a cancelled one, which leaves it alone.
struct TimerCountingView : uitest::RecordingFrameView {
  int timerRestarts = 0;
  void restart_autosave_timer() override { ++timerRestarts; }
};

struct OptionBox {
  const char* name;
  int32_t* option;
};
// Pairs an object name with the address of its option; the loops below take their cases from here,
// so a box missing in the table is not tested.
const OptionBox kBoxes[] = {
    {"ctl_1016", &wholeBigTiles},   {"ctl_1025", &autoTransitions},   {"ctl_1027", &randomTiles},
    {"ctl_1026", &showTransitions}, {"ctl_1028", &mainAnimation},     {"ctl_1017", &mouseScroll},
    {"magnetSnap", &magnetSnap},    {"ctl_1029", &showAdjacentTiles}, {"ctl_1071", &keepHeight},
    {"ctl_1031", &autosaveOn},      {"ctl_1170", &overviewVisibility}};

class OptionsDialogTest : public ::testing::Test {
 protected:
  uitest::UiState ui;
  TimerCountingView view;
};

TEST_F(OptionsDialogTest, EveryBoxShowsItsOptionAndOkStoresItsFlippedState) {
  // Alternating 0 and 1 tests both directions in one run: options at an even index start at 0 and
  // must end at 1, the others the reverse.
  for (size_t i = 0; i < std::size(kBoxes); ++i) *kBoxes[i].option = static_cast<int32_t>(i % 2);
  OptionsDialog dialog(nullptr);
  for (const OptionBox& box : kBoxes) {
    auto* check = dialog.findChild<QCheckBox*>(box.name);
    ASSERT_NE(check, nullptr) << box.name;
    EXPECT_EQ(check->isChecked(), *box.option != 0) << box.name;
    check->setChecked(!check->isChecked());
  }
  dialog.findChild<QPushButton*>("ctl_1")->click();
  for (size_t i = 0; i < std::size(kBoxes); ++i) EXPECT_EQ(*kBoxes[i].option, i % 2 == 0 ? 1 : 0) << kBoxes[i].name;
  // randomTiles has index 2 and ends at 1, autoTransitions has index 1 and ends at 0, so one
  // button must be pressed and the other released.
  EXPECT_EQ(tool_button(kCmdRandomTiles).pressed, randomTiles != 0);
  EXPECT_EQ(tool_button(kCmdAutoTransitions).pressed, autoTransitions != 0);
  EXPECT_EQ(view.timerRestarts, 1);
  EXPECT_GE(view.mapRepaints, 1);
}

TEST_F(OptionsDialogTest, TheIntervalTakesANumberAndKeepsItsValueOtherwise) {
  struct Case {
    const char* text;
    int32_t minutes;
  };
  // The order counts, since each case starts from the value the last one left: "abc" and the empty
  // text keep the 30 of the first case.
  const Case cases[] = {{"30", 30}, {"abc", 30}, {"", 30}, {"7", 7}};
  autosaveMinutes = 15;
  for (const Case& c : cases) {
    OptionsDialog dialog(nullptr);
    dialog.findChild<QLineEdit*>("ctl_1000")->setText(c.text);
    dialog.findChild<QPushButton*>("ctl_1")->click();
    EXPECT_EQ(autosaveMinutes, c.minutes) << c.text;
  }
}

TEST_F(OptionsDialogTest, CancelKeepsEveryOption) {
  randomTiles = 1;
  autosaveMinutes = 15;
  OptionsDialog dialog(nullptr);
  dialog.findChild<QCheckBox*>("ctl_1027")->setChecked(false);
  dialog.findChild<QLineEdit*>("ctl_1000")->setText("3");
  dialog.findChild<QPushButton*>("ctl_2")->click();
  EXPECT_EQ(randomTiles, 1);
  EXPECT_EQ(autosaveMinutes, 15);
  EXPECT_EQ(view.timerRestarts, 0);
}

}  // namespace
