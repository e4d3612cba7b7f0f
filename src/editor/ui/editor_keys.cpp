/*
 * Turns key codes into editor actions by way of three tables, one for each modifier state.
 * handle_editor_key picks the table from ctrlHeld and shiftHeld, and run_key calls the entry that
 * matches. The modifiers are themselves entries of the plain table, so pressing one changes which
 * table the next key meets, until handle_editor_key_up clears the flag.
 */
#include "editor/ui/editor_keys.h"

#include "editor/ui/frame_state.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/hooks.h"
#include "editor/ui/menu_commands.h"

namespace {

struct KeyAction {
  int32_t key;
  // A plain function pointer is enough because the lambdas in the tables capture nothing.
  void (*run)();
};

void select_mode_and_repaint(int32_t mode) {
  select_tool_mode(mode);
  frameView().repaint_map_view();
}

void dialog_then_release_ctrl(int32_t dialog) {
  editorUiHooks.runDialog(dialog);
  // runDialog comes first, so the flag is cleared after it returns and the next key meets the
  // plain table again, or the Shift table if that flag is set.
  ctrlHeld = 0;
  frameView().refresh();
}

// Letters are matched by their upper-case code, so 'A' stands for the key and not for a typed
// capital.
const KeyAction kPlainKeys[] = {
    {kKeyBackspace, [] { undo_from_frame(); }},
    {kKeyShift, [] { shiftHeld = 1; }},
    {kKeyCtrl, [] { ctrlHeld = 1; }},
    {kKeyEscape, [] { frameView().post_close(); }},
    {kKeyLeft, [] { editorUiHooks.scrollMapView(3); }},
    {kKeyUp, [] { editorUiHooks.scrollMapView(0); }},
    {kKeyRight, [] { editorUiHooks.scrollMapView(2); }},
    {kKeyDown, [] { editorUiHooks.scrollMapView(1); }},
    {'A', [] { editorUiHooks.stepPalette(Palette::objects, -1); }},
    {'S', [] { editorUiHooks.stepPalette(Palette::objects, 1); }},
    {'Q', [] { editorUiHooks.stepPalette(Palette::tiles, -1); }},
    {'W', [] { editorUiHooks.stepPalette(Palette::tiles, 1); }},
    {'X', [] { editorUiHooks.stepPalette(Palette::units, 1); }},
    {'Y', [] { editorUiHooks.stepPalette(Palette::units, -1); }},
    {'K', [] { select_mode_and_repaint(0); }},
    {'O', [] { select_mode_and_repaint(1); }},
    {'E', [] { select_mode_and_repaint(2); }},
    {'M', [] { editorUiHooks.setMinimapMode(2); }},
    {kKeyF1, [] { toggle_tool_windows(kMinimapWindow); }},
    {kKeyF1 + 1, [] { toggle_tool_windows(kTilePaletteWindow); }},
    {kKeyF1 + 2, [] { toggle_tool_windows(kObjectPaletteWindow); }},
    {kKeyF1 + 3, [] { toggle_tool_windows(kUnitPaletteWindow); }},
    {kKeyF1 + 4, [] { editorUiHooks.refreshOverview(); }},
};

// The Ctrl key has no entry here, so its repeats while it is held do nothing. 'S' switches the
// select mode and does not save.
const KeyAction kCtrlKeys[] = {
    {'C', [] { handle_menu_command(kCmdCopy); }},
    {'H', [] { dialog_then_release_ctrl(kDialogCellProperties); }},
    {'K', [] { handle_menu_command(kCmdFillWithSet); }},
    {'O', [] { dialog_then_release_ctrl(kDialogFillType); }},
    {'S',
     [] {
       toggle_select_mode();
       frameView().repaint_map_view();
     }},
    {'Z', [] { undo_from_frame(); }},
};

// The same letters act differently here: 'K' alone selects tool mode 0, with Shift it grows the
// selection by tile.
const KeyAction kShiftKeys[] = {
    {'E', [] { toggle_view_layer(0x08); }},
    {'O', [] { toggle_view_layer(0x04); }},
    {'H', [] { editorUiHooks.growSelection(GrowSelection::height); }},
    {'K', [] { editorUiHooks.growSelection(GrowSelection::tile); }},
    {'S', [] { editorUiHooks.growSelection(GrowSelection::tileSet); }},
    {'T', [] { editorUiHooks.growSelection(GrowSelection::terrainType); }},
};

template <size_t N>
void run_key(const KeyAction (&table)[N], int32_t key) {
  // The first match wins and ends the search, so a second entry for the same key would never run.
  for (const KeyAction& action : table) {
    if (action.key == key) {
      action.run();
      return;
    }
  }
}

}  // namespace

void handle_editor_key(int32_t key) {
  // Ctrl is tested first and wins when both flags are set.
  if (ctrlHeld)
    run_key(kCtrlKeys, key);
  else if (shiftHeld)
    run_key(kShiftKeys, key);
  else
    run_key(kPlainKeys, key);
}

// Releases do not pass through the tables, so a modifier can be let go whichever table is in use.
void handle_editor_key_up(int32_t key) {
  if (key == kKeyShift) shiftHeld = 0;
  if (key == kKeyCtrl) ctrlHeld = 0;
}
