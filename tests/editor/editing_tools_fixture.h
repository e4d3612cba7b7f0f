// The editing tools over hand-made game data (map_view_fixture.h): a 100 x 100 map of empty cells,
// the view's first cell (0, 0) in its top-left corner, tile types for every element, walkable
// terrain 0..9, element 0 kept for the empty cell, message boxes recorded, and plat::rand scripted one value at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/hex_grid.h"
#include "editor/tile_types.h"
#include "map_view_fixture.h"
#include "platform/testing/dialog_recorder.h"

class EditingToolTest : public MapViewTest {
 protected:
  EditingToolTest();
  ~EditingToolTest() override;

  // A single-cell tile element of this type; its index.
  int32_t add_tile_of(const TileType& type, uint8_t pieceFlags = 0, const RleSprite* frame = nullptr);
  // A multi-cell tile: a first piece and further pieces whose frame-0 hot spots are these; the index
  // of the first piece.
  int32_t add_multi_cell_tile(const std::vector<std::pair<int, int>>& hotSpots, const TileType& type = {});
  // Makes tile set s of these members (in order) and puts each member into it.
  void make_set(int16_t s, const std::vector<int32_t>& members);
  // The next plat::rand() of this thread gives `value` (0..32767).
  static void next_rand(int value);
  // The cells of the map whose base tile is t, row by row.
  std::vector<CellPos> cells_with_tile(int32_t t) const;
  // The view pixel a little inside cell (col, row).
  static std::pair<int32_t, int32_t> pixel_in(int32_t col, int32_t row);

  std::vector<plat::MessageBoxCall> messages() const { return plat::dialog_message_boxes(); }
};
