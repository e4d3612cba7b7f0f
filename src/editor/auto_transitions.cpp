/*
 * Redraws the borders around a map cell after its tile has changed. Each neighbour's overlays are
 * read back into edge masks per tile set, the edge facing the centre is decided anew, and the
 * masks are turned into overlay pieces again. The piece table serves both directions, so its
 * entries must stay unique. The centre cell itself is not altered.
 */
#include "editor/auto_transitions.h"

#include <array>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/hex_grid.h"
#include "editor/minimap.h"
#include "editor/tile_elements.h"
#include "editor/undo.h"

namespace {

constexpr int kNoEdges = 0, kAllEdges = 63;

// The edge of the neighbour in direction k that touches the centre cell.
constexpr int kFacingEdge[kHexDirections] = {8, 16, 32, 1, 2, 4};

constexpr std::array<uint8_t, 64> make_piece_table() {
  std::array<uint8_t, 64> t{};
  // Pairs of edge mask and piece number. Bits are neighbouring edges around the hexagon, and there
  // is a piece for each run of one to four of them, wrapping round as in 33 = 32 + 1. Other masks
  // keep 0, meaning that no single piece fits.
  constexpr int pairs[][2] = {{1, 11},  {2, 12},  {4, 7},   {8, 8},   {16, 9},  {32, 10}, {3, 5},   {6, 3},
                              {12, 2},  {24, 6},  {48, 4},  {33, 1},  {7, 15},  {14, 16}, {28, 17}, {56, 18},
                              {49, 13}, {35, 14}, {15, 22}, {30, 23}, {60, 24}, {57, 19}, {51, 20}, {39, 21}};
  for (const auto& [mask, piece] : pairs) t[mask] = static_cast<uint8_t>(piece);
  return t;
}
constexpr std::array<uint8_t, 64> kPieceOfMask = make_piece_table();

// The edge mask of a transition piece, the slot number itself when no mask has that piece.
int mask_of_piece(int slot) {
  for (int mask = 1; mask <= kAllEdges; ++mask)
    if (kPieceOfMask[mask] == slot) return mask;
  return slot;
}

bool valid_element(int32_t e) { return e >= 0 && e < tileElementCount; }
int tile_set_of(int32_t e) { return valid_element(e) ? tileElements[e].tileSet : 0; }
bool valid_set(int set) { return set > 0 && set < kTileSetRows; }

struct Transition {
  int set;
  int mask;
};

// The transitions a cell shows, one entry per tile set in the order of its overlays.
int present_transitions(const EditorCell& cell, Transition (&list)[kCellOverlays + 1]) {
  int n = 0;
  const int count = cell.overlayCount < kCellOverlays ? cell.overlayCount : kCellOverlays;
  for (int i = 0; i < count; ++i) {
    const int32_t e = cell.overlays[i];
    if (!valid_element(e)) continue;
    const int set = tileElements[e].tileSet;
    const int mask = mask_of_piece(tileElements[e].setSlot);
    int k = 0;
    while (k < n && list[k].set != set) ++k;
    if (k < n) {
      // Several pieces of one set add up to one mask: pieces 6 and 5 stand for 24 and 3, which
      // gives 27.
      list[k].mask |= mask;
    } else {
      list[n++] = Transition{set, mask};
    }
  }
  return n;
}

void add_overlay(EditorCell& cell, int set, int piece) {
  // Once the cell's overlay slots are full, further pieces are dropped silently.
  if (cell.overlayCount >= kCellOverlays || !valid_set(set)) return;
  cell.overlays[cell.overlayCount] = tileSets[set][piece];
  cell.overlayCount = static_cast<uint8_t>(cell.overlayCount + 1);
}

// Covers a mask with pieces of one set: the largest fitting masks first, then what remains.
void add_pieces(EditorCell& cell, int set, int mask) {
  while (mask != kNoEdges && kPieceOfMask[mask] == 0) {
    // Searches downwards for the highest mask value that has a piece and covers no edge outside
    // the wanted ones. Mask 27 has no piece, so 24 is taken as piece 6, and the remaining 3 ends
    // the loop and becomes piece 5.
    int m = kAllEdges;
    while (m > 0 && (kPieceOfMask[m] == 0 || (m & ~mask) != 0)) --m;
    if (m == 0) return;
    add_overlay(cell, set, kPieceOfMask[m]);
    mask &= ~m;
  }
  if (mask != kNoEdges) add_overlay(cell, set, kPieceOfMask[mask]);
}

}  // namespace

int piece_of_edge_mask(int mask) { return mask >= 0 && mask <= kAllEdges ? kPieceOfMask[mask] : 0; }

void apply_auto_transitions(int32_t col, int32_t row, int32_t skipSelected) {
  EditorDocument& d = editorDoc;
  if (!d.in_map(col, row)) return;
  const int centreSet = tile_set_of(d.cell(col, row).tile);
  if (centreSet == 0) return;
  for (int k = 0; k < kHexDirections; ++k) {
    const CellPos n = neighbour_cell(CellPos{col, row}, k);
    if (!d.in_map(n.col, n.row) || (skipSelected != 0 && (cellMarks[n.row][n.col] & kMarkTile) != 0)) continue;
    EditorCell& cell = d.cell(n.col, n.row);
    // One entry more than a cell has overlays, because the centre's set may be appended to a full
    // list.
    Transition list[kCellOverlays + 1];
    int count = present_transitions(cell, list);
    // Every set gives up the facing edge first, which removes the border left by the centre's
    // former tile. In direction 0 that is bit 8, the edge opposite to bit 1.
    for (int i = 0; i < count; ++i) list[i].mask &= ~kFacingEdge[k];
    if (tile_set_of(cell.tile) != centreSet) {
      // Only the last entry is extended. If the set stands earlier in the list, a new entry goes
      // to the end, so the new border is drawn after the other sets' pieces.
      if (count > 0 && list[count - 1].set == centreSet) {
        list[count - 1].mask |= kFacingEdge[k];
      } else {
        list[count++] = Transition{centreSet, kFacingEdge[k]};
      }
    }
    // Must come before the overlays are cleared, so that undo gets the cell as it was.
    save_cell_for_undo(n.col, n.row);
    cell.overlayCount = 0;
    for (int i = 0; i < count; ++i)
      if (list[i].mask != kNoEdges) add_pieces(cell, list[i].set, list[i].mask);
    update_minimap_cell(n.col, n.row);
  }
}
