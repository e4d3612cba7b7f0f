/*
 * Expands a compact list of id runs into a flat table at compile time and uses it to fill the AI
 * fields of a level's structures. set_tile_properties gets the structure's graphic id, searches
 * the table from the front and copies the row it finds into the structure's record. The table is
 * constant, so lookups share no changing state.
 */
#include "battle/control/tile_properties.h"

#include <array>
#include <initializer_list>

#include "battle/control/hooks.h"
#include "battle/troops/map_tables.h"

namespace {

// Consecutive graphic ids with one cover and side code; `values` holds one AI value per id, or a
// single value that every id of the run shares when `count` is larger.
struct TileRun {
  uint16_t first;
  uint16_t cover;
  uint16_t side;
  int count;
  std::initializer_list<uint8_t> values;
};

// The order of the runs matters, since some ids occur in more than one. Id 4214 gets 36 from its
// earlier run, not 33 from the later one, so moving runs can change results.
constexpr TileRun kRuns[] = {
    {3155, 115, 1, 1, {4}},
    {3155, 115, 1, 24, {4, 11, 3, 15, 7, 10, 2, 9, 1, 14, 6, 16, 8, 13, 5, 12, 12, 11, 14, 9, 16, 13, 10, 15}},
    {3185, 115, 1, 9, {17, 22, 20, 19, 20, 24, 23, 17, 20}},
    {3195, 115, 1, 4, {20, 20, 44, 44}},
    {3202, 115, 1, 8, {19, 43, 19, 43, 1, 17, 41, 41}},
    {3216, 115, 1, 3, {25, 44, 44}},
    {3223, 115, 1, 6, {17, 4, 4, 8, 43, 43}},
    {3231, 115, 1, 5, {4, 17, 21, 22, 19}},
    {3256, 115, 1, 1, {3}},
    {3435, 100, 4, 1, {4}},
    {3437, 100, 4, 10, {5, 6, 2, 1, 8, 7, 25, 32, 28, 31}},
    {3463, 100, 4, 16, {12, 11, 15, 10, 9, 16, 13, 13, 12, 11, 15, 10, 9, 14, 16, 14}},
    {3482, 100, 4, 1, {44}},
    {4267, 100, 4, 2, {44, 44}},
    {4526, 170, 3, 2, {4, 4}},
    {4529, 170, 3, 1, {5}},
    {4531, 170, 3, 2, {3, 3}},
    {4534, 170, 3, 29, {6, 2,  1,  1,  8,  7,  12, 11, 13, 15, 10, 9,  14, 16, 14,
                        9, 10, 15, 11, 13, 12, 16, 27, 29, 31, 30, 26, 25, 25}},
    {4570, 170, 3, 4, {6, 2, 44, 44}},
    {4577, 170, 3, 2, {28, 28}},
    {4615, 170, 3, 2, {13, 6}},
    {4618, 170, 3, 1, {2}},
    {4633, 170, 3, 1, {12}},
    {4710, 170, 3, 6, {15, 16, 9, 9, 15, 12}},
    {4575, 232, 3, 2, {28, 28}},
    {4687, 50, 3, 1, {49}},
    {4685, 50, 3, 1, {49}},
    {4634, 50, 3, 1, {49}},
    {4582, 120, 4, 3, {4, 5, 3}},
    {4586, 120, 4, 2, {2, 1}},
    {4589, 120, 4, 4, {7, 12, 11, 14}},
    {4601, 120, 4, 12, {10, 3, 7, 5, 13, 8, 16, 15, 14, 9, 6, 2}},
    {4637, 120, 4, 9, {11, 12, 13, 15, 16, 9, 10, 28, 27}},
    {4649, 120, 4, 2, {30, 25}},
    {4653, 120, 4, 2, {44, 44}},
    {4214, 0, 0, 7, {36, 36, 38, 38, 34, 34, 39}},
    {4227, 0, 0, 4, {46, 46, 41, 41}},
    {4214, 0, 0, 7, {33, 33, 35, 35, 37, 37, 40}},
    {4227, 0, 0, 4, {43, 43, 44, 44}},
    {5149, 170, 1, 32, {4}},
    {5183, 170, 1, 14, {4}},
    {5253, 170, 1, 10, {4}},
};

// Run 3437 pairs ids and values one by one, so 3439 gets 2; run 5149 has a single value, so 5149
// to 5180 all get 4. The extra last element takes the end row.
constexpr std::array<TilePropertyRow, kTilePropertyRows + 1> expand_runs() {
  std::array<TilePropertyRow, kTilePropertyRows + 1> rows{};
  size_t n = 0;
  for (const TileRun& run : kRuns) {
    for (int i = 0; i < run.count; ++i) {
      const uint8_t value = run.values.size() == 1 ? *run.values.begin() : run.values.begin()[i];
      rows[n++] = {static_cast<uint16_t>(run.first + i), run.cover, value, run.side};
    }
  }
  rows[n] = {kTileTableEnd, 0, 0, 0};
  return rows;
}

// Counts the rows the runs expand to. It answers -1 when a run has neither one value nor exactly
// `count`, which makes the assertion below fail to compile instead of letting a run read past its
// values. A new run needs kTilePropertyRows raised by its count.
constexpr int run_rows() {
  int n = 0;
  for (const TileRun& run : kRuns) {
    if (run.values.size() != 1 && static_cast<int>(run.values.size()) != run.count) return -1;
    n += run.count;
  }
  return n;
}
static_assert(run_rows() == kTilePropertyRows, "the tile property runs hold 258 rows");

}  // namespace

// Constant initialisation makes the table ready before any dynamic initialiser runs.
constinit const std::array<TilePropertyRow, kTilePropertyRows + 1> tilePropertyTable = expand_runs();

const TilePropertyRow* find_tile_properties(uint16_t graphicId) {
  // The end row stops the search before it is compared, so asking for 0xffff itself gives null.
  for (const TilePropertyRow* row = tilePropertyTable.data(); row->graphicId != kTileTableEnd; ++row) {
    if (row->graphicId == graphicId) return row;
  }
  return nullptr;
}

void set_tile_properties(int structure) {
  if (structure < 0 || structure >= complexCount || !complexes) return;
  StructureGraphic graphic{};
  if (!controlHooks.structureGraphic(structure, &graphic)) return;
  Complex& c = complexes[structure];
  const TilePropertyRow* row = find_tile_properties(graphic.graphicId);
  if (!row) {
    // A definition word of 0x2345 shifted by 12 gives 2, so such a structure keeps its cover.
    if (graphic.kind != 3 && (graphic.definitionWord >> 12) != 2) c.cover = 100;
    return;
  }
  // The record holds cover in one byte; the largest in the table, 232, fits.
  c.cover = static_cast<uint8_t>(row->cover);
  set_complex_ai_value(c, row->aiValue);
  c.complexSide = static_cast<uint8_t>(row->side);
  // The flag is only set here, not cleared for other values. Id 4227 has 46 and sets it; id 4214
  // has 36 and leaves it alone.
  if (row->aiValue >= kFirstGateAiValue && row->aiValue <= kLastAiValue) c.complexFlags |= kComplexGateFlag;
}
