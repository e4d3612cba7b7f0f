/*
 * Outlines an area by drawing tinted border tiles on the cells around it. build_border_pieces must
 * run after the level's tiles are loaded, since it turns each direction set into a tile index;
 * draw_area_border then handles one area cell per call and looks the pieces up in that table.
 */
#include "ui/battle/area_border.h"

#include <algorithm>

#include "battle/troops/hex_cell.h"
#include "battle/troops/map_tables.h"
#include "data/map_graphics.h"
#include "render/blit/sprite_draw_table.h"
#include "render/blit/tinted_sprite_drawer.h"

uint16_t borderPieces[kBorderPieceSets] = {};

namespace {

constexpr int kSides = 6;
// The direction sets of border pieces 1..24.
constexpr uint8_t kPieceDirections[] = {0x21, 0x0C, 0x06, 0x30, 0x03, 0x18, 0x04, 0x08, 0x10, 0x20, 0x01, 0x02,
                                        0x31, 0x23, 0x07, 0x0E, 0x1C, 0x38, 0x39, 0x33, 0x27, 0x0F, 0x1E, 0x3C};
// Sets that leave the outside cell in direction k to another area cell, so each is outlined once.
constexpr uint8_t kLeftToOthers[kSides] = {0x27, 0x2F, 0x07, 0x02, 0x00, 0x03};
constexpr int32_t kStepX[kSides] = {-21, 21, 42, 21, -21, -42};
constexpr int32_t kStepY[kSides] = {-34, -34, 0, 34, 34, 0};

bool in_map(HexCell c) { return c.col >= 0 && c.row >= 0 && c.col < mapWidth && c.row < mapHeight; }
bool in_area(HexCell c, uint32_t mask) {
  // in_map comes first because it keeps the index into cellAreas within the map.
  return in_map(c) && cellAreas != nullptr && (cellAreas[c.row * mapWidth + c.col].areaBits & mask) != 0;
}

void draw_piece(int graphic, int32_t x, int32_t y) {
  const TileElement* e = graphic != 0 ? tile_element(graphic) : nullptr;
  const RleSprite* s = e != nullptr ? tile_element_frame(*e, 0) : nullptr;
  if (s != nullptr) draw_sprite_tinted(x + sprite_hot_x(*s), y + sprite_hot_y(*s), s, spriteParam);
}

}  // namespace

void build_border_pieces() {
  std::fill(std::begin(borderPieces), std::end(borderPieces), uint16_t{0});
  int piece = 1;
  // The position in the list gives the piece number: set 0x21 comes first and takes library number
  // 7008.
  for (uint8_t set : kPieceDirections)
    borderPieces[set] = static_cast<uint16_t>(find_tile_element(kBorderPieceBase + piece++));
}

int draw_area_border(uint32_t mask, int32_t col, int32_t row, int32_t x, int32_t y) {
  int drew = 0;
  for (int k = 0; k < kSides; ++k) {
    const HexCell outside = hex_neighbour({col, row}, k);
    if (!in_map(outside) || in_area(outside, mask)) continue;
    uint32_t set = 0;
    for (int d = 0; d < kSides; ++d)
      if (in_area(hex_neighbour(outside, d), mask)) set |= 1u << d;
    // An outside cell touched in directions 0 and 1 has set 0x03. The area cell reaching it with k
    // = 3 skips it (mask 0x02), and the one with k = 4 draws it (mask 0).
    if (set == 0 || (set & kLeftToOthers[k]) != 0) continue;
    const int32_t px = x + kStepX[k], py = y + kStepY[k];
    if (borderPieces[set] != 0) {
      draw_piece(borderPieces[set], px, py);
    } else {
      // Set 0x09 has no piece of its own, so it is built from the pieces of 0x01 and 0x08.
      for (int d = 0; d < kSides; ++d)
        if ((set >> d) & 1u) draw_piece(borderPieces[1u << d], px, py);
    }
    drew = 1;
  }
  return drew;
}

void reset_border_pieces() { std::fill(std::begin(borderPieces), std::end(borderPieces), uint16_t{0}); }
