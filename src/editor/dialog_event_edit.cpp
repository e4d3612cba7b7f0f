/*
 * Builds the content of the two event dialogs from editorDoc and carries out their confirmation.
 * Opening looks up the cell's event slot, prints its code and composes a title; confirming hands
 * the edited text to the event table or deletes the event. The EventDialogContent from opening
 * brings kind, column and row back to the confirmation, which checks the position against the map
 * once more.
 */
#include "editor/dialog_event_edit.h"

#include <cstring>

#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/event_table.h"
#include "editor/microcode_printer.h"
#include "editor/minimap.h"
#include "editor/troop_marks.h"

namespace {

std::string printed_event(int32_t slot) {
  const EditorDocument& d = editorDoc;
  // Only 0 to eventCount - 1 name events, so a stale slot number prints as empty text instead of
  // reading past the table.
  if (slot < 0 || slot >= d.eventCount) return {};
  return print_microcode(d.events[slot].data(), d.events[slot].size());
}

// The type name of the troop the cell shows, empty when it names none.
std::string troop_type_name(int16_t troopRef) {
  const int32_t slot = referenced_troop(troopRef);
  if (slot < 0) return {};
  const char* name = editorDoc.editorTroops[slot].name;
  // strnlen stops at the field's size, so a name that fills the field without a terminating zero
  // is still read within bounds.
  return std::string(name, strnlen(name, sizeof editorDoc.editorTroops[slot].name));
}

}  // namespace

EventDialogContent open_event_dialog(EventDialogKind kind, int32_t col, int32_t row) {
  EventDialogContent dialog;
  dialog.kind = kind;
  dialog.col = col;
  dialog.row = row;
  if (!editorDoc.in_map(col, row)) return dialog;
  const EditorCell& cell = editorDoc.cell(col, row);
  if (kind == EventDialogKind::TileEvent) {
    const int32_t slot = cell.tileEvent;
    dialog.title =
        "Event " + std::to_string(slot) + " editieren auf Kachel " + std::to_string(col) + "x" + std::to_string(row);
    if (slot != -1) dialog.text = printed_event(slot);
  } else {
    const int32_t slot = cell.troopEvent;
    dialog.title = troop_type_name(cell.troopRef) + " Event " + std::to_string(slot) + " editieren";
    if (slot != -1) dialog.text = printed_event(slot);
  }
  return dialog;
}

void confirm_event_dialog(const EventDialogContent& dialog, std::string_view text) {
  const bool tile = dialog.kind == EventDialogKind::TileEvent;
  if (!editorDoc.in_map(dialog.col, dialog.row)) return;
  if (!text.empty()) {
    add_event(dialog.col, dialog.row, tile ? EventReference::Tile : EventReference::Troop, text);
    if (tile) update_minimap_cell(dialog.col, dialog.row);
    return;
  }
  // The edit mode, not dialog.kind, picks which event goes, while the minimap update below follows
  // the kind.
  delete_event(dialog.col, dialog.row, event_reference_for_edit_mode(editorFrame.editMode));
  if (tile) update_minimap_cell(dialog.col, dialog.row);
}
