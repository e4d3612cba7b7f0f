// "Einheiteneigenschaften": the formation and the turns of the troop anchored on a cell, which act at
// once. The troop's further figures are freed, laid out anew and marked again.
#pragma once

#include <cstdint>

// Lays the troop anchored on (col, row) out in the formation (bits 1..64), turned to its facing.
// Refused (false, troop and cells unchanged) when the cell anchors no troop or when a figure would
// stand off the map or on a cell of another troop.
bool change_troop_formation(int32_t col, int32_t row, int32_t formation);

// "Links" (-1) and "Rechts" (+1): turns the troop anchored on (col, row) one step; refused as above.
bool turn_troop(int32_t col, int32_t row, int32_t steps);
