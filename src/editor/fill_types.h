// The fill types of the "Fülltyp auswählen" dialog: weighted lists of tiles and objects from which
// the fill draws a tile and, at `fillDensity` percent of the cells, an object. The dialog reads
// `fillTypes` from "FuellTyp.txt" and chooses `currentFillType`; the fill and its preview draw with
// the two pick functions.
#pragma once

#include <cstdint>

constexpr int kFillTypeSlots = 10;
constexpr int kFillTypeEntries = 50;

struct FillType {
  char name[256];
  int32_t tileCount;
  int16_t tiles[kFillTypeEntries];  // tile library numbers
  int16_t tileWeights[kFillTypeEntries];
  int32_t objectCount;
  int16_t objects[kFillTypeEntries];  // object library numbers
  int16_t objectWeights[kFillTypeEntries];
};

extern FillType fillTypes[kFillTypeSlots];
extern int32_t fillTypeCount;
extern int32_t currentFillType;
extern int32_t fillDensity;  // percent chance of an object per cell, 25 at start

// A weighted random entry of the current fill type's tiles or objects. With r = plat::rand() and
// total the sum of the used weights, the limit is the integer part of r * total / 32767 (computed
// in floating point); the result is the first entry after whose weight the running sum is no longer
// below the limit, the last entry when none is, and the first (unset) entry of an empty list. A
// current fill type outside the table draws from fill type 0.
int16_t pick_random_fill_tile();
int16_t pick_random_fill_object();

// No fill types, fill type 0, density 25.
void reset_fill_types();
