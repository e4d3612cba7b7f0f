// Capturing the tile selection as CopiedCell records (copied_cell.h): into the copy buffer, which
// the paste tool then writes back, and as a new item of a user library.
//
// The captured cells are the selected ones, row by row from the top and within a row from the
// rightmost column to the leftmost. Offsets are taken from the centre of their bounding box
// (centre = min + (max - min) / 2 on each axis); since rows are staggered, a cell on an even row
// gets one column more when the centre row is odd, and `parity` keeps both parities (bit 0 centre
// row odd, bit 1 this row odd). Nothing is captured when no cell is selected.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/copied_cell.h"

struct UserLibrary;

// The selected cells as the copy buffer holds them (element and object indices, effect and object
// state kept) or as a library item holds them (library numbers, a multi-cell tile's piece, no effect
// or object state).
enum class CaptureFor { CopyBuffer, Library };
std::vector<CopiedCell> capture_selection(CaptureFor use);

// Ctrl+C, "CopyPaste" and "CopyPaste Eigenschaft..." (the caller sets pasteMask first). Only in
// select mode: replaces the copy buffer with the selection, numbers the multi-cell tiles in it -1,
// -2, ... in the order they first occur, and switches to pasting (editorHooks.enterPasteMode: draw
// mode, edit mode 4). Without a selected cell nothing changes.
void copy_selection();

// "Auswahl Hinzufügen": appends the selection as a new item of `library` (its data grows by the
// item's cells, its table by {old data size, item size}; a library without items starts its data
// with this item at offset 0), makes it the current item and repaints the library's window. Nothing
// changes without a selected cell, or when the data would pass 2 GiB.
void add_selection_to_library(UserLibrary& library);
