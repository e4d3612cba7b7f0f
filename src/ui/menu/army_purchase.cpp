/*
 * Runs the army purchase menu: one list offers the units and items of the player's realm, the
 * other holds the army bought so far. AlleEinheiten fills the catalogue, add_unit and del_unit
 * move entries and gold between the two, and KaufeArmee packs the result into rosterTable. The
 * callbacks share two vectors, and the army refers to its units and items by catalogue row, so
 * rebuilding the catalogue changes what existing choices mean. Gold has no variable of its own: it
 * lives as text in edit field 0. InitArmeeKauf sets the starting gold and an empty army.
 */
#include "ui/menu/army_purchase.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/control/mission_opcodes.h"
#include "battle/troops/item_table.h"
#include "battle/troops/troop_records.h"
#include "campaign/roster_handover.h"
#include "core/text_table.h"
#include "data/ghlib.h"
#include "ui/menu/callback_draw.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_access.h"
#include "ui/menu/menu_pictures.h"
#include "ui/menu/menu_table.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/text_row.h"

namespace gdi = plat::gdi;

// Units come first, then items. An item is told from a unit by its kind of 0, and `source` is the
// archive index of a unit or the id of an item.
std::vector<PurchaseEntry> purchaseCatalogue;
// Parallel to the rows of the army list box. An item of 0 means none, which works because row 0 is
// a unit whenever the realm has one.
std::vector<PurchaseChoice> purchaseArmy;

namespace {

constexpr char kOffers[] = "Einheiten Liste";
constexpr char kArmy[] = "Armee Liste";
constexpr int32_t kHeroButtons[] = {2, 3, 4};
constexpr int32_t kBuyButton = 5;
constexpr int32_t kUnitPictures = 8100, kItemPictures = 1600;
constexpr int32_t kFirstItem = 1, kLastItem = 61;
constexpr uint8_t kMagicUnitKind = 34, kCommanderClass = 36, kMountedGroup = 162;

bool is_hero_kind(char kind) { return kind == 'O' || kind == 'H' || kind == 'Z'; }

int32_t player_realm() {
  if (menuHooks.multiplayerOn()) return menuHooks.netSeatRealmCode(menuHooks.netOwnSeat());
  return playerSide[0];
}

// Reads the amount back from the edit field; a missing field or text counts as 0, so nothing with
// a price above 0 can be bought.
int32_t gold() {
  const MenuEdit* e = menu_find_edit(0);
  const char* text = e ? e->text.get<const char>() : nullptr;
  return text ? std::atoi(text) : 0;
}

void show_gold(int32_t g) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", g);
  menu_set_edit_text(0, text);
}

// Buttons 2 to 4 and button 5 get opposite values, so a change of selection switches between the
// two sets.
void show_hero_buttons(bool hero) {
  for (int32_t n : kHeroButtons) menu_set_button_value(n, hero ? 0 : 1);
  menu_set_button_value(kBuyButton, hero ? 1 : 0);
}

// The kind of a unit type's offer; 0 when the type is offered not at all.
char unit_kind(const Troop& t) {
  // This test comes first: a type that passes it is an 'E' whatever its class, and the mounted
  // group does not exclude it.
  if (t.fullStrength != 1 && t.moveFlags == 0) return 'E';
  char kind = 'A';
  if (t.unitKind == kMagicUnitKind)
    kind = 'O';
  else if (t.troopClass == kCommanderClass)
    kind = 'Z';
  else if (t.troopClass == 20 || t.troopClass == 21 || t.troopClass == 100)
    kind = 'H';
  // Only the hero kinds are dropped for the mounted group; an 'A' of that group stays on offer.
  // Unit kind 34 with group 162 is first 'O' and then 0.
  return kind != 'A' && t.groupClass == kMountedGroup ? 0 : kind;
}

// Every unit type of the archive whose record lies wholly inside the data file and whose side is
// the realm.
void add_unit_offers(int32_t realm) {
  if (!unitLib) return;
  const int32_t count = unitLib->entry_count();
  for (int32_t n = 0; n < count; ++n) {
    KeyEntry key{};
    if (!unitLib->lookup_key(n, &key) || key.offset < 0) continue;
    Troop t{};
    // A short read would leave part of the record zeroed, so the type is skipped instead of
    // offered with wrong values.
    if (unitLib->read_data(static_cast<uint64_t>(key.offset), &t, sizeof t) != static_cast<int64_t>(sizeof t)) continue;
    if (t.side != realm) continue;
    const char kind = unit_kind(t);
    if (!kind) continue;
    PurchaseEntry e{};
    // The name comes straight from the file and may fill its field without a NUL; snprintf needs
    // one.
    t.name[sizeof t.name - 1] = '\0';
    std::snprintf(e.label, sizeof e.label, "%d  %s", static_cast<int>(t.value), t.name);
    e.kind = kind;
    e.cost = static_cast<int16_t>(t.value);
    // The archive index, not the catalogue row, is what KaufeArmee hands on, so skipped types do
    // not shift it.
    e.source = static_cast<int16_t>(n);
    e.picture = static_cast<int16_t>(t.unitValue229);
    e.hitPoints = static_cast<int16_t>(t.hitPoints);
    e.melee = static_cast<uint8_t>(t.melee + t.meleeBonus);
    e.ranged = static_cast<uint8_t>(t.shortRangedValue + t.rangedBonus);
    e.armour = t.armour;
    e.initiative = t.initiative;
    e.morale = t.morale;
    e.magic = t.magic;
    e.size = t.size;
    purchaseCatalogue.push_back(e);
  }
}

void add_item_offers(int32_t realm) {
  for (int32_t id = kFirstItem; id <= kLastItem && id < kItemTypes; ++id) {
    const ItemType& item = itemTypes[id];
    // Side 0 items are offered to every realm.
    if (item.side != 0 && item.side != realm) continue;
    char key[16];
    std::snprintf(key, sizeof key, "DING%d", id);
    const char* name = lngTable1.GetText(key);
    PurchaseEntry e{};
    std::snprintf(e.label, sizeof e.label, "%d  %s", static_cast<int>(item.price), name ? name : "");
    // The kind stays 0 from the initialisation, which marks the entry as an item for drawing and
    // buying.
    e.cost = static_cast<int16_t>(item.price);
    e.source = static_cast<int16_t>(id);
    purchaseCatalogue.push_back(e);
  }
}

const PurchaseEntry* catalogue_at(int32_t row) {
  return row >= 0 && row < static_cast<int32_t>(purchaseCatalogue.size()) ? &purchaseCatalogue[row] : nullptr;
}

// Checks both the list box and the vector, because their lengths can differ: MeineEinheiten resets
// only the row count, clear_purchase_lists only the vector.
PurchaseChoice* army_at(const MenuListBox* army, int32_t row) {
  if (!army || row < 0 || row >= army->itemCount || row >= static_cast<int32_t>(purchaseArmy.size())) return nullptr;
  return &purchaseArmy[row];
}

// A unit's picture with its left at x and its bottom at `bottom`.
void draw_unit_picture(const PurchaseEntry& unit, int32_t x, int32_t bottom) {
  // The sprite is looked up first because its height gives the top edge: with bottom 150 and a
  // height of 100 it is drawn at y 50.
  const RleSprite* p = menu_entry(kUnitPictures + unit.picture);
  if (p) draw_menu_icon(kUnitPictures + unit.picture, x, bottom - sprite_height(*p));
}

void draw_unit_values(gdi::HDC dc, const PurchaseEntry& e) {
  select_font(dc, 0);
  gdi::SetTextColor(dc, kCallbackBlack);
  const struct {
    int32_t y;
    const char* key;
    int32_t value;
  } rows[] = {{32, "NAH_L", e.melee}, {45, "FERN_L", e.ranged}, {58, "RUEST_L", e.armour}, {71, "INI_L", e.initiative},
              {84, "MO_L", e.morale}, {97, "MAGIE_L", e.magic}, {110, "GROSS_L", e.size},  {123, "HP_L", e.hitPoints}};
  for (const auto& r : rows) {
    const char* label = lngTable1.GetText(r.key);
    const TextRowItem label_items[] = {{'T', 230, label ? label : ""}, {'T', 320, ":"}};
    draw_text_row(dc, r.y, label_items);
    // Only the ranged row shows a dash for 0; the other values print the number.
    if (r.key == rows[1].key && r.value == 0)
      draw_text_row(dc, r.y, {{'T', 325, " - "}});
    else
      draw_text_row(dc, r.y, {{'Z', 325, nullptr, r.value}});
  }
}

void draw_offer(MenuListBox* l, intptr_t a, int32_t b) {
  const int32_t row = drawn_list_row(l, a, b);
  const PurchaseEntry* e = catalogue_at(row);
  if (!e) return;
  const PurchaseEntry* selected = catalogue_at(l->selectedRow);
  const bool top = row == l->topRow;
  const int32_t y = draw_y(b);
  // The list is drawn in two passes: with a == 0 the frame and pictures, otherwise `a` is the
  // device context for the text. The detail panel belongs to the selected row but is drawn with
  // the top row, so it appears once per pass and not once for each row.
  if (a == 0) {
    if (!top) return;
    draw_frame_box(71, 15, 391, 150, 5, 3);
    if (selected && selected->kind) draw_unit_picture(*selected, 71, 150);
    if (selected && !selected->kind) draw_menu_icon(kItemPictures + selected->source, 76, 20);
    return;
  }
  const auto dc = reinterpret_cast<gdi::HDC>(a);
  select_font(dc, 1);
  draw_row_text(dc, e->label, l->rect.x + 10, y, l->rect.x + l->rowWidth - 5, y + l->rowHeight, row == l->selectedRow);
  if (top && selected && selected->kind) draw_unit_values(dc, *selected);
}

void draw_army_entry(MenuListBox* l, intptr_t a, int32_t b) {
  const int32_t row = drawn_list_row(l, a, b);
  const PurchaseChoice* c = army_at(l, row);
  const PurchaseEntry* unit = c ? catalogue_at(c->unit) : nullptr;
  if (!unit) return;
  // Row 0 is tested before the lookup, since catalogue_at(0) would return the first offer instead
  // of nothing.
  const PurchaseEntry* item = c->item ? catalogue_at(c->item) : nullptr;
  const int32_t y = draw_y(b);
  if (a == 0) {
    if (row != l->topRow) return;
    draw_frame_box(693, 15, 1013, 150, 5, 3);
    const PurchaseChoice* sel = army_at(l, l->selectedRow);
    const PurchaseEntry* selUnit = sel ? catalogue_at(sel->unit) : nullptr;
    if (selUnit) draw_unit_picture(*selUnit, 693, 150);
    if (const PurchaseEntry* selItem = sel && sel->item ? catalogue_at(sel->item) : nullptr)
      draw_menu_icon(kItemPictures + selItem->source, 850, 20);
    return;
  }
  const auto dc = reinterpret_cast<gdi::HDC>(a);
  const int32_t right = l->rect.x + l->rowWidth - 5;
  select_font(dc, item ? 4 : 1);
  // With an item the row holds two lines: the unit's label ends 12 above the row's bottom, and the
  // item's label starts 12 below its top, indented by 20 more.
  draw_row_text(dc, unit->label, l->rect.x + 10, y, right, y + l->rowHeight - 12, row == l->selectedRow, !item);
  if (!item) return;
  select_font(dc, 0);
  draw_text_in(dc, item->label, l->rect.x + 30, y + 12, right, y + l->rowHeight, kTextOneLine, kCallbackBlack);
}

}  // namespace

void AlleEinheiten(int32_t type, MenuElement* element, intptr_t a, int32_t b) {
  MenuListBox* l = menu_record<MenuListBox>(element, MENU_LISTBOX);
  if (!l) return;
  if (type == 0) {
    // No offer is selected yet, so the buttons start in the state for ordinary units.
    show_hero_buttons(false);
    purchaseCatalogue.clear();
    const int32_t realm = player_realm();
    add_unit_offers(realm);
    add_item_offers(realm);
    l->itemCount = static_cast<int32_t>(purchaseCatalogue.size());
  } else if (type == 1) {
    draw_offer(l, a, b);
  } else if (type == 2) {
    if (const PurchaseEntry* e = a < l->itemCount ? catalogue_at(static_cast<int32_t>(a)) : nullptr)
      show_hero_buttons(is_hero_kind(e->kind));
  }
}

void MeineEinheiten(int32_t type, MenuElement* element, intptr_t a, int32_t b) {
  MenuListBox* l = menu_record<MenuListBox>(element, MENU_LISTBOX);
  if (!l) return;
  // Leaves purchaseArmy alone; add_unit cuts it to the row count before the next purchase.
  if (type == 0) l->itemCount = 0;
  if (type == 1) draw_army_entry(l, a, b);
}

void add_unit(int32_t type, MenuElement* element, intptr_t, int32_t) {
  if (type != 2) return;
  int32_t g = gold();
  MenuListBox* offers = named_menu_list(kOffers);
  MenuListBox* army = named_menu_list(kArmy);
  if (!offers || offers->itemCount <= 0 || offers->selectedRow >= offers->itemCount) return;
  const PurchaseEntry* e = catalogue_at(offers->selectedRow);
  // Nothing has changed up to here, so a price above the gold or a full army leaves both lists and
  // the gold as they were.
  if (!e || !army || e->cost > g || army->itemCount >= kPurchaseArmyLimit) return;
  if (e->kind) {
    // The list's rows are the army's entries; a list emptied from elsewhere starts a new army.
    if (purchaseArmy.size() > static_cast<size_t>(army->itemCount)) purchaseArmy.resize(army->itemCount);
    // Brings the row count and the vector to the same length before the push, so the new entry's
    // index is also its row.
    army->itemCount = static_cast<int32_t>(purchaseArmy.size());
    purchaseArmy.push_back({static_cast<int16_t>(offers->selectedRow), 0});
    ++army->itemCount;
    g -= e->cost;
  } else {
    PurchaseChoice* c = army_at(army, army->selectedRow);
    // An item needs a selected army unit that carries none yet; otherwise no gold is taken.
    if (!c || c->item) return;
    c->item = static_cast<int16_t>(offers->selectedRow);
    const MenuButton* button = menu_record<MenuButton>(element, MENU_BUTTON);
    g -= e->cost;
    // The digit in the button's text multiplies the price: for an item of 50, a text with '2'
    // takes 100 and one with '3' takes 50 + 2 * 50 = 150.
    if (button && std::strchr(button->text, '2')) g -= e->cost;
    if (button && std::strchr(button->text, '3')) g -= 2 * e->cost;
  }
  show_gold(g);
}

void del_unit(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type != 2) return;
  MenuListBox* army = named_menu_list(kArmy);
  PurchaseChoice* c = army ? army_at(army, army->selectedRow) : nullptr;
  if (!c) return;
  int32_t g = gold();
  // The item goes first and the unit stays, so removing a unit that carries one takes two calls.
  if (c->item) {
    const PurchaseEntry* item = catalogue_at(c->item);
    show_gold(g + (item ? item->cost : 0));
    c->item = 0;
    return;
  }
  const PurchaseEntry* unit = catalogue_at(c->unit);
  show_gold(g + (unit ? unit->cost : 0));
  // Vector and row count shrink together, which keeps each later entry on its own row.
  purchaseArmy.erase(purchaseArmy.begin() + army->selectedRow);
  --army->itemCount;
}

void clear_unit(int32_t type, MenuElement* element, intptr_t a, int32_t b) {
  const Menu* menu = current_menu();
  if (!menu || menu->elementCount <= 0) return;
  MenuListBox* army = named_menu_list(kArmy);
  // Each round takes back an item or a unit, so the list empties in at most twice its entries.
  while (type == 2 && army && army->itemCount > 0 && army_at(army, 0)) {
    // del_unit works on the selected row, so the selection is held at the first one. The loop
    // condition's army_at check matters as well: with rows but no entries, del_unit would change
    // nothing and the loop would not end.
    army->selectedRow = 0;
    del_unit(2, element, a, b);
  }
  rosterCount = 0;
}

void InitArmeeKauf(int32_t, MenuElement*, intptr_t, int32_t) {
  if (MenuListBox* army = named_menu_list(kArmy)) army->itemCount = 0;
  // The list's rows are the army's entries: an emptied list starts a new army.
  purchaseArmy.clear();
  show_gold(kPurchaseStartGold);
  rosterCount = 0;
}

void KaufeArmee(int32_t, MenuElement*, intptr_t, int32_t) {
  const MenuListBox* army = named_menu_list(kArmy);
  int32_t n = 0;
  for (; army && n < army->itemCount && n < kRosterEntries; ++n) {
    const PurchaseChoice* c = army_at(army, n);
    const PurchaseEntry* unit = c ? catalogue_at(c->unit) : nullptr;
    // The first row without a valid unit ends the copy, and rosterCount then covers just the
    // entries before it.
    if (!unit) break;
    const PurchaseEntry* item = c->item ? catalogue_at(c->item) : nullptr;
    // Unit index in the low 16 bits, item id in the high 16: unit 5 with item 12 gives 12 * 65536
    // + 5 = 786437. The cast to uint16_t keeps a sign extension out of the item's half.
    rosterTable[n] = static_cast<uint16_t>(unit->source) | (item ? static_cast<uint32_t>(item->source) << 16 : 0);
  }
  rosterCount = n;
  rosterPresent = n != 0 ? 1 : 0;
}

// The list boxes keep their row counts, but catalogue_at and army_at return null for such rows, so
// they draw nothing and cannot be bought.
void clear_purchase_lists() {
  purchaseCatalogue.clear();
  purchaseArmy.clear();
}
