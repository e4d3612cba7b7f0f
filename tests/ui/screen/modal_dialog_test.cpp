/*
 * Runs the confirmation and message boxes against a scripted input poll and checks which events
 * end them, what dialogResult holds afterwards and what is on screen meanwhile. run returns the
 * number of polls, which equals the events taken, nested dialogs included. onPoll looks at the
 * screen before an event is delivered, so entry 0 of a recording is the first drawing and entry n
 * the state after n events. UF_MODAL_DIALOG in uiFlags keeps a dialog running, and clearing it
 * ends the dialog.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "platform/testing/text_recorder.h"
#include "screen_fixture.h"
#include "ui/screen/message_boxes.h"
#include "ui/screen/modal_dialog.h"

namespace modal_dialog_test {

using namespace screentest;

namespace {

constexpr uint16_t kBackground = 0x0001;
constexpr uint16_t kBoxFrame = piece_colour(5, 1);  // the box's top-left corner at (356, 253)
char kQuestion[] = "Wirklich beenden?";

ScriptedEvent click(int32_t x, int32_t y) { return ScriptedEvent{IE_MOUSE, x, y, 1}; }
constexpr int32_t kButtonY = 465;

class ModalDialog : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    clear_screen(kBackground);
    // Overwrites the whole word, so UF_MODAL_DIALOG starts out clear.
    uiFlags = 1;
  }
  // Runs the box over the script; the number of events it took.
  int run(ModalDialogProc proc, std::vector<ScriptedEvent> events, char* text = kQuestion) {
    scriptedEvents.assign(events.begin(), events.end());
    pollCount = 0;
    run_modal_dialog(proc, text);
    return pollCount;
  }
};

TEST_F(ModalDialog, AConfirmationBoxEndsOnlyOnAPressOverOneOfItsButtons) {
  struct Case {
    ScriptedEvent event;
    bool ends;
    int32_t result;
  };
  // OK takes x 391 to 491 and Abbrechen x 533 to 633. Their rows start at 451, and 480 is already
  // below them. The last four cases lie over OK but lack either the mouse event or the button held
  // down, and both are needed.
  const Case cases[] = {
      {click(391, kButtonY), true, 1},
      {click(491, kButtonY), true, 1},
      {click(441, 451), true, 1},
      {click(533, kButtonY), true, 0},
      {click(633, kButtonY), true, 0},
      {click(390, kButtonY), false, 0},
      {click(492, kButtonY), false, 0},
      {click(441, 450), false, 0},
      {click(441, 480), false, 0},
      {click(580, 480), false, 0},
      {{IE_MOUSE, 441, kButtonY, 0}, false, 0},
      {{IE_KEY, 441, kButtonY, 1}, false, 0},
      {{IE_TIMER, 441, kButtonY, 1}, false, 0},
      {{SC_OPTIONS, 441, kButtonY, 1}, false, 0},
  };
  for (const Case& c : cases) {
    // 7 is neither answer, so a box that never writes its result is caught.
    dialogResult = 7;
    // A box that goes on is ended by "Abbrechen" after it.
    const int events = run(confirm_box_proc, {c.event, click(560, kButtonY)});
    EXPECT_EQ(events, c.ends ? 1 : 2) << c.event.x << "," << c.event.y << " event " << c.event.code;
    EXPECT_EQ(dialogResult, c.result) << c.event.x << "," << c.event.y << " event " << c.event.code;
    EXPECT_FALSE(plat::flags_test(uiFlags, UF_MODAL_DIALOG));
  }
}

TEST_F(ModalDialog, AMessageBoxEndsOnAnyEventWithTheButtonHeldOverOk) {
  // Unlike in the confirmation box, the event code does not matter here, only the button state and
  // the position. OK takes x 462 to 562 in this box, so 461 misses and (562, 479) still hits.
  for (int32_t code : {IE_MOUSE, IE_KEY, IE_TIMER}) {
    EXPECT_EQ(run(message_box_proc, {{code, 462, kButtonY, 1}}), 1) << code;
    EXPECT_EQ(dialogResult, 1) << code;
  }
  // Up, or beside the button: it goes on (here until a press over the right edge).
  EXPECT_EQ(run(message_box_proc, {{IE_MOUSE, 500, kButtonY, 0}, click(461, kButtonY), click(562, 479)}), 3);
  EXPECT_EQ(dialogResult, 1);
}

TEST_F(ModalDialog, TheBoxShowsAtOnceAndAPassThatEndsItLeavesTheFrozenPicture) {
  std::vector<std::string> seen;
  std::vector<uint16_t> corner;
  onPoll = [&] {
    std::string line;
    for (const plat::gdi::TextCall& c : drawn_texts()) line += c.text + "|";
    seen.push_back(line);
    corner.push_back(back_pixel(358, 255));
  };
  // The first event leaves the box open and the second confirms it, so both recordings are made
  // with the box on screen.
  run(confirm_box_proc, {{IE_MOUSE, 10, 10, 0}, click(391, kButtonY)});
  // Drawn before the first event came, not only with it.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::string(kQuestion) + "|OK|OK|Abbrechen|Abbrechen|");
  EXPECT_EQ(corner[0], kBoxFrame);
  EXPECT_EQ(corner[1], kBoxFrame);
  // The pass that ended it drew no box: the frozen picture is back.
  EXPECT_EQ(back_pixel(358, 255), kBackground);
}

TEST_F(ModalDialog, TheButtonUnderTheMouseIsDrawnLit) {
  std::vector<uint16_t> okFill, cancelFill;
  onPoll = [&] {
    // Beside the labels.
    okFill.push_back(back_pixel(395, 453));
    cancelFill.push_back(back_pixel(537, 453));
  };
  run(confirm_box_proc, {{IE_MOUSE, 441, kButtonY, 0}, {IE_MOUSE, 583, kButtonY, 0}, click(583, kButtonY)});
  // Entry 0 stays unchecked because it comes before any scripted mouse position. After the first
  // event the mouse is over OK, which is filled in style 6 while Abbrechen keeps style 5; after
  // the second they change places.
  ASSERT_EQ(okFill.size(), 3u);
  EXPECT_EQ(okFill[1], piece_colour(6, 0));
  EXPECT_EQ(cancelFill[1], piece_colour(5, 0));
  EXPECT_EQ(okFill[2], piece_colour(5, 0));
  EXPECT_EQ(cancelFill[2], piece_colour(6, 0));
}

TEST_F(ModalDialog, ALongMessageIsClippedAtTheBottomOfItsTextArea) {
  std::string text;
  for (int i = 0; i < 80; ++i) text += "Eine lange Meldung ";
  int textRows = 0, belowRows = 0;
  onPoll = [&] {
    // The second poll sees the box redrawn after the first event. Text is black, so a row counts
    // once it has a zero pixel: rows 300 to 429 may hold text, 430 to 449 must not.
    if (pollCount != 2) return;
    for (int32_t y = 300; y < 450; ++y) {
      bool black = false;
      for (int32_t x = 370; x < 654 && !black; x += 1) black = back_pixel(x, y) == 0;
      (y < 430 ? textRows : belowRows) += black ? 1 : 0;
    }
  };
  run(message_box_proc, {{IE_MOUSE, 10, 10, 0}, click(500, kButtonY)}, text.data());
  // Keeps the test from passing merely because no text was drawn.
  EXPECT_GT(textRows, 60);
  EXPECT_EQ(belowRows, 0);
}

// An outer dialog that opens a message box on its first event and ends on its second (the
// runner's first pass, without an event, only draws).
std::vector<std::string> outerLog;
char kInner[] = "Innen";
void outer_proc(int type, int, int32_t event, void*) {
  if (type == DIALOG_OPEN) {
    dialogResult = 0;
    return;
  }
  if (event == IE_NONE) return;
  outerLog.push_back("event " + std::to_string(event));
  // The log has one entry only at the first event. At the second it has three, so control reaches
  // the clearing of the flag below.
  if (outerLog.size() == 1) {
    run_modal_dialog(message_box_proc, kInner);
    // The inner box ended by having the shared flag cleared; the log records whether the runner
    // set it again for the outer dialog.
    outerLog.push_back("inner " + std::to_string(dialogResult) +
                       (plat::flags_test(uiFlags, UF_MODAL_DIALOG) ? " outer running" : " outer ended"));
    return;
  }
  plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
}

TEST_F(ModalDialog, ADialogOpenedInsideAnotherLeavesTheOuterOneRunning) {
  outerLog.clear();
  EXPECT_EQ(run(outer_proc, {{IE_TIMER}, click(500, kButtonY), {IE_KEY}}), 3);
  EXPECT_EQ(outerLog, (std::vector<std::string>{"event 3", "inner 1 outer running", "event 2"}));
  EXPECT_FALSE(plat::flags_test(uiFlags, UF_MODAL_DIALOG));
}

TEST_F(ModalDialog, ARunnerInsideAModalLoopSetsItsBitAgainWhenItEnds) {
  plat::flags_set(uiFlags, UF_MODAL_DIALOG);
  run(message_box_proc, {click(500, kButtonY)});
  EXPECT_TRUE(plat::flags_test(uiFlags, UF_MODAL_DIALOG));
}

std::vector<int32_t> eventsSeen;
void recording_confirm(int type, int reserved, int32_t event, void* text) {
  if (type == DIALOG_EVENT && event != IE_NONE) eventsSeen.push_back(event);
  confirm_box_proc(type, reserved, event, text);
}

TEST_F(ModalDialog, ASystemCommandDuringADialogGoesToItAndNoFurther) {
  eventsSeen.clear();
  // SC_SAVE arrives with the button held over OK and still does not confirm. Afterwards inputEvent
  // is back at IE_NONE, so the commands are not left for code behind the dialog.
  EXPECT_EQ(run(recording_confirm, {{SC_SAVE, 441, kButtonY, 1}, {SC_LOAD}, click(583, kButtonY)}), 3);
  EXPECT_EQ(eventsSeen, (std::vector<int32_t>{SC_SAVE, SC_LOAD, IE_MOUSE}));
  EXPECT_EQ(inputEvent.load(), IE_NONE);
  EXPECT_EQ(dialogResult, 0);
}

TEST_F(ModalDialog, AStopRequestForTheTimerThreadEndsTheDialogUnanswered) {
  // The stop bit is set during the first poll, whose click lies above the buttons. The second
  // click would confirm, but it is never taken, so the result is 0.
  onPoll = [] { plat::flags_set(threadStop, 1u << SLOT_TIMER); };
  EXPECT_EQ(run(confirm_box_proc, {click(441, 440), click(441, kButtonY)}), 1);
  // threadStop is global; a bit left set here could end dialogs in later tests.
  threadStop = 0;
  EXPECT_EQ(dialogResult, 0);
  EXPECT_FALSE(plat::flags_test(uiFlags, UF_MODAL_DIALOG));
}

TEST_F(ModalDialog, ANullProcedureDoesNothing) {
  dialogResult = 5;
  EXPECT_EQ(run(nullptr, {}), 0);
  EXPECT_EQ(dialogResult, 5);
  EXPECT_FALSE(plat::flags_test(uiFlags, UF_MODAL_DIALOG));
}

class SmallScreenDialog : public ModalDialog {
 protected:
  // The mode is chosen in the constructor because GoogleTest builds the fixture before it calls
  // SetUp, which creates the display from these two values.
  SmallScreenDialog() {
    modeWidth = 800;
    modeHeight = 600;
  }
};

TEST_F(SmallScreenDialog, TheBoxesRunOnAnEightHundredPixelScreen) {
  std::vector<uint16_t> corner;
  onPoll = [&] { corner.push_back(back_pixel(358, 255)); };
  EXPECT_EQ(run(message_box_proc, {{IE_MOUSE, 10, 10, 0}, click(500, kButtonY)}), 2);
  EXPECT_EQ(dialogResult, 1);
  ASSERT_EQ(corner.size(), 2u);
  EXPECT_EQ(corner[1], kBoxFrame);
}

}  // namespace
}  // namespace modal_dialog_test
