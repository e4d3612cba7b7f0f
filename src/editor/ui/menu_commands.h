// The main frame's commands: every item of the menu bar and every toolbar button carries a command
// id, and handle_menu_command carries it out. Commands whose work belongs to later parts of the
// editor go through editorUiHooks; the frame's own switches change the frame state. Any other id
// does nothing.
#pragma once

#include <cstdint>
#include <string>

enum MenuCommand : int32_t {
  kCmdNewMap = 40026,
  kCmdOpenMap = 40003,
  kCmdSaveMapAs = 40025,
  kCmdSaveMap = 40012,
  kCmdExportTga = 40031,
  kCmdPrint = 40030,
  kCmdCompileLevel = 40036,
  kCmdResizeLevel = 40022,
  kCmdLevelInfo = 40043,
  kCmdMissionParameters = 40092,
  kCmdExit = 40002,
  kCmdBatchCompile = 40096,
  kCmdFillWithSet = 40004,
  kCmdFillWithType = 40035,
  kCmdCellProperties = 40011,
  kCmdInvertSelection = 40005,
  kCmdSelectAll = 40006,
  kCmdClearSelection = 40007,
  kCmdSelectionBorder = 40008,
  kCmdGrowByHeight = 40010,
  kCmdGrowByType = 40032,
  kCmdGrowByTile = 40033,
  kCmdGrowBySet = 40034,
  kCmdCopy = 40029,
  kCmdCopyFields = 40094,
  kCmdSetAreaFirst = 40065,  // .. 40077: areas 1..13
  kCmdAddAreaFirst = 40078,  // .. 40090
  kCmdShowAllAreas = 40098,
  kCmdShowAreaFirst = 40051,  // .. 40061: areas 1..11
  kCmdShowArea12 = 40063,
  kCmdShowArea13 = 40062,
  kCmdNewLibrary = 40015,
  kCmdOpenLibrary = 40013,
  kCmdSaveLibraryAs = 40027,
  kCmdSaveLibrary = 40016,
  kCmdAddToLibrary = 40014,
  kCmdMinimapType = 40020,
  kCmdMinimapHeight = 40021,
  kCmdMinimapNormal = 40023,
  kCmdMinimapEvents = 40095,
  kCmdOverviewFirst = 40046,  // .. 40050: scales 1..5
  kCmdWindowFirst = 40037,    // .. 40040: minimap, tiles, objects, units
};

// Dialog numbers of editorUiHooks.runDialog.
enum EditorDialog : int32_t {
  kDialogCellProperties = 110,
  kDialogLevelSize = 117,
  kDialogOptions = 118,
  kDialogFillType = 127,
  kDialogLevelInfo = 134,
  kDialogTransitionChoice = 136,
  kDialogCopyFields = 152,
};

void handle_menu_command(int32_t id);

// Undo from a key or the button: nothing while the Undo button is disabled (edit mode 2).
void undo_from_frame();

// The one-line help of a command (code page 1252), empty when it has none.
std::string command_help_text(int32_t id);
// Puts the command's help, or "Bereit" when it has none, into status part 0.
void show_command_help(int32_t id);
