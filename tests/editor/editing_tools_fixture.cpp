/*
 * Sets up the tile data and random numbers that the editing tool tests work on. The constructor
 * clears the tile types and reserves element 0, after which tests add tiles, join them into sets
 * and look up the cells where a tool placed them.
 */
#include "editing_tools_fixture.h"

#include "editor/tile_elements.h"
#include "editor/view_grid.h"
#include "platform/sys/crt_rand.h"

EditingToolTest::EditingToolTest() {
  tileTypes.assign(kTileElementSlots, TileType{});
  add_tile({});  // element 0 is the tile of an empty cell
  for (int t = 0; t < 10; ++t) terrainWalkable[t] = 1;
  plat::dialog_record(true);
  plat::dialog_clear();
}

EditingToolTest::~EditingToolTest() { plat::dialog_record(false); }

int32_t EditingToolTest::add_tile_of(const TileType& type, uint8_t pieceFlags, const RleSprite* frame) {
  const int32_t e = add_tile({frame ? frame : sprite(42, 34, kGreen)}, 0, pieceFlags);
  tileTypes[static_cast<size_t>(e)] = type;
  return e;
}

int32_t EditingToolTest::add_multi_cell_tile(const std::vector<std::pair<int, int>>& hotSpots, const TileType& type) {
  int32_t first = -1;
  for (const auto& [hx, hy] : hotSpots) {
    // The first hot spot makes the first piece, and its index is returned; an empty list gives -1.
    const uint8_t flags = first < 0 ? kFirstPiece : kFurtherPiece;
    const int32_t e = add_tile_of(type, flags, sprite(42, 34, kGreen, hx, hy));
    if (first < 0) first = e;
  }
  return first;
}

void EditingToolTest::make_set(int16_t s, const std::vector<int32_t>& members) {
  for (size_t i = 0; i < members.size(); ++i) {
    tileSets[s][kTileSetMembersAt + i] = static_cast<int16_t>(members[i]);
    // Membership is kept twice, in the set's list and in the tile's type, so a tile put into two
    // sets carries the number of the later one.
    tileTypes[static_cast<size_t>(members[i])].setNumber = s;
  }
  tileSets[s][kTileSetCountAt] = static_cast<int16_t>(members.size());
}

void EditingToolTest::next_rand(int value) {
  // The generator's next state must hold `value` in bits 16..30; solve state = seed x a + c.
  constexpr uint32_t a = 214013u, c = 2531011u;
  // Newton's iteration for the inverse of the odd a modulo 2^32: a itself is right in its low 3
  // bits, and each round doubles that to 6, 12, 24 and 48, so five rounds are enough.
  uint32_t inverse = a;
  for (int i = 0; i < 5; ++i) inverse *= 2u - a * inverse;
  plat::srand(((static_cast<uint32_t>(value) << 16) - c) * inverse);
}

std::vector<CellPos> EditingToolTest::cells_with_tile(int32_t t) const {
  std::vector<CellPos> cells;
  for (int32_t r = 0; r < editorDoc.mapHeight; ++r)
    for (int32_t c = 0; c < editorDoc.mapWidth; ++c)
      if (editorDoc.cell(c, r).tile == t) cells.push_back({c, r});
  return cells;
}

std::pair<int32_t, int32_t> EditingToolTest::pixel_in(int32_t col, int32_t row) {
  // Replaces col and row by the cell's pixel position.
  cell_to_pixel(col, row);
  return {col + 5, row + 5};
}
