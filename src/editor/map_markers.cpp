/*
 * Reads the parties' areas and sides from the current document and draws the tints and area
 * borders of the scaled map pictures. draw_area_border visits the neighbours of one area cell that
 * lie outside the area, collects for each the directions in which it touches the area, and looks
 * that mask up in borderPieceIndex to choose the piece drawn on the neighbour.
 */
#include "editor/map_markers.h"

#include <algorithm>

#include "editor/editor_document.h"
#include "editor/hex_grid.h"
#include "editor/library_numbers.h"
#include "editor/map_view_sprites.h"
#include "render/blit/tinted_sprite_drawer.h"

namespace {

constexpr uint8_t kKindReachArea = 5, kKindTroopReachesArea = 6, kKindAllReachArea = 7, kKindSaveItem = 11,
                  kKindEnterArea = 14;

// The directions of each border piece 1..24.
constexpr std::array<uint8_t, 25> kPieceDirections = {0,    0x21, 0x0C, 0x06, 0x30, 0x03, 0x18, 0x04, 0x08,
                                                      0x10, 0x20, 0x01, 0x02, 0x31, 0x23, 0x07, 0x0E, 0x1C,
                                                      0x38, 0x39, 0x33, 0x27, 0x0F, 0x1E, 0x3C};

// Inverts kPieceDirections: piece 1 has the mask 0x21, so entry 0x21 becomes 1. Masks without a
// piece keep 0.
constexpr std::array<uint8_t, 64> build_piece_index() {
  std::array<uint8_t, 64> index{};
  for (uint8_t p = 1; p < kPieceDirections.size(); ++p) index[kPieceDirections[p]] = p;
  return index;
}

// Directions whose neighbour of an outside cell, when in the area, leaves the piece to another area
// cell; one mask per direction k from the area cell to the outside cell.
constexpr uint8_t kExcluded[kHexDirections] = {0x27, 0x2F, 0x07, 0x02, 0x00, 0x03};
constexpr int32_t kPieceDx[kHexDirections] = {-21, 21, 42, 21, -21, -42};
constexpr int32_t kPieceDy[kHexDirections] = {-34, -34, 0, 34, 34, 0};

bool in_area(CellPos p, uint32_t mask) {
  return editorDoc.in_map(p.col, p.row) && (editorDoc.cell(p.col, p.row).areaMask & mask) != 0;
}

void draw_piece(int piece, int32_t x, int32_t y, uint32_t tint) {
  const RleSprite* s = tile_frame_sprite(tile_of_lib_number(kBorderPieceLibBase + piece), false);
  if (s != nullptr) draw_sprite_tinted(x, y, s, tint);
}

}  // namespace

const std::array<uint8_t, 64> borderPieceIndex = build_piece_index();

int32_t party_goal_area(int32_t party) {
  if (party < 0 || party >= kMissionParties) return 0;
  const MissionParameters& m = editorDoc.missionParameters;
  const int count = std::min<int>(m.primaryCount[party], kConditionSlots);
  int32_t area = 0;
  for (int slot = 0; slot < count; ++slot) {
    switch (m.conditionKind[slot][party]) {
      case kKindReachArea:
      case kKindAllReachArea:
      case kKindEnterArea: area = m.conditionValue1[slot][party]; break;
      case kKindTroopReachesArea:
      case kKindSaveItem: area = m.conditionValue2[slot][party]; break;
      default: break;
    }
  }
  return area;
}

int32_t party_deployment_area(int32_t party) {
  // One byte holds two values: 0x32 means area 3 here and side 2 in party_side.
  return party >= 0 && party < kMissionParties ? editorDoc.missionParameters.partySide[party] >> 4 : 0;
}

int32_t party_side(int32_t party) {
  return party >= 0 && party < kMissionParties ? editorDoc.missionParameters.partySide[party] & 0x0F : 0;
}

void tint_cell(int32_t x, int32_t y, uint32_t tint) {
  const RleSprite* mark = tile_frame_sprite(1, false);
  if (mark != nullptr) draw_sprite_tinted(x, y, mark, tint);
}

int draw_area_border(uint32_t mask, int32_t col, int32_t row, int32_t x, int32_t y, uint32_t tint) {
  int drew = 0;
  for (int k = 0; k < kHexDirections; ++k) {
    const CellPos n = neighbour_cell({col, row}, k);
    if (!editorDoc.in_map(n.col, n.row) || in_area(n, mask)) continue;
    // The mask is seen from the outside cell n, not from the area cell the call is for.
    uint32_t b = 0;
    for (int d = 0; d < kHexDirections; ++d)
      if (in_area(neighbour_cell(n, d), mask)) b |= 1u << d;
    // The excluded masks rank the directions from n as 1, 0, 2, 5, 3, 4, and the area cell in the
    // first touching one draws. With b = 0x21, the cell in direction 0 (k = 3, mask 0x02) draws,
    // while the one in direction 5 (k = 2, mask 0x07) leaves it.
    if (b == 0 || (b & kExcluded[k]) != 0) continue;
    const int32_t px = x + kPieceDx[k], py = y + kPieceDy[k];
    if (const int piece = borderPieceIndex[b]; piece != 0) {
      draw_piece(piece, px, py, tint);
    } else {
      // Single directions each have a piece, so other masks are put together from them: 0x09 draws
      // pieces 11 and 8.
      for (int d = 0; d < kHexDirections; ++d)
        if ((b >> d) & 1u) draw_piece(borderPieceIndex[1u << d], px, py, tint);
    }
    // Set even when the piece's sprite is not loaded.
    drew = 1;
  }
  return drew;
}
