// Marks around a cell: structure or area bits over a hexagonal disc, a revealed blob in the local
// player's sight map, and a troop's figures scattered over the rings around a cell. Cells off the
// map are passed over; the walk keeps column and row, so a disc never wraps into another row.
#pragma once

enum MarkMode : int {
  MARK_COMPLEX_BITS = 0,  // set_complex_bits(value) over the disc of radius count
  MARK_AREA_BITS = 2,     // set_area_bits(value) over the disc
  MARK_REVEAL = 4,        // a blob of radius count in the local sight map
  MARK_SCATTER = 25,      // the figures of troop `value` over rings 0..count-1
};

void mark_cells(int value, int col, int row, int mode, int count);

// One step from (col, row) in direction 0..11 with the row's parity.
void hex_step(int* col, int* row, int dir);
