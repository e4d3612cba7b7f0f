/*
 * Sends command numbers to handle_menu_command and checks what each sets off. Work done elsewhere
 * is seen through uitest::hookLog, where hooks leave one text per call in order; changes of state
 * are read from globals such as editorFrame and windowFlags, and repaints and closing from the
 * recording view. Two parameterised tests take their cases from tables, so a further command of
 * either sort needs just a row. The expected values are absolute results, so every test depends on
 * starting from the same state.
 */
#include "editor/ui/menu_commands.h"

#include <string>
#include <vector>

#include "editor/editor_options.h"
#include "editor/ui/frame_state.h"
#include "frame_fixture.h"

namespace {

using Log = std::vector<std::string>;

// A command and the complete log it must leave. An extra call, a lacking one or a changed order
// fails, and an empty list means that no hook may be reached.
struct CommandCase {
  int32_t id;
  Log calls;
};

class CommandTest : public FrameTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, CallsItsWork) {
  handle_menu_command(GetParam().id);
  EXPECT_EQ(uitest::hookLog, GetParam().calls);
}

// The numbers are written out instead of using the kCmd constants, so a constant changed by
// mistake does not change the expectation with it.
INSTANTIATE_TEST_SUITE_P(Document, CommandTest,
                         ::testing::Values(CommandCase{40026, {"new map"}}, CommandCase{40003, {"open map"}},
                                           CommandCase{40025, {"save map as"}}, CommandCase{40012, {"save map"}},
                                           CommandCase{40031, {"export tga"}}, CommandCase{40030, {"print"}},
                                           CommandCase{40036, {"compile"}}, CommandCase{40096, {"batch compile"}},
                                           CommandCase{40022, {"dialog 117"}}, CommandCase{40043, {"dialog 134"}},
                                           CommandCase{40092, {"mission parameters"}},
                                           CommandCase{40015, {"new library"}}, CommandCase{40013, {"open library"}},
                                           CommandCase{40027, {"save library as"}},
                                           CommandCase{40016, {"save library"}},
                                           CommandCase{40014, {"add to library"}}));

// Filling opens an undo step before it touches the cells, and the log fixes that order. The area
// commands are two runs of 13, of which the first and last are tested: setting uses number -
// 40064, so 40077 is area 13, and adding uses number - 40077, so 40078 is area 1.
INSTANTIATE_TEST_SUITE_P(Selection, CommandTest,
                         ::testing::Values(CommandCase{40004, {"begin undo", "fill with set"}},
                                           CommandCase{40035, {"dialog 127"}}, CommandCase{40011, {"dialog 110"}},
                                           CommandCase{40005, {"invert"}}, CommandCase{40006, {"select all"}},
                                           CommandCase{40007, {"clear selection"}}, CommandCase{40008, {"border"}},
                                           CommandCase{40010, {"grow height"}}, CommandCase{40032, {"grow type"}},
                                           CommandCase{40033, {"grow tile"}}, CommandCase{40034, {"grow set"}},
                                           CommandCase{40029, {"copy"}},
                                           CommandCase{40094, {"dialog 152"}},  // cancelled: nothing copied
                                           CommandCase{40065, {"set area 1"}}, CommandCase{40077, {"set area 13"}},
                                           CommandCase{40078, {"add area 1"}}, CommandCase{40090, {"add area 13"}}));

// The overview number is the command minus 40045, so 40050 gives 5. The last three rows must do
// nothing; 40064 lies directly below the first "set area" command and would catch a range that
// starts one too early.
INSTANTIATE_TEST_SUITE_P(ViewsAndTools, CommandTest,
                         ::testing::Values(CommandCase{40020, {"minimap 0"}}, CommandCase{40021, {"minimap 1"}},
                                           CommandCase{40023, {"minimap 2"}}, CommandCase{40095, {"minimap 3"}},
                                           CommandCase{40046, {"overview 1"}}, CommandCase{40050, {"overview 5"}},
                                           CommandCase{1128, {"undo"}}, CommandCase{1129, {"dialog 118"}},
                                           CommandCase{1144, {"dialog 136"}}, CommandCase{40064, {}},
                                           CommandCase{40099, {}}, CommandCase{0, {}}));

TEST_F(FrameTest, CopyWithChosenFieldsCopiesAfterOk) {
  // A leftover choice of fields that the command must replace with -1, all bits set, instead of
  // reusing it. The hook only logs the dialog, so nothing narrows the mask afterwards.
  pasteMask = 5;
  // Answers the dialog with OK. Without it the dialog counts as cancelled and "copy" is not
  // logged, as the table above shows.
  uitest::dialogAnswer = 1;
  handle_menu_command(kCmdCopyFields);
  EXPECT_EQ(uitest::hookLog, (Log{"dialog 152", "copy"}));
  EXPECT_EQ(pasteMask, -1);  // the dialog narrows it from all fields
}

// The filled cells appear in both pictures, so each must be repainted, and just once for the whole
// fill.
TEST_F(FrameTest, FillWithSetRepaintsViewAndMinimap) {
  handle_menu_command(kCmdFillWithSet);
  EXPECT_EQ(view.mapRepaints, 1);
  EXPECT_EQ(view.minimapRepaints, 1);
}

TEST_F(FrameTest, ExitAsksToClose) {
  handle_menu_command(kCmdExit);
  EXPECT_EQ(view.closes, 1);
}

// The state after one press, starting from viewLayers 0xF0, shownAreas 0 and windowFlags 15. All
// three are compared each time, so a command that also touches a foreign bit fails.
struct SwitchCase {
  int32_t id;
  int32_t viewLayers;
  uint16_t shownAreas;
  int32_t windowFlags;
};

class SwitchCommandTest : public FrameTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchCommandTest, FlipsItsBit) {
  handle_menu_command(GetParam().id);
  EXPECT_EQ(editorFrame.viewLayers, GetParam().viewLayers);
  EXPECT_EQ(editorFrame.shownAreas, GetParam().shownAreas);
  EXPECT_EQ(windowFlags, GetParam().windowFlags);
}

// A bit that is off goes on, as 0xF0 to 0xF1, and one that is on goes off, as 0xF0 to 0xE0 or 15
// to 14. 40098 turns on all 13 area bits at once. Single areas count up from 40051 as bit 0, but
// the last two are crossed: 40062 is bit 12 (0x1000) and 40063 is bit 11 (0x0800). A plain
// subtraction would get these two wrong.
INSTANTIATE_TEST_SUITE_P(Switches, SwitchCommandTest,
                         ::testing::Values(SwitchCase{40009, 0xF1, 0, 15}, SwitchCase{40018, 0xF2, 0, 15},
                                           SwitchCase{40024, 0xF4, 0, 15}, SwitchCase{40028, 0xF8, 0, 15},
                                           SwitchCase{40041, 0xE0, 0, 15}, SwitchCase{40042, 0xD0, 0, 15},
                                           SwitchCase{40091, 0xB0, 0, 15}, SwitchCase{40093, 0x70, 0, 15},
                                           SwitchCase{40098, 0xF0, 0x1FFF, 15}, SwitchCase{40051, 0xF0, 0x0001, 15},
                                           SwitchCase{40061, 0xF0, 0x0400, 15}, SwitchCase{40063, 0xF0, 0x0800, 15},
                                           SwitchCase{40062, 0xF0, 0x1000, 15}, SwitchCase{40037, 0xF0, 0, 14},
                                           SwitchCase{40038, 0xF0, 0, 13}, SwitchCase{40039, 0xF0, 0, 11},
                                           SwitchCase{40040, 0xF0, 0, 7}));

TEST_F(FrameTest, ToolbarModeButtonsSelectModesAndRepaint) {
  // Mode 0 comes last, so that it is a real change from mode 3.
  const std::pair<int32_t, int32_t> buttons[] = {{1118, 1}, {1120, 2}, {1125, 3}, {1117, 0}};
  for (auto [id, mode] : buttons) {
    handle_menu_command(id);
    EXPECT_EQ(editorFrame.editMode, mode) << id;
  }
  // One repaint for each mode button, counted before the next command can add its own.
  EXPECT_EQ(view.mapRepaints, 4);
  handle_menu_command(kCmdSelectDraw);
  EXPECT_EQ(editorFrame.drawMode, 0);
}

// Both options start at 1, so one press gives 0 and two presses restore 1. The button's pressed
// state has to follow the option each time.
TEST_F(FrameTest, OptionButtonsFlipTheirOptions) {
  handle_menu_command(kCmdRandomTiles);
  EXPECT_EQ(randomTiles, 0);
  EXPECT_FALSE(tool_button(kCmdRandomTiles).pressed);
  handle_menu_command(kCmdAutoTransitions);
  handle_menu_command(kCmdAutoTransitions);
  EXPECT_EQ(autoTransitions, 1);
  EXPECT_TRUE(tool_button(kCmdAutoTransitions).pressed);
}

TEST_F(FrameTest, HelpShowsTheCommandsLineOrBereit) {
  show_command_help(kCmdBatchCompile);
  EXPECT_EQ(view.status[0], "Compiliert mehrere Level aus .txt");
  // Area help is built from the same numbering as the command: 40070 - 40064 = 6.
  show_command_help(40070);
  EXPECT_EQ(view.status[0], "Setzt Gebiet 6 aus der Auswahl");
  // Numbers without a help line replace the previous text with "Bereit" and do not leave the old
  // line standing.
  for (int32_t id : {0, 40064, 2000}) {
    show_command_help(id);
    EXPECT_EQ(view.status[0], "Bereit") << id;
  }
}

}  // namespace
