/*
 * Creates the palette windows and their adjacent windows and keeps track of them by palette kind,
 * so that other code can find and repaint them. Each creation ends in pair_up, which links a
 * palette with its adjacent window. The windows belong to their Qt owner; the pointers here merely
 * watch them.
 */
#include "editor/ui/palette_windows.h"

#include <QPointer>
#include <array>

#include "editor/ui/adjacent_window.h"
#include "editor/ui/palette_frame.h"
#include "editor/ui/placeholder_windows.h"

namespace {

// A QPointer turns null when its window is destroyed, so lookups do not return a dead window.
std::array<QPointer<PaletteFrame>, 3> frames;
// Two entries, as units have no adjacent window; tiles and objects must therefore have the enum
// values 0 and 1.
std::array<QPointer<AdjacentWindow>, 2> adjacentWindows;

size_t slot(PaletteKind kind) { return static_cast<size_t>(kind); }

PaletteKind kind_of(Palette palette) {
  switch (palette) {
    case Palette::tiles: return PaletteKind::tiles;
    case Palette::objects: return PaletteKind::objects;
    default: return PaletteKind::units;
  }
}

// The palette and its adjacent window find each other whichever is made first.
void pair_up(PaletteKind kind) {
  // May pass null while the adjacent window is not yet made; the call after its creation then
  // completes the pair.
  if (kind != PaletteKind::units && frames[slot(kind)]) frames[slot(kind)]->set_adjacent_window(adjacent_window(kind));
}

}  // namespace

QWidget* make_palette_tool_window(ToolWindow which, QWidget* owner) {
  switch (which) {
    case ToolWindow::tiles:
    case ToolWindow::objects:
    case ToolWindow::units: {
      const PaletteKind kind = which == ToolWindow::tiles     ? PaletteKind::tiles
                               : which == ToolWindow::objects ? PaletteKind::objects
                                                              : PaletteKind::units;
      frames[slot(kind)] = new PaletteFrame(kind, owner);
      pair_up(kind);
      return frames[slot(kind)];
    }
    case ToolWindow::adjacentTiles:
    case ToolWindow::adjacentObjects: {
      const PaletteKind kind = which == ToolWindow::adjacentTiles ? PaletteKind::tiles : PaletteKind::objects;
      // The callback looks the palette up when it runs, so it does nothing while there is none.
      adjacentWindows[slot(kind)] = new AdjacentWindow(kind, owner, [kind] { repaint_palette(kind); });
      pair_up(kind);
      return adjacentWindows[slot(kind)];
    }
    default: return make_placeholder_tool_window(which, owner);
  }
}

PaletteFrame* palette_frame(PaletteKind kind) { return frames[slot(kind)]; }

AdjacentWindow* adjacent_window(PaletteKind kind) {
  // The test for units comes first because their slot would lie outside the array.
  return kind == PaletteKind::units ? nullptr : adjacentWindows[slot(kind)].data();
}

void repaint_palette(PaletteKind kind) {
  if (PaletteFrame* frame = palette_frame(kind)) {
    frame->show_view_name();
    frame->client()->update();
  }
}

void step_palette_window(Palette palette, int32_t delta) {
  step_palette(kind_of(palette), delta);
  repaint_palette(kind_of(palette));
}
