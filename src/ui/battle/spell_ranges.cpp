/*
 * Answers range queries from a constant table with one row per unit kind, or per pair of kinds.
 * The lookup rejects a bad spell number, clamps the level, then scans the rows for the kind.
 */
#include "ui/battle/spell_ranges.h"

namespace {

constexpr int kSpellsPerRow = 6;
constexpr int kLevels = 3;

// A row for a single kind repeats its number, so the lookup can compare both entries without a
// special case.
struct RangeRow {
  int unitKinds[2];
  int8_t ranges[kSpellsPerRow * kLevels];  // spell k at level m: 3k + (m - 1)
};

// Expands to three entries, one per level; six spells fill the 18 places of a row.
#define GH2_PLAIN_SPELL 15, 20, 25
constexpr RangeRow kRangeRows[] = {
    {{33, 33}, {GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL}},
    {{34, 35}, {40, 40, 40, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL}},
    {{37, 37}, {GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL}},
    {{46, 46}, {GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL}},
    {{45, 45}, {GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL}},
    {{47, 47}, {GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL}},
    {{211, 211},
     {GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL}},
    {{212, 212},
     {GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL}},
    {{213, 213},
     {GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL}},
    {{131, 131},
     {GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL}},
    {{17, 17}, {GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL, GH2_PLAIN_SPELL}},
};
#undef GH2_PLAIN_SPELL

}  // namespace

int32_t spell_range(int unitKind, int spell, int magic) {
  // Must come before the indexing: spell 6 would read from index 18, just past the row.
  if (spell < 0 || spell >= kSpellsPerRow) return -1;
  const int level = magic < 1 ? 1 : (magic > kLevels ? kLevels : magic);
  for (const RangeRow& row : kRangeRows) {
    // Kind 33, spell 2, magic 3 reads index 3 * 2 + 3 - 1 = 8, which is 25. Kinds 34 and 35 get 40
    // for spell 0 at each level.
    if (row.unitKinds[0] == unitKind || row.unitKinds[1] == unitKind) return row.ranges[kLevels * spell + level - 1];
  }
  return -1;
}
