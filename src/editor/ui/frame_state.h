// The main frame's editing state, read by the map view and the tools, and the operations that change
// it. The tool mode, brush, layers, shown areas, animation tick and the view's picture live in
// editorFrame (editor_frame_state.h), which the map renderer reads. This half has no Qt: it keeps the state and the
// toolbar's button states as plain values and tells the frame's windows what to show through frameView (frame_view.h).
//
// Tool modes (editMode): 0 tiles, 1 objects, 2 units, 3 user library, 4 copy buffer (paste), 5 the
// transition piece tool. Undo (button 1128) is disabled exactly while units are placed (mode 2).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "editor/copied_cell.h"         // pasteMask, which the copy commands set
#include "editor/editor_frame_state.h"  // editorFrame: mode, brush, layers, areas, view picture

// Toolbar command ids.
enum ToolCommand : int32_t {
  kCmdSelectDraw = 1116,
  kCmdTiles = 1117,
  kCmdObjects = 1118,
  kCmdUnits = 1120,
  kCmdLibrary = 1125,
  kCmdUndo = 1128,
  kCmdOptions = 1129,
  kCmdTransitionPieces = 1144,
  kCmdRandomTiles = 1147,
  kCmdAutoTransitions = 1148,
};

// The toolbar's entries in order; id 0 is a separator.
struct ToolbarEntry {
  int32_t id;
  int32_t image;  // index into the 16 x 16 icon strip
  bool toggle;
  const char* tooltip;
};
extern const std::array<ToolbarEntry, 15> kToolbarEntries;

// A toolbar button's state: pressed (checked) and enabled.
struct ToolButtonState {
  bool pressed = false;
  bool enabled = true;
};
ToolButtonState& tool_button(int32_t id);  // an id without a button gives a scratch state

// The eight view layers of the "Einblenden" menu: bit and command id.
struct ViewLayerItem {
  int32_t bit;
  int32_t command;
};
extern const std::array<ViewLayerItem, 8> kViewLayerItems;

// Tool windows of windowFlags.
enum ToolWindowBit : int32_t {
  kMinimapWindow = 1,
  kTilePaletteWindow = 2,
  kObjectPaletteWindow = 4,
  kUnitPaletteWindow = 8
};

struct ScreenEdges {
  int32_t left, top, right, bottom;
};

extern int32_t windowFlags;    // 15 at start
extern int32_t shiftHeld;      // Shift is down in an editor window
extern int32_t editorActive;   // the editor is the active application
extern int32_t tickCountdown;  // tool ticks 3, 2, 1
extern ScreenEdges screenEdges;

// Every value above, the tool fields of editorFrame and every button to its start value (mode 0:
// 1117 pressed, options shown).
void reset_main_frame();

// Sets editMode and the mode buttons; a mode outside 0..5 only releases them and enables Undo.
void select_tool_mode(int32_t mode);
// Flips drawMode; 1116 is pressed exactly when drawMode is 0.
void toggle_select_mode();
// Shows randomTiles on 1147 and autoTransitions on 1148.
void sync_option_buttons();
// viewLayers ^= bit; the map view is repainted.
void toggle_view_layer(int32_t bit);
// 0xFFFF shows all 13 areas; any other bit is flipped. The map view is repainted.
void toggle_shown_area(uint16_t bit);
// windowFlags ^= bit; the four tool windows follow their bits.
void toggle_tool_windows(int32_t bit);
// The brush list's choice: brushSize := index + 1 (indices 0..9; others are ignored).
void select_brush_size(int32_t index);
