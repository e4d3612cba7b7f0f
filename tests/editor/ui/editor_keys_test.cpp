/*
 * Feeds key codes to the editor's key handler and checks the hook calls logged in uitest::hookLog
 * or the editor state that changed. Tables of KeyCase cover single keys alone, with Ctrl and with
 * Shift; the remaining tests cover modes, dialogs, tool windows and the modifier flags. Ctrl and
 * Shift are remembered between calls, so a modifier has to be sent before its letter and counts
 * until its key-up, or until a dialog opened with Ctrl clears it.
 */
#include "editor/ui/editor_keys.h"

#include <string>
#include <vector>

#include "editor/ui/frame_state.h"
#include "frame_fixture.h"

namespace {

using Log = std::vector<std::string>;

// The whole log is compared, so calls lists every expected entry in order, and an empty list means
// that the key triggers no hook.
struct KeyCase {
  int32_t key;
  Log calls;
};

class PlainKeyTest : public FrameTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PlainKeyTest, CallsItsAction) {
  handle_editor_key(GetParam().key);
  EXPECT_EQ(uitest::hookLog, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Keys, PlainKeyTest,
                         ::testing::Values(KeyCase{kKeyBackspace, {"undo"}}, KeyCase{kKeyLeft, {"scroll 3"}},
                                           KeyCase{kKeyUp, {"scroll 0"}}, KeyCase{kKeyRight, {"scroll 2"}},
                                           KeyCase{kKeyDown, {"scroll 1"}}, KeyCase{'A', {"palette objects -1"}},
                                           KeyCase{'S', {"palette objects 1"}}, KeyCase{'Q', {"palette tiles -1"}},
                                           KeyCase{'W', {"palette tiles 1"}}, KeyCase{'X', {"palette units 1"}},
                                           KeyCase{'Y', {"palette units -1"}}, KeyCase{'M', {"minimap 2"}},
                                           KeyCase{kKeyF1 + 4, {"refresh overview"}}, KeyCase{'Z', {}},
                                           KeyCase{kKeyF1 + 5, {}}));

class CtrlKeyTest : public FrameTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CtrlKeyTest, CallsItsActionWhileCtrlIsHeld) {
  handle_editor_key(kKeyCtrl);
  handle_editor_key(GetParam().key);
  EXPECT_EQ(uitest::hookLog, GetParam().calls);
}

// "begin undo" has to come before "fill with set", so that the undo step is open when the map
// changes. An arrow key does not scroll while Ctrl is held.
INSTANTIATE_TEST_SUITE_P(Keys, CtrlKeyTest,
                         ::testing::Values(KeyCase{'C', {"copy"}}, KeyCase{'K', {"begin undo", "fill with set"}},
                                           KeyCase{'Z', {"undo"}}, KeyCase{kKeyLeft, {}}, KeyCase{'E', {}}));

class ShiftKeyTest : public FrameTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ShiftKeyTest, CallsItsActionWhileShiftIsHeld) {
  handle_editor_key(kKeyShift);
  handle_editor_key(GetParam().key);
  EXPECT_EQ(uitest::hookLog, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Keys, ShiftKeyTest,
                         ::testing::Values(KeyCase{'H', {"grow height"}}, KeyCase{'K', {"grow tile"}},
                                           KeyCase{'S', {"grow set"}}, KeyCase{'T', {"grow type"}},
                                           KeyCase{kKeyLeft, {}}, KeyCase{kKeyBackspace, {}}));

TEST_F(FrameTest, ModeLettersSwitchModesOnlyWithoutShift) {
  // 'K' comes last and leaves mode 0, so a Shift+O or Shift+E that wrongly switched the mode would
  // show as 1 or 2.
  const std::pair<int32_t, int32_t> letters[] = {{'O', 1}, {'E', 2}, {'K', 0}};
  for (auto [key, mode] : letters) {
    handle_editor_key(key);
    EXPECT_EQ(editorFrame.editMode, mode) << char(key);
  }
  handle_editor_key(kKeyShift);
  handle_editor_key('O');  // Shift+O: the object bases layer, not the mode
  EXPECT_EQ(editorFrame.editMode, 0);
  EXPECT_EQ(editorFrame.viewLayers, 0xF4);
  handle_editor_key('E');
  EXPECT_EQ(editorFrame.editMode, 0);
  // Shift+E adds one layer bit to the value before: 0xF4 | 0x08 = 0xFC.
  EXPECT_EQ(editorFrame.viewLayers, 0xFC);
}

TEST_F(FrameTest, ShiftDoesNotCountWhileCtrlIsHeld) {
  handle_editor_key(kKeyCtrl);
  handle_editor_key(kKeyShift);
  EXPECT_EQ(shiftHeld, 0);
  EXPECT_EQ(ctrlHeld, 1);
  handle_editor_key_up(kKeyCtrl);
  EXPECT_EQ(ctrlHeld, 0);
}

TEST_F(FrameTest, CtrlHAndCtrlOOpenTheirDialogsAndReleaseCtrl) {
  for (int32_t key : {'H', 'O'}) {
    handle_editor_key(kKeyCtrl);
    handle_editor_key(key);
    // The flag is cleared without a key-up, which would go to the opened dialog; left set, it
    // would turn the next plain letter into a Ctrl command.
    EXPECT_EQ(ctrlHeld, 0);
  }
  EXPECT_EQ(uitest::hookLog, (Log{"dialog 110", "dialog 127"}));
}

TEST_F(FrameTest, CtrlSFlipsSelectMode) {
  handle_editor_key(kKeyCtrl);
  handle_editor_key('S');
  EXPECT_EQ(editorFrame.drawMode, 0);
}

TEST_F(FrameTest, UndoKeysDoNothingWhileUnitsArePlaced) {
  select_tool_mode(2);
  handle_editor_key(kKeyBackspace);
  handle_editor_key(kKeyCtrl);
  handle_editor_key('Z');
  // Ctrl is released here so that the Backspace further down arrives as a plain key.
  handle_editor_key_up(kKeyCtrl);
  EXPECT_TRUE(uitest::hookLog.empty());
  // Back in mode 1 the same key undoes again, so it was the unit mode 2 that blocked it.
  select_tool_mode(1);
  handle_editor_key(kKeyBackspace);
  EXPECT_EQ(uitest::hookLog, (Log{"undo"}));
}

TEST_F(FrameTest, EscapeAsksToCloseAndFunctionKeysToggleToolWindows) {
  handle_editor_key(kKeyEscape);
  EXPECT_EQ(view.closes, 1);
  handle_editor_key(kKeyF1);
  handle_editor_key(kKeyF1 + 3);
  // Each function key flips one bit of the starting value 15: F1 bit 0 and F4 bit 3, which leaves
  // 6.
  EXPECT_EQ(windowFlags, 15 ^ 1 ^ 8);
}

TEST_F(FrameTest, ReleasingOtherKeysKeepsTheFlags) {
  handle_editor_key(kKeyShift);
  handle_editor_key_up('A');
  EXPECT_EQ(shiftHeld, 1);
  handle_editor_key_up(kKeyShift);
  EXPECT_EQ(shiftHeld, 0);
}

}  // namespace
