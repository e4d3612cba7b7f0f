// The army bought in the army camp on its way to the level loader: one block of 1208 bytes, laid out
// as the network's own-army message carries it (a peer's entries are appended behind the local
// ones). An entry holds the unit type in bits 0..15 and the unit's first two item bytes, as a
// troop's item slot holds them (item id + 1), in bits 16..23 and 24..31.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kRosterEntries = 300;

struct RosterHandOver {
  int32_t present;                 // +0 1 while a bought army waits for the next level load
  int32_t count;                   // +4 valid entries; a peer's count is checked before use
  uint32_t table[kRosterEntries];  // +8
};
static_assert(sizeof(RosterHandOver) == 1208);
static_assert(offsetof(RosterHandOver, count) == 4 && offsetof(RosterHandOver, table) == 8);

extern RosterHandOver rosterHandOver;
inline int32_t& rosterPresent = rosterHandOver.present;
inline int32_t& rosterCount = rosterHandOver.count;
inline uint32_t (&rosterTable)[kRosterEntries] = rosterHandOver.table;

// One entry: the unit type and its first two item bytes.
uint32_t roster_entry(int unitType, uint8_t firstItem, uint8_t secondItem);
// What the level loader places: the count while an army waits, cut to the table (0 otherwise).
int own_army_count();
// Entry k, 0 outside the valid entries.
uint32_t own_army_entry(int k);
// The level load consumed the army: count and flag 0.
void clear_own_army();
// The whole block back to zero.
void reset_roster_handover();
