// How a troop stands on the editor's map. Its anchor cell (the cell of its first figure) holds the
// troop's slot in troopRef and its formation and facing in troopPlacement; the cell of every further
// figure holds -10 - slot, except the anchor cell itself, which a further figure at offset (0, 0)
// never overwrites. A figure's column and row are its offsets from the anchor, placed by the
// troop rule of the hex grid (one column less when the offset row is odd and the anchor row is odd).
//
// Only cells inside the document's map are written: a figure whose offset leads off the map marks
// nothing, and a troop slot, figure count or figure index out of range marks nothing further.
#pragma once

#include <cstdint>
#include <functional>

#include "editor/hex_grid.h"

// The slot a troopRef names (on an anchor or a covered cell), -1 for a free cell or a value that
// names no slot.
int32_t referenced_troop(int16_t troopRef);
inline bool is_troop_anchor(int16_t troopRef) { return troopRef >= 0; }

// True when `check` holds for the cell of every further figure of troop `slot` placed with its anchor
// at `anchor`, on the map or off it (a figure index beyond the document's figures is skipped); stops
// at the first cell that fails.
bool every_further_figure_cell(int32_t slot, CellPos anchor, const std::function<bool(CellPos)>& check);

// Marks troop `slot` with its anchor at `anchor`: the anchor cell and every further figure's cell.
void mark_troop(int32_t slot, CellPos anchor);
// Frees the cells of the troop's further figures (the anchor keeps its reference), as before a move
// or a change of formation or facing; a cell that now holds another troop's reference keeps it.
void unmark_troop(int32_t slot, CellPos anchor);
