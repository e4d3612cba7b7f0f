#include "battle/control/player_loot.h"

#include <cstring>

PlayerLoot playerLoot[kPlayerSlots];

void book_troop_items(int p, const uint8_t items[5]) {
  if (p < 0 || p >= kPlayerSlots) return;
  PlayerLoot& loot = playerLoot[p];
  for (int slot = 0; slot < 5; ++slot) {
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

void clear_player_loot(int p) {
  if (p >= 0 && p < kPlayerSlots) std::memset(&playerLoot[p], 0, sizeof(PlayerLoot));
}

void reset_player_loot() { std::memset(playerLoot, 0, sizeof(playerLoot)); }
