// Moving a troop's figures as a whole: the shift that keeps a troop's shape on the offset-row hex
// grid when its leader moves to another cell. Only coordinates change; the cells' figure slots are
// the caller's business.
#pragma once

// Moves every living member of `troop` so that its leader (member 0) stands on (col, row): each
// figure moves by the leader's row and column difference, and a figure on an odd row that moves an
// odd number of rows loses one column (odd rows lie half a cell left). Its motion record's slot and
// target take the new cell, and its `cell` is recomputed (-1 while it lies off the map). Nothing
// for a troop slot outside 0..809, an empty slot or a troop without a leader figure.
void shift_troop_figures(int troop, int col, int row);
