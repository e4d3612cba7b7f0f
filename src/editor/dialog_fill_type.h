// "Fülltyp auswählen": reading the fill types of "FuellTyp.txt", the density trackbar and "Füllen",
// which paints the marked cells with the chosen fill type's tiles and objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kFillDensityRange = 100;  // trackbar 0..100
constexpr int32_t kFillTrackbarStart = 50;  // the trackbar's position at each opening
constexpr int32_t kFillTileTries = 50;      // draws per cell before the last choice is painted

// Fills fillTypes from the lines of the file: "t name" starts a fill type (one word), "k lib weight"
// adds a tile, "o lib weight" an object to the latest fill type; other lines are ignored. Lines that
// have no fill type to go to ("k"/"o" before any "t", types beyond 10, entries beyond 50, or whose two
// numbers are not both given) are dropped. currentFillType becomes 0.
void parse_fill_types(const std::vector<std::string>& lines);

// Reads "FuellTyp.txt" from the start folder as above; false (and the earlier fill types and
// currentFillType kept) when the file cannot be read.
bool load_fill_types();

// The density of a trackbar position: the integer part of (position / 100)^2 x 100, so 50 gives 25
// and 100 gives 100. Computed in integers, so that no position lands just below its exact value.
int32_t fill_density_for_position(int32_t position);

// "Füllen": one undo step; fillDensity from the trackbar position; every marked cell (tile mark) is
// saved and reset to the empty cell, keeping its troop (troopRef, troopPlacement) and its events, so
// that no troop or event is left without a cell; then the marked cells are painted with tiles drawn
// from the current fill type (a multi-cell tile is drawn again until it fits, at most 50 times, then
// the last choice is painted; a fill type without tiles paints none), and at fillDensity percent of
// them an object drawn from its objects is placed by its type's placement kind. The map view is
// repainted.
void fill_marked_cells(int32_t trackbarPosition);
