// Using the items a troop carries, who may use which item, and the common test for a living troop.
//
// A troop has five item slots (`items`: item id + 1, 0 empty, bit 7 spent) with one cooldown byte
// each (`itemCooldown`). Using an item either consumes it (the slot empties and the later slots
// move up with their cooldowns), spends it (bit 7 set, it stays listed) or leaves it usable. In a
// network game a use through a plain troop index is this machine's to make: another machine's troop
// is left alone, and the use is sent (DING_BENUTZEN) before it is applied; ~troop is a peer's use.
#pragma once

#include <cstdint>

#include "battle/troops/troop_alive.h"

constexpr uint8_t kItemSpent = 0x80;
constexpr int kItemCooldownAfterUse = 100;  // item 40 waits this many upkeep steps

// Whether the troop may use (and benefit from) the item: the item's side (0 any) and its kind
// letter decide. False for a troop outside 0..799, an empty slot or an id outside 1..60.
bool may_use_item(int troop, int item);

// Uses the item in the slot. Nothing happens unless the slot holds that item, not spent, and the
// troop may use it. The targeted items (7, 9, 35) only make the battle window wait for a target.
void use_item(int troop, int item, int slot);
