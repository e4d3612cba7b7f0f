// The army purchase screen's callbacks: the offers of the player's realm ("Einheiten Liste"), the
// chosen army ("Armee Liste"), the buy and take-back buttons, and the hand-over of the army to the
// level loader's roster. The gold left is the text of the menu's edit field 0.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/menu/menu_records.h"

constexpr int32_t kPurchaseStartGold = 3500;
constexpr int32_t kPurchaseArmyLimit = 299;  // a purchase is refused once the army holds this many

// An offer: a unit type (kind 'E', 'A', 'H', 'O' or 'Z') or a magic item (kind 0).
struct PurchaseEntry {
  char label[90];  // "%d  %s": price and name
  char kind;
  int16_t cost;
  int16_t source;  // the unit type number, or the item id 1..61
  int16_t picture;
  int16_t hitPoints;
  uint8_t melee, ranged, armour, initiative, morale, magic, size;
};

// An army entry: its unit's catalogue row and the catalogue row of the item given to it (0 none).
struct PurchaseChoice {
  int16_t unit;
  int16_t item;
};

extern std::vector<PurchaseEntry> purchaseCatalogue;
extern std::vector<PurchaseChoice> purchaseArmy;

void AlleEinheiten(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void MeineEinheiten(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void add_unit(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void del_unit(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void clear_unit(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void InitArmeeKauf(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void KaufeArmee(int32_t type, MenuElement* element, intptr_t a, int32_t b);

// Both lists emptied: on entering any menu, and the reset.
void clear_purchase_lists();
