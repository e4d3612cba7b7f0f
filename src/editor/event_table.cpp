/*
 * Adds and deletes the events that a map cell names, and walks stored event code. Slots stay dense
 * from 0 up to the event count, so adding compiles into the slot right after the last one and
 * deleting closes the gap and renumbers the references in the cells. Both edits work on the shared
 * document and change nothing for a cell outside the map.
 */
#include "editor/event_table.h"

#include <algorithm>
#include <utility>

#include "battle/control/microcode_ops.h"
#include "editor/editor_document.h"
#include "editor/editor_message.h"
#include "editor/event_text.h"
#include "editor/hooks.h"
#include "editor/microcode_compiler.h"
#include "editor/minimap.h"
#include "platform/sys/dialog.h"

namespace {

// The cell's reference of that kind, as a 32-bit value.
int32_t reference_of(const EditorCell& cell, EventReference which) {
  return which == EventReference::Tile ? static_cast<int32_t>(cell.tileEvent) : static_cast<int32_t>(cell.troopEvent);
}

void set_reference(EditorCell& cell, EventReference which, int32_t slot) {
  if (which == EventReference::Tile)
    cell.tileEvent = static_cast<int16_t>(slot);
  else
    cell.troopEvent = slot;
}

// Every reference of the document above the deleted slot names the slot below it.
void renumber_after(int32_t deleted) {
  EditorDocument& d = editorDoc;
  for (int32_t r = 0; r < d.mapHeight; ++r) {
    for (int32_t c = 0; c < d.mapWidth; ++c) {
      EditorCell& cell = d.cell(c, r);
      if (cell.tileEvent > deleted) cell.tileEvent = static_cast<int16_t>(cell.tileEvent - 1);
      if (cell.troopEvent > deleted) cell.troopEvent = cell.troopEvent - 1;
    }
  }
}

}  // namespace

EventReference event_reference_for_edit_mode(int32_t editMode) {
  if (editMode == 0) return EventReference::Tile;
  if (editMode == 2) return EventReference::Troop;
  return EventReference::None;
}

int add_event(int32_t col, int32_t row, EventReference which, std::string_view text) {
  EditorDocument& d = editorDoc;
  if (which == EventReference::None || !d.in_map(col, row)) return kCompileFailed;
  EditorCell& cell = d.cell(col, row);
  const int32_t existing = reference_of(cell, which);
  // A reference at or past eventCount counts as no event, so it falls through to a new slot and is
  // then overwritten.
  if (existing >= 0 && existing < d.eventCount) return compile_microcode(existing, text);
  if (d.eventCount >= kMissionEventSlot) {
    microcode_error("Es gibt schon " + std::to_string(kMissionEventSlot) + " Events!");
    return kCompileFailed;
  }
  const int result = compile_microcode(d.eventCount, text);
  // The count grows only once code was stored; otherwise the same slot is used for the next
  // attempt. With 7 events the code goes to slot 7, the cell gets 7 and the count becomes 8.
  if (result == kCompileStored) set_reference(cell, which, d.eventCount++);
  return result;
}

void delete_event(int32_t col, int32_t row, EventReference which) {
  EditorDocument& d = editorDoc;
  if (which == EventReference::None || !d.in_map(col, row)) return;
  EditorCell& cell = d.cell(col, row);
  const int32_t slot = reference_of(cell, which);
  if (slot < 0 || slot >= d.eventCount) {
    editor_message("Fehler beim L\366chen eines Events!", plat::MB_OK);
    return;
  }
  // With 5 events and slot 2 deleted, the code of 3 and 4 moves to 2 and 3, and slot 4 is emptied.
  // eventCount must still hold the old number here.
  std::move(d.events + slot + 1, d.events + d.eventCount, d.events + slot);
  std::vector<uint8_t>().swap(d.events[d.eventCount - 1]);
  set_reference(cell, which, -1);
  renumber_after(slot);
  --d.eventCount;
  update_minimap_cell(col, row);
}

uint8_t* find_event_instruction(uint8_t* code, size_t length, size_t limit, uint8_t opcode) {
  const size_t end = std::min(length, limit);
  size_t pos = 0;
  while (pos < end && code[pos] != 0) {
    // Stepping by whole instructions keeps an operand byte that happens to equal the opcode from
    // being taken for one.
    const size_t size = instruction_size(code, end, pos);
    if (size == 0) return nullptr;
    if (code[pos] == opcode) return code + pos + 1;
    pos += size;
  }
  return nullptr;
}
