// The palettes' windows as the main window's tool windows: the factory behind
// editorUiHooks.makeToolWindow for the three palettes and the two adjacent windows (the minimap
// stays with the default), the palette of each kind once made, and the repaint that callers of
// select_tile_in_palette and its siblings ask for.
#pragma once

#include <cstdint>

#include "editor/palette_state.h"
#include "editor/ui/window_types.h"

class AdjacentWindow;
class PaletteFrame;
class QWidget;

QWidget* make_palette_tool_window(ToolWindow which, QWidget* owner);
PaletteFrame* palette_frame(PaletteKind kind);
AdjacentWindow* adjacent_window(PaletteKind kind);
// Repaints the palette's client (its paint then brings the view button, status and adjacent window
// up to date).
void repaint_palette(PaletteKind kind);
// The keys Q / W, A / S and Y / X: the palette's position moves, clamped, and it repaints.
void step_palette_window(Palette palette, int32_t delta);
