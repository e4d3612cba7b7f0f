// The document's event table as the event dialogs and troop deletion use it: adding the event of a
// cell, deleting it with renumbering, and finding instructions in stored code.
//
// Event slots 0..eventCount-1 are in use (at most 511; slot 511 is the mission builder's). A cell
// names its tile event in tileEvent and its troop's orders in troopEvent (-1 none).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Which of a cell's event references an edit acts on. The map view's context menu picks it from
// the edit mode: tiles (0) the tile event, units (2) the troop's orders, other modes none.
enum class EventReference { None, Tile, Troop };
EventReference event_reference_for_edit_mode(int32_t editMode);

// Compiles `text` into the cell's event of that kind: into its slot when the cell has one, else into
// a new slot eventCount, which the cell then names (only when code was stored). Refuses a new event
// when 511 exist ("Fehler im Microcode", result 0). Results as compile_microcode.
int add_event(int32_t col, int32_t row, EventReference which, std::string_view text);

// Deletes the cell's event of that kind: later events move down one slot and every reference of the
// document to them is lowered by one; the cell's reference becomes -1 and the minimap recolours it.
// A cell without such an event shows "Fehler beim Löchen eines Events!". EventReference::None and a
// cell outside the map do nothing.
void delete_event(int32_t col, int32_t row, EventReference which);

// The first operand of the first instruction with that opcode in the first `limit` bytes of the
// code (`length` bytes stored), or null. The walk stops at the terminating 0 and at a byte or an
// instruction that is not whole.
uint8_t* find_event_instruction(uint8_t* code, size_t length, size_t limit, uint8_t opcode);
