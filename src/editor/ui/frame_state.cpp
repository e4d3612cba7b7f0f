/*
 * Keeps the frame's editing state in plain globals and changes it through small operations. Apart
 * from select_brush_size, these end by telling frameView() to show the new values, and the ones
 * for layers and areas repaint the map as well. reset_main_frame has to run before the buttons are
 * used, because it gives the button slots their ids.
 */
#include "editor/ui/frame_state.h"

#include "editor/editor_options.h"
#include "editor/ui/frame_view.h"
#include "editor/view_grid.h"

const std::array<ToolbarEntry, 15> kToolbarEntries{{
    {kCmdSelectDraw, 0, true, "Selektieren/Zeichnen"},
    {0, -1, false, ""},
    {kCmdTiles, 1, true, "Kacheln"},
    {kCmdObjects, 2, true, "Objekte"},
    {kCmdUnits, 3, true, "Einheiten"},
    {0, -1, false, ""},
    {kCmdTransitionPieces, 4, true, "4er \334berg\344nge"},
    {0, -1, false, ""},
    {kCmdLibrary, 5, true, "Bibliothek"},
    {0, -1, false, ""},
    {kCmdUndo, 6, false, "Undo"},
    {0, -1, false, ""},
    {kCmdOptions, 7, false, "Optionen"},
    {kCmdRandomTiles, 8, true, "Zufallsverteilung"},
    {kCmdAutoTransitions, 9, true, "\334berg\344nge"},
}};

const std::array<ViewLayerItem, 8> kViewLayerItems{{
    {0x01, 40009},
    {0x02, 40018},
    {0x04, 40024},
    {0x08, 40028},
    {0x10, 40041},
    {0x20, 40042},
    {0x40, 40091},
    {0x80, 40093},
}};

int32_t windowFlags;
int32_t shiftHeld;
int32_t editorActive;
int32_t tickCountdown;
ScreenEdges screenEdges;

namespace {

struct ButtonSlot {
  int32_t id;
  ToolButtonState state;
};
// One slot for each of the ten entries of kToolbarEntries that are not separators; another button
// needs a larger array.
std::array<ButtonSlot, 10> buttons;
ToolButtonState scratchButton;

void release(int32_t id) { tool_button(id).pressed = false; }
void press(int32_t id) { tool_button(id).pressed = true; }

}  // namespace

ToolButtonState& tool_button(int32_t id) {
  for (ButtonSlot& slot : buttons)
    if (slot.id == id) return slot.state;
  // Cleared on each miss, so a write to an unknown id does not show up in the next lookup.
  scratchButton = {};
  return scratchButton;
}

void reset_main_frame() {
  size_t n = 0;
  for (const ToolbarEntry& entry : kToolbarEntries)
    if (entry.id != 0) buttons[n++] = {entry.id, {}};
  editorFrame.editMode = kEditTiles;
  editorFrame.drawMode = 1;
  editorFrame.brushSize = 1;
  // Bits 0x10 to 0x80: objects, units, events and special effects start visible, the four lower
  // layers hidden.
  editorFrame.viewLayers = 0xF0;
  editorFrame.shownAreas = 0;
  windowFlags = kMinimapWindow | kTilePaletteWindow | kObjectPaletteWindow | kUnitPaletteWindow;
  ctrlHeld = 0;
  shiftHeld = 0;
  editorActive = 1;
  tickCountdown = 3;
  editorFrame.animationTick = 0;
  pasteMask = kPasteAll;
  screenEdges = {0, 0, 0, 0};
  resize_view_buffer(kStartViewBufferSize, kStartViewBufferSize);
  // Comes after the slots are refilled, which released every button; sync_option_buttons then adds
  // the option buttons and refreshes the frame.
  press(kCmdTiles);
  sync_option_buttons();
}

void select_tool_mode(int32_t mode) {
  // Enabled for each mode first; only mode 2 takes it back below.
  tool_button(kCmdUndo).enabled = true;
  for (int32_t id : {kCmdObjects, kCmdUnits, kCmdTiles, kCmdTransitionPieces, kCmdLibrary}) release(id);
  switch (mode) {
    case 0: press(kCmdTiles); break;
    case 1: press(kCmdObjects); break;
    case 2:
      press(kCmdUnits);
      tool_button(kCmdUndo).enabled = false;  // no undo while units are placed
      break;
    case 3: press(kCmdLibrary); break;
    // Pasting has no button in the group, so all five stay released.
    case 4: break;
    case 5: press(kCmdTransitionPieces); break;
    // Returns before the assignment, so editMode keeps its old value.
    default: frameView().refresh(); return;
  }
  editorFrame.editMode = mode;
  frameView().refresh();
}

void toggle_select_mode() {
  release(kCmdSelectDraw);
  if (editorFrame.drawMode == 1) {
    editorFrame.drawMode = 0;
    press(kCmdSelectDraw);
  } else {
    editorFrame.drawMode = 1;
  }
  frameView().refresh();
}

void sync_option_buttons() {
  release(kCmdRandomTiles);
  release(kCmdAutoTransitions);
  if (randomTiles) press(kCmdRandomTiles);
  if (autoTransitions) press(kCmdAutoTransitions);
  frameView().refresh();
}

void toggle_view_layer(int32_t bit) {
  editorFrame.viewLayers ^= bit;
  frameView().refresh();
  frameView().repaint_map_view();
}

void toggle_shown_area(uint16_t bit) {
  // Sets bits 0 to 12 rather than flipping them, so choosing it twice still shows every area.
  if (bit == 0xFFFF)
    editorFrame.shownAreas = 0x1FFF;
  else
    editorFrame.shownAreas ^= bit;
  frameView().refresh();
  frameView().repaint_map_view();
}

void toggle_tool_windows(int32_t bit) {
  windowFlags ^= bit;
  frameView().refresh();
}

void select_brush_size(int32_t index) {
  if (index < 0 || index > 9) return;
  editorFrame.brushSize = index + 1;
}
