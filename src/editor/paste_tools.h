// The paste tools: the active user library's current item and the copy buffer, pasted with the cell
// under the mouse as anchor. Each captured cell (CopiedCell) lands on the cell that the paste rule of
// the hex grid gives for its offsets (dx, dy); cells that fall outside the map are skipped. Every
// written cell is saved for undo first and recoloured on the minimap; one paste is one undo step.
#pragma once

#include <cstdint>

// The user library tool's button down over cell (col, row). Draw mode, while a library window is
// open and the active library has a current item: opens an undo step and writes each cell of the
// item whose tiles and objects are loaded (check_library_cell): tile (with its piece), overlays,
// group offsets, terrain type and override, objects with positions and hit points, height and
// flammability, all through the library numbers; every pasted cell gets the one group id
// nextGroupId, which is then raised by one, and the minimap is repainted. Effect, object phase and
// flags and the cell's other fields stay. Select mode: starts a tile selection rectangle.
void paste_library_item(int32_t col, int32_t row, int32_t x, int32_t y);

// The copy buffer tool's button down over cell (col, row). Draw mode, while the copy buffer holds
// cells: opens an undo step and writes into each target cell the field groups of pasteMask (see
// copied_cell.h) as the buffer holds them. The buffer's groups -1, -2, ... become new ids
// nextGroupId, nextGroupId + 1, ..., and nextGroupId moves past them. Select mode: starts a tile
// selection rectangle.
void paste_copy_buffer(int32_t col, int32_t row, int32_t x, int32_t y);
