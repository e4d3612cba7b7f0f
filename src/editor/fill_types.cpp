/*
 * Holds the fill type table and draws weighted random tiles or objects from the chosen type.
 */
#include "editor/fill_types.h"

#include <algorithm>
#include <cstring>

#include "platform/sys/crt_rand.h"

FillType fillTypes[kFillTypeSlots];
int32_t fillTypeCount = 0;
int32_t currentFillType = 0;
int32_t fillDensity = 25;

namespace {

const FillType& current() {
  return fillTypes[currentFillType >= 0 && currentFillType < kFillTypeSlots ? currentFillType : 0];
}

int16_t pick(const int16_t* entries, const int16_t* weights, int32_t count) {
  count = std::clamp(count, 0, kFillTypeEntries);
  // The random number is drawn before the empty test, so an empty list also uses up one number of
  // the sequence.
  const int r = plat::rand();
  if (count == 0) return entries[0];
  int64_t total = 0;
  for (int32_t i = 0; i < count; ++i) total += weights[i];
  // With weights 1 and 3 the total is 4: r = 16000 gives 1.95, cut to 1, and the first entry's sum
  // of 1 reaches it; r = 20000 gives limit 2, which the second entry's sum of 4 reaches.
  const auto limit = static_cast<int64_t>(static_cast<double>(r) * static_cast<double>(total) / 32767.0);
  int64_t sum = 0;
  for (int32_t i = 0; i < count; ++i) {
    sum += weights[i];
    if (sum >= limit) return entries[i];
  }
  return entries[count - 1];
}

}  // namespace

int16_t pick_random_fill_tile() {
  const FillType& f = current();
  return pick(f.tiles, f.tileWeights, f.tileCount);
}

int16_t pick_random_fill_object() {
  const FillType& f = current();
  return pick(f.objects, f.objectWeights, f.objectCount);
}

void reset_fill_types() {
  std::memset(fillTypes, 0, sizeof fillTypes);
  fillTypeCount = 0;
  currentFillType = 0;
  fillDensity = 25;
}
