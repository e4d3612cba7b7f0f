/*
 * Answers what an ability costs, whether it fails and how it is reported, from constant tables
 * keyed by unit kind. The lookups go through `kind_entry`, and an unknown kind ends in 0 or false
 * rather than an error. Only `ability_fails` looks at a live troop and throws dice.
 */
#include "battle/troops/ability_table.h"

#include <algorithm>

#include "battle/troops/hooks.h"
#include "battle/troops/troop_tables.h"

namespace {

using Row = int8_t[kAbilities][kMagicLevels];

// One row per ability kind; the three level values of abilities 0..4 are equal in every row.
#define GH2_ABILITY_ROW(a, b, c, d, e)                                    \
  {                                                                       \
    {a, a, a}, {b, b, b}, {c, c, c}, {d, d, d}, {e, e, e}, { 15, 20, 25 } \
  }
constexpr Row kRow33 = GH2_ABILITY_ROW(1, 20, 5, 5, 18);
constexpr Row kRow34 = GH2_ABILITY_ROW(3, 8, 12, 10, 10);
constexpr Row kRow37 = GH2_ABILITY_ROW(1, 5, 5, 7, 12);
constexpr Row kRow46 = GH2_ABILITY_ROW(1, 6, 5, 10, 10);
constexpr Row kRow45 = GH2_ABILITY_ROW(1, 15, 5, 12, 10);
constexpr Row kRow47 = GH2_ABILITY_ROW(2, 15, 15, 10, 3);
constexpr Row kRow211 = GH2_ABILITY_ROW(1, 12, 10, 6, 8);
constexpr Row kRow212 = GH2_ABILITY_ROW(1, 6, 5, 12, 5);
constexpr Row kRow213 = GH2_ABILITY_ROW(1, 7, 5, 14, 6);
#undef GH2_ABILITY_ROW

struct KindEntry {
  // The low nibble stays 0 because `resolve_casting` ors ability + 1 into it: kind 33 (0x10) with
  // ability 2 reports 0x13.
  int unitKind;
  const Row* costs;
  int refereeCode;
};

// Kinds may share a row without sharing a code: 17, 131 and 213 use `kRow213`, but 213 reports
// 0x90 and the other two 0x20.
constexpr KindEntry kKinds[] = {
    {17, &kRow213, 0x20},  {33, &kRow33, 0x10},   {34, &kRow34, 0x20},   {35, &kRow34, 0x20},
    {37, &kRow37, 0x30},   {45, &kRow45, 0x50},   {46, &kRow46, 0x40},   {47, &kRow47, 0x60},
    {131, &kRow213, 0x20}, {211, &kRow211, 0x70}, {212, &kRow212, 0x80}, {213, &kRow213, 0x90},
};

const KindEntry* kind_entry(int unitKind) {
  for (const KindEntry& k : kKinds)
    if (k.unitKind == unitKind) return &k;
  return nullptr;
}

}  // namespace

bool has_abilities(int unitKind) { return kind_entry(unitKind) != nullptr; }

int ability_cost(int unitKind, int ability, int level) {
  const KindEntry* k = kind_entry(unitKind);
  if (!k || ability < 0 || ability >= kAbilities) return 0;
  // Level 0 counts as 1 and level 7 as 3, so ability 5 costs 15 and 25 there.
  return (*k->costs)[ability][std::clamp(level, 1, kMagicLevels) - 1];
}

bool ability_fails(int troop, int ability) {
  const Troop* t = troop_at(troop);
  if (!t || !has_abilities(t->unitKind) || ability < 0 || ability >= kAbilities) return false;
  // For kind 33 and ability 1 the chance is 20, so throws of 1..20 fail and 21..100 succeed.
  return ability_cost(t->unitKind, ability, 1) >= troopsHooks.random() % 100 + 1;
}

int ability_referee_code(int unitKind) {
  const KindEntry* k = kind_entry(unitKind);
  return k ? k->refereeCode : 0;
}
