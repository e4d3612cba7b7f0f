#include "editor/ui/menu_commands.h"

#include <cstdio>

#include "editor/editor_options.h"
#include "editor/ui/frame_state.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/hooks.h"

namespace {

struct CommandRange {
  int32_t first;
  int32_t last;
  void (*run)(int32_t index);  // index = id - first
};

void repaint_view() { frameView().repaint_map_view(); }

void copy_all_fields() {
  pasteMask = -1;
  editorUiHooks.copySelection();
}

void copy_chosen_fields() {
  pasteMask = -1;
  if (editorUiHooks.runDialog(kDialogCopyFields)) editorUiHooks.copySelection();
}

void fill_with_set() {
  editorUiHooks.beginUndoStep();
  editorUiHooks.fillSelectionWithSet();
  frameView().repaint_map_view();
  frameView().repaint_minimap();
}

void toggle_option(int32_t& option) {
  option = !option;
  sync_option_buttons();
}

void run_single(int32_t id) {
  switch (id) {
    case kCmdNewMap: editorUiHooks.newMap(); break;
    case kCmdOpenMap: editorUiHooks.openMap(); break;
    case kCmdSaveMapAs: editorUiHooks.saveMapAs(); break;
    case kCmdSaveMap: editorUiHooks.saveMap(); break;
    case kCmdExportTga: editorUiHooks.exportTga(); break;
    case kCmdPrint: editorUiHooks.printMap(); break;
    case kCmdCompileLevel: editorUiHooks.compileCurrentLevel(); break;
    case kCmdResizeLevel: editorUiHooks.runDialog(kDialogLevelSize); break;
    case kCmdLevelInfo: editorUiHooks.runDialog(kDialogLevelInfo); break;
    case kCmdMissionParameters: editorUiHooks.missionParameters(); break;
    case kCmdExit: frameView().post_close(); break;
    case kCmdBatchCompile: editorUiHooks.batchCompile(); break;
    case kCmdFillWithSet: fill_with_set(); break;
    case kCmdFillWithType: editorUiHooks.runDialog(kDialogFillType); break;
    case kCmdCellProperties: editorUiHooks.runDialog(kDialogCellProperties); break;
    case kCmdInvertSelection: editorUiHooks.invertSelection(); break;
    case kCmdSelectAll: editorUiHooks.selectAll(); break;
    case kCmdClearSelection: editorUiHooks.clearSelection(); break;
    case kCmdSelectionBorder: editorUiHooks.selectionBorder(); break;
    case kCmdGrowByHeight: editorUiHooks.growSelection(GrowSelection::height); break;
    case kCmdGrowByType: editorUiHooks.growSelection(GrowSelection::terrainType); break;
    case kCmdGrowByTile: editorUiHooks.growSelection(GrowSelection::tile); break;
    case kCmdGrowBySet: editorUiHooks.growSelection(GrowSelection::tileSet); break;
    case kCmdCopy: copy_all_fields(); break;
    case kCmdCopyFields: copy_chosen_fields(); break;
    case kCmdShowAllAreas: toggle_shown_area(0xFFFF); break;
    case kCmdShowArea12: toggle_shown_area(0x800); break;
    case kCmdShowArea13: toggle_shown_area(0x1000); break;
    case kCmdNewLibrary: editorUiHooks.newLibrary(); break;
    case kCmdOpenLibrary: editorUiHooks.openLibrary(); break;
    case kCmdSaveLibraryAs: editorUiHooks.saveLibraryAs(); break;
    case kCmdSaveLibrary: editorUiHooks.saveLibrary(); break;
    case kCmdAddToLibrary: editorUiHooks.addSelectionToLibrary(); break;
    case kCmdMinimapType: editorUiHooks.setMinimapMode(0); break;
    case kCmdMinimapHeight: editorUiHooks.setMinimapMode(1); break;
    case kCmdMinimapNormal: editorUiHooks.setMinimapMode(2); break;
    case kCmdMinimapEvents: editorUiHooks.setMinimapMode(3); break;
    case kCmdSelectDraw:
      toggle_select_mode();
      repaint_view();
      break;
    case kCmdTiles:
      select_tool_mode(0);
      repaint_view();
      break;
    case kCmdObjects:
      select_tool_mode(1);
      repaint_view();
      break;
    case kCmdUnits:
      select_tool_mode(2);
      repaint_view();
      break;
    case kCmdLibrary:
      select_tool_mode(3);
      repaint_view();
      break;
    case kCmdUndo: undo_from_frame(); break;
    case kCmdOptions: editorUiHooks.runDialog(kDialogOptions); break;
    case kCmdTransitionPieces: editorUiHooks.runDialog(kDialogTransitionChoice); break;
    case kCmdRandomTiles: toggle_option(randomTiles); break;
    case kCmdAutoTransitions: toggle_option(autoTransitions); break;
    default:
      for (const ViewLayerItem& item : kViewLayerItems)
        if (item.command == id) toggle_view_layer(item.bit);
      break;
  }
}

const CommandRange kRanges[] = {
    {kCmdSetAreaFirst, kCmdSetAreaFirst + 12, [](int32_t i) { editorUiHooks.setArea(i + 1); }},
    {kCmdAddAreaFirst, kCmdAddAreaFirst + 12, [](int32_t i) { editorUiHooks.addToArea(i + 1); }},
    {kCmdShowAreaFirst, kCmdShowAreaFirst + 10, [](int32_t i) { toggle_shown_area(static_cast<uint16_t>(1 << i)); }},
    {kCmdOverviewFirst, kCmdOverviewFirst + 4, [](int32_t i) { editorUiHooks.openOverview(i + 1); }},
    {kCmdWindowFirst, kCmdWindowFirst + 3, [](int32_t i) { toggle_tool_windows(1 << i); }},
};

}  // namespace

void handle_menu_command(int32_t id) {
  for (const CommandRange& range : kRanges) {
    if (id >= range.first && id <= range.last) {
      range.run(id - range.first);
      return;
    }
  }
  run_single(id);
}

void undo_from_frame() {
  if (!tool_button(kCmdUndo).enabled) return;
  editorUiHooks.undoLastStep();
  frameView().repaint_map_view();
}

void show_command_help(int32_t id) {
  const std::string help = command_help_text(id);
  frameView().set_status_text(0, help.empty() ? "Bereit" : help);
}
