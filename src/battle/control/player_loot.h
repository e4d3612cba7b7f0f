// What each player's troops brought into the battle and won in it: one 312-byte record per player
// index, saved whole by the save game. Bytes 0..99 count the items of the troops given to the
// player by item id, bytes 100..199 the items they picked up and bytes 200..299 the items their
// dead left on the ground, each by item id from the record's byte of that region; a little-endian
// int32 at byte 300 collects gold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sys/byte_order.h"

constexpr int kPlayerSlots = 4;
constexpr int kLootItemCounts = 100;
constexpr int kGoldItemSmall = 47;  // worth 50 gold
constexpr int kGoldItemLarge = 52;  // worth 100 gold

struct PlayerLoot {
  uint8_t itemCount[kLootItemCounts];  // +0
  uint8_t other[200];                  // +100
  les32 gold;                          // +300
  uint8_t tail[8];                     // +304
};
static_assert(sizeof(PlayerLoot) == 312 && alignof(PlayerLoot) == 1);
static_assert(offsetof(PlayerLoot, other) == 100 && offsetof(PlayerLoot, gold) == 300);

extern PlayerLoot playerLoot[kPlayerSlots];

// Books the items of a troop's five slots (item id + 1, bit 7 used up, 0 empty) in player p's
// record: item 47 adds 50 gold, item 52 adds 100, any other id below 100 counts one. Nothing for a
// player index outside 0..3.
void book_troop_items(int p, const uint8_t items[5]);

// Counts an item id 0..99 that a troop of player p picked up, or that its last figure left on the
// ground; adds gold to player p's record. Nothing for a player index outside 0..3 or another id.
void count_found_item(int p, int item);
void count_dropped_item(int p, int item);
void add_loot_gold(int p, int amount);

// Clears one player's record (nothing for an index outside 0..3), or all four.
void clear_player_loot(int p);
void reset_player_loot();
