/*
 * Reads the marked cells of the document into CopiedCell records and stores them in the copy
 * buffer or a user library. capture_selection finds the bounding box, then fills one record per
 * marked cell through capture_cell, with offsets from the box's centre. copy_selection renumbers
 * the groups before it replaces the buffer; add_selection_to_library appends the records as raw
 * bytes and keeps the group ids as the document has them.
 */
#include "editor/selection_capture.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_map>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/hex_grid.h"
#include "editor/hooks.h"
#include "editor/library_numbers.h"
#include "editor/tile_elements.h"
#include "editor/user_library.h"

namespace {

bool selected(int32_t col, int32_t row) { return (cellMarks[row][col] & kMarkTile) != 0; }

bool is_multi_cell_piece(int32_t e) {
  return e >= 0 && static_cast<size_t>(e) < tileElements.size() &&
         (tileElements[static_cast<size_t>(e)].pieceFlags & (kFirstPiece | kFurtherPiece)) != 0;
}

// Copies one cell without its place; dx, dy and parity are filled in by capture_selection. Fields
// that are not assigned here keep the values of the fresh record.
CopiedCell capture_cell(const EditorCell& cell, CaptureFor use) {
  CopiedCell to{};
  const bool library = use == CaptureFor::Library;
  to.tile = library ? tile_lib_number(cell.tile) : cell.tile.get();
  // -1 marks a tile that is not a piece of a multi-cell tile.
  if (library) to.piece = static_cast<int16_t>(is_multi_cell_piece(cell.tile) ? tile_piece_offset(cell.tile) : -1);
  // The count is limited to the array size, so the loop below can't run past the overlays even if
  // the cell holds a larger number. The objects are treated alike.
  to.overlayCount = std::min<uint8_t>(cell.overlayCount, kCellOverlays);
  for (int i = 0; i < to.overlayCount; ++i)
    to.overlays[i] = library ? tile_lib_number(cell.overlays[i]) : cell.overlays[i].get();
  to.groupId = cell.groupId;
  if (cell.groupId != 0) {
    to.groupOffsetX = cell.groupOffsetX;
    to.groupOffsetY = cell.groupOffsetY;
  }
  to.terrainType = cell.terrainType;
  to.objectCount = std::min<uint8_t>(cell.objectCount, kCellObjects);
  for (int i = 0; i < to.objectCount; ++i) {
    to.objectHitPoints[i] = cell.objectHitPoints[i];
    to.objects[i] = library ? object_lib_number(cell.objects[i]) : cell.objects[i].get();
    to.objectX[i] = cell.objectX[i];
    to.objectY[i] = cell.objectY[i];
  }
  to.height = cell.height;
  to.flammability = cell.flammability;
  to.terrainOverride = cell.terrainOverride;
  // Left out of library items, which the library paste does not write to the map either.
  if (!library) {
    to.effect = cell.effect;
    to.effectParamHigh = cell.effectParamHigh;
    to.effectParamLow = cell.effectParamLow;
    to.objectPhase = static_cast<uint8_t>(cell.objectPhase);
    to.objectFlags = cell.objectFlags;
  }
  return to;
}

// Cells of one multi-cell tile share the next negative number, in the order of first occurrence.
void renumber_groups(std::vector<CopiedCell>& cells) {
  std::unordered_map<int32_t, int32_t> numbers;
  int32_t next = -1;
  for (CopiedCell& cell : cells) {
    if (cell.groupId <= 0) continue;
    // try_emplace inserts only for an id not met before; `next` moves on only then, so the numbers
    // have no gaps.
    const auto [it, added] = numbers.try_emplace(cell.groupId, next);
    if (added) --next;
    cell.groupId = it->second;
  }
}

}  // namespace

std::vector<CopiedCell> capture_selection(CaptureFor use) {
  const EditorDocument& d = editorDoc;
  // Start values that any selected cell replaces; they are not used when the count stays 0.
  int32_t minCol = INT32_MAX, maxCol = -1, minRow = INT32_MAX, maxRow = -1;
  size_t count = 0;
  for (int32_t r = 0; r < d.mapHeight; ++r)
    for (int32_t c = 0; c < d.mapWidth; ++c)
      if (selected(c, r)) {
        ++count;
        minCol = std::min(minCol, c);
        maxCol = std::max(maxCol, c);
        minRow = std::min(minRow, r);
        maxRow = std::max(maxRow, r);
      }
  std::vector<CopiedCell> cells;
  if (count == 0) return cells;
  cells.reserve(count);
  // The division rounds towards the minimum: columns 4 to 7 give centre column 5.
  const int32_t centreCol = minCol + (maxCol - minCol) / 2;
  const int32_t centreRow = minRow + (maxRow - minRow) / 2;
  const bool oddCentre = !is_even_row(centreRow);
  for (int32_t r = minRow; r <= maxRow; ++r) {
    // The order from right to left is also the order of the records, and so decides which group
    // gets -1 in renumber_groups.
    for (int32_t c = maxCol; c >= minCol; --c) {
      if (!selected(c, r)) continue;
      CopiedCell cell = capture_cell(editorDoc.cell(c, r), use);
      // With the centre at column 5, row 3, the cell (5, 2) gets dx = 0 + 1 = 1, dy = -1 and
      // parity 1; the centre cell itself gets dx 0, dy 0 and parity 3.
      cell.dx = static_cast<int16_t>(c - centreCol + (oddCentre && is_even_row(r) ? 1 : 0));
      cell.dy = static_cast<int16_t>(r - centreRow);
      cell.parity = static_cast<uint8_t>((oddCentre ? 1 : 0) + (is_even_row(r) ? 0 : 2));
      cells.push_back(cell);
    }
  }
  return cells;
}

void copy_selection() {
  if (editorFrame.drawMode != 0) return;
  std::vector<CopiedCell> cells = capture_selection(CaptureFor::CopyBuffer);
  if (cells.empty()) return;
  renumber_groups(cells);
  copyBuffer = std::move(cells);
  copyBufferCount = static_cast<int32_t>(copyBuffer.size());
  editorHooks.enterPasteMode();
}

void add_selection_to_library(UserLibrary& library) {
  const std::vector<CopiedCell> cells = capture_selection(CaptureFor::Library);
  if (cells.empty()) return;
  // A library without items starts its data anew.
  if (library.itemCount <= 0) {
    library.items.clear();
    library.cellData.clear();
  }
  const size_t oldSize = library.cellData.size();
  const size_t blockSize = cells.size() * sizeof(CopiedCell);
  // Offsets and sizes are stored as int32_t, so the whole data has to stay within INT32_MAX bytes.
  // The test comes before the data is resized.
  if (oldSize + blockSize > static_cast<size_t>(INT32_MAX)) return;
  library.cellData.resize(oldSize + blockSize);
  std::memcpy(library.cellData.data() + oldSize, cells.data(), blockSize);
  // The old data size is the offset at which the new block starts.
  library.items.push_back({static_cast<int32_t>(oldSize), static_cast<int32_t>(blockSize)});
  // The count and size fields repeat what the two vectors hold and must be brought up to date with
  // them after each change.
  library.itemCount = static_cast<int32_t>(library.items.size());
  library.itemTableSize = library.itemCount * kUserLibraryEntryBytes;
  library.cellDataSize = static_cast<int32_t>(library.cellData.size());
  library.currentItem = library.itemCount - 1;
  editorHooks.repaintLibraryWindow(library);
}
