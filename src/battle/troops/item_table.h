// The read-only item table and the item values of a troop. A troop's item slot holds the item id
// + 1 (0 empty); bit 7 marks a used-up item. Ids 1..60 are valid; a used-up or invalid id never
// counts, and only items that the troop may use (`may_use_item`) count, except in the melee bonus.
#pragma once

#include "battle/troops/map_records.h"

constexpr int kItemTypes = 62;  // ids 0..61; 1..60 valid
constexpr int kTroopItemSlots = 5;
constexpr uint8_t kItemFlagMelee = 0x2;
constexpr uint8_t kItemFlagRanged = 0x4;

extern const ItemType itemTypes[kItemTypes];

// The item id held in a troop's slot 0..4; -1 for an empty, used-up or invalid slot.
int troop_item(int troop, int slot);
// First slot holding this item id whose use count is below 2 and that the troop may use; -1.
int find_item_slot(int troop, int item);

// Largest positive melee value among the troop's melee items, else 0.
int item_melee_value(int troop);
// The negated value of the first melee item with a negative melee value (armour), else 0.
int item_armour_value(int troop);
// Ranged value of the first ranged item whose ranged value is not 0, else 0.
int item_ranged_value(int troop);
// The first positive initiative bonus, else 0.
int item_initiative(int troop);
// Damage multiplier of the first melee or ranged item with one above 0, else 1.
int item_damage_factor(int troop);
