/*
 * Keeps a loot record per player: starting items and gold are booked from a troop's slots, later
 * finds and drops are counted one by one, and a bad player index is ignored.
 */
#include "battle/control/player_loot.h"

#include <cstring>

PlayerLoot playerLoot[kPlayerSlots];

void book_troop_items(int p, const uint8_t items[5]) {
  if (p < 0 || p >= kPlayerSlots) return;
  PlayerLoot& loot = playerLoot[p];
  for (int slot = 0; slot < 5; ++slot) {
    // Dropping bit 7 makes used-up items count too. 0xB0 becomes 48, which is item 47 and adds 50
    // gold.
    const int stored = items[slot] & 0x7f;
    if (stored == 0) continue;  // empty
    const int item = stored - 1;
    if (item == kGoldItemSmall) {
      loot.gold += 50;
    } else if (item == kGoldItemLarge) {
      loot.gold += 100;
    } else if (item < kLootItemCounts) {
      ++loot.itemCount[item];
    }
  }
}

namespace {

constexpr int kFoundItems = 0;      // in `other`: byte 100 of the record
constexpr int kDroppedItems = 100;  // byte 200

// The id check keeps `region + item` inside its own hundred bytes of `other`, 199 at most.
void count_item(int p, int item, int region) {
  if (p < 0 || p >= kPlayerSlots || item < 0 || item >= kLootItemCounts) return;
  ++playerLoot[p].other[region + item];
}

}  // namespace

void count_found_item(int p, int item) { count_item(p, item, kFoundItems); }

void count_dropped_item(int p, int item) { count_item(p, item, kDroppedItems); }

void add_loot_gold(int p, int amount) {
  if (p >= 0 && p < kPlayerSlots) playerLoot[p].gold += amount;
}

void clear_player_loot(int p) {
  if (p >= 0 && p < kPlayerSlots) std::memset(&playerLoot[p], 0, sizeof(PlayerLoot));
}

void reset_player_loot() { std::memset(playerLoot, 0, sizeof(playerLoot)); }
