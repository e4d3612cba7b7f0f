/*
 * Changes the mark layers of the map in whole-map or rectangle passes. select_rectangle clips the
 * dragged rectangle to a CellBox and hands it to the routine for its kind; where one cell stands
 * for a whole tile group or troop, a first pass collects the ids and a second pass over the map
 * marks their cells. The menu commands rewrite one bit per cell and close with show_select_mode,
 * while the area commands carry the tile marks over into the document's areaMask.
 */
#include "editor/selection_marks.h"

#include <algorithm>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/hex_grid.h"
#include "editor/hooks.h"
#include "editor/tool_selection.h"

namespace {

// Calls f(col, row, cell) for every cell of the map.
template <class F>
void for_each_cell(F f) {
  EditorDocument& d = editorDoc;
  for (int32_t c = 0; c < d.mapWidth; ++c)
    for (int32_t r = 0; r < d.mapHeight; ++r) f(c, r, d.cell(c, r));
}

// The rectangle between start and end, clipped to the map.
struct CellBox {
  int32_t minCol, maxCol, minRow, maxRow;
};

// The corners may come in either order. A rectangle wholly off the map gives a minimum above its
// maximum, for example columns -5 to -2 give 0 to -2, and the loops over the box then do nothing.
CellBox rectangle_box() {
  const SelectionRectangle& s = selectionRectangle;
  return {std::max(0, std::min(s.start.col, s.end.col)),
          std::min(editorDoc.mapWidth - 1, std::max(s.start.col, s.end.col)),
          std::max(0, std::min(s.start.row, s.end.row)),
          std::min(editorDoc.mapHeight - 1, std::max(s.start.row, s.end.row))};
}

template <class F>
void for_each_box_cell(const CellBox& box, F f) {
  for (int32_t r = box.minRow; r <= box.maxRow; ++r)
    for (int32_t c = box.minCol; c <= box.maxCol; ++c) f(c, r, editorDoc.cell(c, r));
}

// With wholeBigTiles off, the cells of a multi-cell tile are treated one by one.
bool stands_for_group(const EditorCell& cell) { return cell.groupId != 0 && wholeBigTiles != 0; }

// The brush-shaped square around a clicked cell. A group toggled k times flips when k is odd.
void toggle_brush_square(CellPos centre) {
  const int32_t size = std::clamp(editorFrame.brushSize, 1, 10);
  // An even size reaches one cell further down and right: size 4 gives half 1, so rows -1 to +2
  // around the centre.
  const int32_t half = (size - 1) / 2;
  std::unordered_map<int32_t, int32_t> groupToggles;
  for (int32_t r = centre.row - half; r < centre.row - half + size; ++r) {
    // Staggered rows: from centre row 4, rows 3 and 5 start one column further right than row 4.
    const int32_t shift = is_even_row(centre.row) && !is_even_row(r) ? 1 : 0;
    for (int32_t c = centre.col - half + shift; c < centre.col - half + shift + size; ++c) {
      if (!editorDoc.in_map(c, r)) continue;
      const EditorCell& cell = editorDoc.cell(c, r);
      if (stands_for_group(cell))
        ++groupToggles[cell.groupId];
      else
        cellMarks[r][c] ^= kMarkTile;
    }
  }
  if (groupToggles.empty()) return;
  for_each_cell([&](int32_t c, int32_t r, const EditorCell& cell) {
    if (cell.groupId == 0) return;
    const auto it = groupToggles.find(cell.groupId);
    // Three cells of a group in the square flip it once, two leave it as it was.
    if (it != groupToggles.end() && it->second % 2 != 0) cellMarks[r][c] ^= kMarkTile;
  });
}

void select_tile_box(const CellBox& box) {
  std::unordered_set<int32_t> groups;
  // Group cells are set in the second pass and not toggled, so a group that is already selected
  // stays selected, while single cells in the same box flip.
  for_each_box_cell(box, [&](int32_t c, int32_t r, const EditorCell& cell) {
    if (stands_for_group(cell))
      groups.insert(cell.groupId);
    else
      cellMarks[r][c] ^= kMarkTile;
  });
  if (groups.empty()) return;
  for_each_cell([&](int32_t c, int32_t r, const EditorCell& cell) {
    if (cell.groupId != 0 && groups.count(cell.groupId) != 0) cellMarks[r][c] |= kMarkTile;
  });
}

void select_unit_box(const CellBox& box) {
  std::unordered_set<int32_t> troops;
  for_each_box_cell(box, [&](int32_t c, int32_t r, const EditorCell& cell) {
    // A troopRef from 0 up is the troop's index and marks its anchor cell. A value at or below
    // kCoveredTroopBase means a cell that the troop covers: 3 below the base stands for troop 3.
    // Values in between are passed over.
    const int16_t ref = cell.troopRef;
    if (ref >= 0)
      cellMarks[r][c] |= kMarkUnit;
    else if (ref <= kCoveredTroopBase)
      troops.insert(kCoveredTroopBase - ref);
  });
  if (troops.empty()) return;
  // The anchor of a covered cell may lie outside the box, so the whole map is searched for it.
  for_each_cell([&](int32_t c, int32_t r, const EditorCell& cell) {
    if (cell.troopRef >= 0 && troops.count(cell.troopRef) != 0) cellMarks[r][c] |= kMarkUnit;
  });
}

// 0 for the other modes makes select_all and clear_selection leave the marks alone, though both
// still switch to select mode.
uint8_t bit_of_edit_mode() {
  switch (editorFrame.editMode) {
    case kEditObjects: return kMarkObject;
    case kEditUnits: return kMarkUnit;
    case kEditTiles:
    case kEditUserLibrary:
    case kEditCopyBuffer: return kMarkTile;
    default: return 0;
  }
}

}  // namespace

void show_select_mode() {
  editorHooks.enterSelectMode();
  editorHooks.repaintMapView();
}

void select_rectangle(int32_t kind) {
  const CellBox box = rectangle_box();
  switch (kind) {
    case kSelectTiles:
      // Compares the unclipped ends, so a larger drag that clips down to one cell still counts as
      // a box. The brush square needs no clipped box, as it tests each cell with in_map.
      if (selectionRectangle.start == selectionRectangle.end)
        toggle_brush_square(selectionRectangle.start);
      else
        select_tile_box(box);
      break;
    case kSelectObjects:
      for_each_box_cell(box, [](int32_t c, int32_t r, const EditorCell& cell) {
        if (cell.objectCount > 0) cellMarks[r][c] |= kMarkObject;
      });
      break;
    case kSelectUnits: select_unit_box(box); break;
    case kSelectPreview:
      // The old outline is wiped first, since the rectangle may have shrunk since the last call.
      for_each_cell([](int32_t c, int32_t r, const EditorCell&) { cellRedraw[r][c] = 0; });
      for_each_box_cell(box, [](int32_t c, int32_t r, const EditorCell&) { cellRedraw[r][c] = 1; });
      break;
    default: break;
  }
}

void clear_cell_marks(int32_t kind) {
  if (kind < 0 || kind > 2) return;
  // The kind is the bit's number: kind 1 gives the mask 0xFD, which clears bit 1 and keeps the
  // other layers.
  const auto keep = static_cast<uint8_t>(~(1u << kind));
  for_each_cell([keep](int32_t c, int32_t r, const EditorCell&) { cellMarks[r][c] &= keep; });
}

void invert_selection() {
  for_each_cell([](int32_t c, int32_t r, const EditorCell&) { cellMarks[r][c] ^= kMarkTile; });
  show_select_mode();
}

void select_all() {
  const uint8_t bit = bit_of_edit_mode();
  for_each_cell([bit](int32_t c, int32_t r, const EditorCell&) { cellMarks[r][c] |= bit; });
  show_select_mode();
}

void clear_selection() {
  const auto keep = static_cast<uint8_t>(~bit_of_edit_mode());
  for_each_cell([keep](int32_t c, int32_t r, const EditorCell&) { cellMarks[r][c] &= keep; });
  show_select_mode();
}

void select_border() {
  EditorDocument& d = editorDoc;
  const auto width = static_cast<size_t>(d.mapWidth);
  // The ring is built apart from the marks, zeroed by the trailing (). Marking cells directly
  // would make new ring cells count as selected and spread the ring further in the same pass.
  std::unique_ptr<uint8_t[]> ring(new (std::nothrow) uint8_t[width * static_cast<size_t>(d.mapHeight)]());
  if (!ring) return;
  for_each_cell([&](int32_t c, int32_t r, const EditorCell&) {
    if ((cellMarks[r][c] & kMarkTile) == 0) return;
    for (int dir = 0; dir < kHexDirections; ++dir) {
      const CellPos n = neighbour_cell({c, r}, dir);
      if (d.in_map(n.col, n.row) && (cellMarks[n.row][n.col] & kMarkTile) == 0)
        ring[static_cast<size_t>(n.row) * width + static_cast<size_t>(n.col)] = 1;
    }
  });
  for_each_cell([&](int32_t c, int32_t r, const EditorCell&) {
    uint8_t& marks = cellMarks[r][c];
    // Replaces the tile bit and keeps the object and unit marks. The ring's 1 is used as the tile
    // mark, which relies on kMarkTile being bit 0. With the whole map selected the ring is empty,
    // so nothing stays selected.
    marks = static_cast<uint8_t>((marks & ~kMarkTile) | ring[static_cast<size_t>(r) * width + static_cast<size_t>(c)]);
  });
  show_select_mode();
}

// Area 1 gives 0x0001 and area 13 gives 0x1000. The 0 for other numbers makes set_area and
// add_area change no mask.
uint16_t area_mask_bit(int32_t n) { return n >= 1 && n <= 13 ? static_cast<uint16_t>(1u << (n - 1)) : 0; }

// Afterwards the area is exactly the tile selection; the other bits of areaMask are kept.
void set_area(uint16_t bit) {
  for_each_cell([bit](int32_t c, int32_t r, EditorCell& cell) {
    if (cellMarks[r][c] & kMarkTile)
      cell.areaMask = static_cast<uint16_t>(cell.areaMask | bit);
    else
      cell.areaMask = static_cast<uint16_t>(cell.areaMask & ~bit);
  });
  editorHooks.repaintMapView();
}

// Unselected cells keep the bit if they have it, so an area can be built up from several
// selections.
void add_area(uint16_t bit) {
  for_each_cell([bit](int32_t c, int32_t r, EditorCell& cell) {
    if (cellMarks[r][c] & kMarkTile) cell.areaMask = static_cast<uint16_t>(cell.areaMask | bit);
  });
  editorHooks.repaintMapView();
}
