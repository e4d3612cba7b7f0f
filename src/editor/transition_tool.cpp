/*
 * Lays a chain of set pieces along a mouse drag, keeping the chain in the globals below between
 * mouse events. transition_tool_down starts it with no exit; extend_transition_chain then sends
 * moves to choose_first_exit until an exit is fixed, and to add_next_piece from then on. Both turn
 * the drag from a reference pixel into an exit through piece_exit_for_drag. With each painted
 * piece the cell, piece number and reference pixel move on together, since the next step is
 * measured from them.
 */
#include "editor/transition_tool.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/four_tile_info.h"
#include "editor/hooks.h"
#include "editor/library_numbers.h"
#include "editor/tile_elements.h"
#include "editor/tile_tools.h"
#include "editor/transition_tables.h"
#include "editor/undo.h"
#include "editor/view_grid.h"
#include "render/blit/sprite_walk.h"

int32_t chainSet = -1;
int32_t chainBase = 0;
int32_t chainPiece = 0;
int32_t chainCol = 0;
int32_t chainRow = 0;
int32_t chainExit = -1;
int32_t chainFirstExit = -1;
int32_t chainRefX = 0;
int32_t chainRefY = 0;

namespace {

constexpr double kPi = 3.14159265;
constexpr int32_t kMinDragSquared = 70 * 70;
constexpr int64_t kFarAway = 1000000;

struct Pixel {
  int32_t x, y;
};

// The tile element of piece p of the chain's set; -1 when the number is outside the table or not
// loaded.
int32_t piece_element(int32_t p) {
  const int64_t lib = int64_t{chainBase} + p;
  if (lib < 0 || lib >= kTileLibNumbers) return -1;
  return tileByLibNumber[lib];
}

// Walks the tile's elements from its first piece to the next element without kFurtherPiece and
// takes the spread of their hot spots; a part without a frame-0 sprite counts as (0, 0). Hot x
// values of 0 and 42 give a spread of 42, so the middle lies (42 + 42) >> 1 = 42 pixels right of
// the cell's pixel.
std::optional<Pixel> piece_reference(int32_t p, int32_t col, int32_t row) {
  const int32_t t = piece_element(p);
  if (!is_first_tile_piece(t)) return std::nullopt;
  int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
  for (int32_t e = t; static_cast<size_t>(e) < tileElements.size() && e < tileElementCount; ++e) {
    const TileElement& piece = tileElements[static_cast<size_t>(e)];
    if (e > t && (piece.pieceFlags & kFurtherPiece) == 0) break;
    const RleSprite* s = piece.frames[0];
    const int32_t hx = s ? sprite_hot_x(*s) : 0;
    const int32_t hy = s ? sprite_hot_y(*s) : 0;
    minX = std::min(minX, hx);
    maxX = std::max(maxX, hx);
    minY = std::min(minY, hy);
    maxY = std::max(maxY, hy);
  }
  int32_t x = col, y = row;
  cell_to_pixel(x, y);
  return Pixel{x + ((maxX - minX + kCellPixelWidth) >> 1), y + ((maxY - minY + kCellPixelHeight) >> 1)};
}

const FourTileSet* chain_set() {
  const int32_t s = chainSet;
  return s >= 0 && static_cast<size_t>(s) < fourTileSets.size() ? &fourTileSets[static_cast<size_t>(s)] : nullptr;
}

int32_t chain_variant() {
  const FourTileSet* set = chain_set();
  return set ? set->variant : 0;
}

// The first step: fixes the exit when the drag from the start piece is long enough.
void choose_first_exit(int32_t x, int32_t y) {
  const std::optional<Pixel> ref = piece_reference(chainPiece, chainCol, chainRow);
  if (!ref) return;
  const int32_t e = piece_exit_for_drag(chainPiece, chainFirstExit, x - ref->x, y - ref->y);
  if (e < 0) return;
  // The next drag is measured from this same piece's middle after moving it by its first
  // successor's offset. If that point cannot be found, no exit is fixed and the next move tries
  // again.
  const PieceCandidate* first = successor_candidate(chain_variant(), chainPiece, e, 0);
  const std::optional<Pixel> next =
      first ? piece_reference(chainPiece, chainCol + first->dx, chainRow + first->dy) : std::nullopt;
  if (!next) return;
  chainExit = chainFirstExit = e;
  chainRefX = next->x;
  chainRefY = next->y;
}

// The reference point of candidate piece c when measured for the next step: at the current cell
// moved by c's own first successor offset of `exit`.
std::optional<Pixel> candidate_reference(int32_t c, int32_t exit) {
  const PieceCandidate* first = successor_candidate(chain_variant(), c, exit, 0);
  if (!first) return std::nullopt;
  return piece_reference(c, chainCol + first->dx, chainRow + first->dy);
}

void add_next_piece(int32_t x, int32_t y) {
  const FourTileSet* set = chain_set();
  if (!set) return;
  const int32_t variant = set->variant;
  const PieceCandidate* best = nullptr;
  int64_t bestDistance = kFarAway;
  const int32_t count = std::min<int32_t>(set->candidateCount, kTransitionCandidates);
  for (int32_t k = 0; k < count; ++k) {
    const PieceCandidate* c = successor_candidate(variant, chainPiece, chainExit, k);
    if (!c) continue;
    // Tests the candidate's own sector, not the current piece's. A result of 0 or 1 is the chain's
    // first exit, which is no longer -1 here.
    const int32_t e2 = piece_exit_for_drag(c->piece, chainFirstExit, x - chainRefX, y - chainRefY);
    if (e2 < 0) continue;
    const std::optional<Pixel> ref = candidate_reference(c->piece, e2);
    if (!ref) continue;
    const int64_t dx = int64_t{ref->x} - x, dy = int64_t{ref->y} - y;
    const int64_t d = dx * dx + dy * dy;
    if (d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  if (!best) return;
  const int32_t col = chainCol + best->dx, row = chainRow + best->dy;
  // Must come before the chain's cell changes, or a refused step would leave the chain off the
  // map.
  if (!editorDoc.in_map(col, row)) return;
  chainCol = col;
  chainRow = row;
  // Needs the new chainCol and chainRow, because candidate_reference adds its offset to them.
  if (const std::optional<Pixel> ref = candidate_reference(best->piece, chainExit)) {
    chainRefX = ref->x;
    chainRefY = ref->y;
  }
  int32_t px = col, py = row;
  cell_to_pixel(px, py);
  paint_tile(col, row, px, py, piece_element(best->piece), 0, 0);
  chainPiece = best->piece;
}

}  // namespace

int32_t piece_reference_x(int32_t p, int32_t col, int32_t row) {
  const std::optional<Pixel> ref = piece_reference(p, col, row);
  return ref ? ref->x : -1;
}

int32_t piece_reference_y(int32_t p, int32_t col, int32_t row) {
  const std::optional<Pixel> ref = piece_reference(p, col, row);
  return ref ? ref->y : -1;
}

// A drag of (-70, -70) gives atan2(70, -70) = 135 degrees; 90 - 135 = -45 becomes 315, up and to
// the left.
double drag_bearing(int32_t dx, int32_t dy) {
  const double bearing = 90.0 - std::atan2(-static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / kPi;
  return bearing < 0 ? bearing + 360.0 : bearing;
}

int32_t piece_exit_for_drag(int32_t p, int32_t onlyExit, int32_t dx, int32_t dy) {
  const double bearing = drag_bearing(dx, dy);
  char title[64];
  std::snprintf(title, sizeof title, "%i %i %f", dx, dy, bearing);
  editorHooks.setMainWindowTitle(title);
  // Compared as squares in 64 bits, so long drags cannot overflow: (50, 50) gives 5000 and passes
  // 4900, (49, 49) gives 4802 and fails. The title is already set, so it follows short drags too.
  if (int64_t{dx} * dx + int64_t{dy} * dy < kMinDragSquared) return -1;
  for (int32_t e = 0; e < kTransitionExits; ++e) {
    if (onlyExit != -1 && e != onlyExit) continue;
    const ExitSector* sector = exit_sector(p, e);
    if (sector && bearing_in_sector(bearing, *sector)) return e;
  }
  return -1;
}

void transition_tool_down(int32_t col, int32_t row, int32_t x, int32_t y) {
  if (editorFrame.drawMode != 1) return;
  const int32_t lib = tile_lib_number(editorFrame.currentTileElement);
  if (lib <= 0 || static_cast<size_t>(lib) >= fourTileSetOfLibNumber.size()) return;
  const int32_t s = fourTileSetOfLibNumber[static_cast<size_t>(lib)];
  if (s < 0 || static_cast<size_t>(s) >= fourTileSets.size()) return;

  // Opened after the checks, so a refused click leaves no empty step, and before paint_tile, so
  // the first piece belongs to it.
  begin_undo_step();
  chainSet = s;
  chainBase = fourTileSets[static_cast<size_t>(s)].firstLibNumber;
  // In a set starting at 200, library number 203 is piece 3.
  chainPiece = lib - chainBase;
  chainCol = col;
  chainRow = row;
  // Opens both exits again. chainRefX and chainRefY may still hold an earlier chain's values;
  // choose_first_exit writes them before add_next_piece reads them.
  chainExit = chainFirstExit = -1;
  paint_tile(col, row, x, y, tileByLibNumber[lib], 0, 0);
  editorFrame.strokeActive = 1;
}

void extend_transition_chain(int32_t, int32_t, int32_t x, int32_t y) {
  if (chainExit == -1)
    choose_first_exit(x, y);
  else
    add_next_piece(x, y);
}

// With chainSet at -1, add_next_piece returns early, so moves paint nothing until the next button
// down.
void reset_transition_chain() {
  chainSet = -1;
  chainBase = chainPiece = chainCol = chainRow = chainRefX = chainRefY = 0;
  chainExit = chainFirstExit = -1;
}
