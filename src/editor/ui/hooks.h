// What the editor's windows call in the parts that come after them: the document and library
// commands, the dialogs, selection editing, undo and autosave, the minimap and overview, the
// palettes and the map view's scrolling, and the factories of the tool windows and the map view.
// Every default does nothing (a dialog answers Cancel); the default factories make empty windows
// with the right titles and sizes, so the frame runs before those windows exist.
#pragma once

#include <cstdint>

#include "editor/ui/window_types.h"

class QPrinter;
class QWidget;
struct UserLibrary;

struct EditorUiHooks {
  // Document and library commands
  void (*newMap)();
  void (*openMap)();
  void (*saveMap)();
  void (*saveMapAs)();
  void (*exportTga)();
  void (*printMap)();
  void (*compileCurrentLevel)();
  void (*batchCompile)();
  void (*newLibrary)();
  void (*openLibrary)();
  void (*saveLibraryAs)();
  void (*saveLibrary)();
  // Dialogs: a modal dialog by its number (110, 117, 118, 127, 134, 136, 152), owned by the main
  // window; 1 after OK. The mission parameters' property sheet.
  int (*runDialog)(int32_t dialog);
  void (*missionParameters)();
  // Selection editing
  void (*fillSelectionWithSet)();
  void (*invertSelection)();
  void (*selectAll)();
  void (*clearSelection)();
  void (*selectionBorder)();
  void (*growSelection)(GrowSelection by);
  void (*copySelection)();  // takes the field groups of pasteMask
  void (*setArea)(int32_t area);
  void (*addToArea)(int32_t area);
  void (*addSelectionToLibrary)();
  // Undo and autosave
  void (*beginUndoStep)();
  void (*undoLastStep)();
  void (*autosaveMap)();
  // Minimap, overview, palettes and map view
  void (*setMinimapMode)(int32_t mode);
  void (*openOverview)(int32_t scale);
  void (*refreshOverview)();
  void (*stepPalette)(Palette palette, int32_t delta);
  void (*scrollMapView)(int32_t direction);  // 0 up, 1 down, 2 right, 3 left
  // Windows: a tool window owned by `owner`, and the map view inside the main window.
  QWidget* (*makeToolWindow)(ToolWindow which, QWidget* owner);
  QWidget* (*makeMapView)(QWidget* parent);
  // A user library's window, owned by `owner`, showing the record (which outlives the window).
  QWidget* (*makeLibraryWindow)(UserLibrary& library, QWidget* owner);
  // Palettes
  void (*openMagnetEditor)();  // the object palette's command 1113, unless the editor is open
  // The print dialog: sets up the printer (pages 1 to 65535, one copy); false when the user
  // cancelled. The default cancels.
  bool (*choosePrinter)(QPrinter& printer);
};
extern EditorUiHooks editorUiHooks;

// Every hook back to its default.
void reset_editor_ui_hooks();
