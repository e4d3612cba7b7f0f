/*
 * Fills the hook table with its defaults and can restore them; set_minimap_mode and the
 * placeholder factories are the entries that are not empty stubs.
 */
#include "editor/ui/hooks.h"

#include "editor/minimap.h"
#include "editor/ui/document_commands.h"
#include "editor/ui/placeholder_windows.h"

namespace {

void nothing() {}
int cancel_dialog(int32_t) { return 0; }
void no_growth(GrowSelection) {}
void no_area(int32_t) {}
void no_step(Palette, int32_t) {}
bool no_printer(QPrinter&) { return false; }

// Filled by position, so the order must follow the fields of EditorUiHooks; two swapped entries of
// the same type would still compile.
constexpr EditorUiHooks kDefaults{
    nothing,
    nothing,
    nothing,
    nothing,
    nothing,
    nothing,
    nothing,
    nothing,
    nothing,
    nothing,
    nothing,
    nothing,
    cancel_dialog,
    nothing,
    nothing,
    nothing,
    nothing,
    nothing,
    nothing,
    no_growth,
    nothing,
    no_area,
    no_area,
    nothing,
    nothing,
    nothing,
    nothing,
    set_minimap_mode,
    no_area,
    nothing,
    no_step,
    no_area,
    make_placeholder_tool_window,
    make_placeholder_map_view,
    make_placeholder_library_window,
    nothing,
    no_printer,
};

}  // namespace

EditorUiHooks editorUiHooks = kDefaults;

void reset_editor_ui_hooks() { editorUiHooks = kDefaults; }
