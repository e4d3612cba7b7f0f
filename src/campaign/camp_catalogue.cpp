// The army camp's catalogue: the realm's fixed lists of unit types and its two item categories.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <span>

#include "battle/troops/item_table.h"
#include "campaign/army_camp.h"
#include "core/text_table.h"
#include "data/unit_type.h"

namespace {

constexpr int kListLength = 100;
// Negative, so they cannot be mistaken for unit type numbers, which start at 0.
constexpr int kWeaponList = -1, kArtefactList = -2;

struct CategoryList {
  const char* name;
  // Either unit type numbers or a single marker for an item list. BuildCatalogue reads the first
  // number unchecked, so a list must not be empty.
  std::initializer_list<int> numbers;
};
// A number may stand in several categories: 27, 29 and 31 are offered as heroes and as mages, with
// an entry in each.
const CategoryList kHumans[] = {
    {"Helden", {0, 2, 4, 6, 8, 10, 12, 14, 27, 29, 31}},
    {"Magier", {27, 29, 31, 36, 38, 40, 53, 55, 57, 59}},
    {"Kavallerie", {16, 19, 26, 33, 34, 35, 47, 63}},
    {"Einheiten", {17, 18, 20, 21, 22, 24, 25, 42, 43, 45, 48, 52, 61, 62, 64, 65}},
    {"Spezial", {23, 66, 69, 70, 73, 74, 252, 253}},
    {"Ger\344t", {44, 46, 49, 50, 51, 67, 68, 71, 72}},
    {"Magische Waffen", {kWeaponList}},
    {"Artefakte", {kArtefactList}},
};
const CategoryList kDwarves[] = {
    {"Helden", {75, 77, 79, 81, 83, 85, 87, 89}},
    {"Magier", {91, 93, 95, 97, 99, 101, 103, 105, 107}},
    {"Kavallerie", {122}},
    {"Einheiten", {112, 113, 115, 116, 117, 118, 119, 120, 121, 123, 124, 125}},
    {"Spezial", {114, 133, 134, 135, 136, 256, 290}},
    {"Ger\344t", {126, 127, 128, 129, 130, 131, 132, 137, 138, 139, 140}},
    {"Magische Waffen", {kWeaponList}},
    {"Artefakte", {kArtefactList}},
};
// The Orks' "Gerät" ends at an entry that is no unit type: what stood behind it is not offered.
const CategoryList kOrcs[] = {
    {"Helden", {143, 145, 147, 149, 151, 153, 155, 157}},
    {"Magier", {159, 161, 163, 165}},
    {"Kavallerie", {167, 168, 177, 178, 179, 185, 186}},
    {"Einheiten", {169, 171, 172, 173, 174, 175, 176, 182, 183, 184, 188, 191, 192, 197}},
    {"Spezial", {170, 187, 189, 190, 198, 199, 255, 254, 500}},
    {"Ger\344t", {180, 181, 193}},
    {"Magische Waffen", {kWeaponList}},
    {"Artefakte", {kArtefactList}},
};
// Without the two marker lists, this realm is offered no items; the same holds for the robbers and
// Amazons below.
const CategoryList kMonsters[] = {
    {"Monster", {201, 208, 209, 210, 211, 212, 213, 244, 245, 246, 247, 248, 250, 251}},
    {"D\344monen", {215, 216, 217, 218, 219, 296, 297, 249}},
    {"Untote", {200, 202, 203, 204, 205, 206, 207}},
};
const CategoryList kRobbers[] = {{"R\344uber", {220, 294, 295, 257}}};
const CategoryList kAmazons[] = {{"Amazonen", {222, 223, 224, 225, 226, 227}}};

// The span merely points into the static tables above. An unlisted realm gets an empty one, which
// leaves the catalogue with zero categories.
std::span<const CategoryList> realm_lists(int realm) {
  switch (realm) {
    case 1: return kHumans;
    case 2: return kMonsters;
    case 3: return kDwarves;
    case 4: return kOrcs;
    case 10: return kRobbers;
    case 11: return kAmazons;
    default: return {};
  }
}

// Items of the realm (or of every realm) with a melee or ranged value, or with neither.
bool offered_item(const ItemType& it, int realm, bool weapons) {
  if (it.side != 0 && it.side != realm) return false;
  // Negative melee does not make a weapon: an item with melee -2 and ranged 0 goes to the
  // artefacts. Since the test is yes or no, an item never lands in both lists.
  const bool weapon = it.melee > 0 || it.ranged > 0;
  return weapons == weapon;
}

}  // namespace

// Fills names and entries category by category. Entries are appended to what catalogue[c] already
// holds; nothing is emptied here.
void CArmyCamp::BuildCatalogue(int realm) {
  const std::span<const CategoryList> lists = realm_lists(realm);
  categoryCount = static_cast<int32_t>(lists.size());
  for (int c = 0; c < categoryCount; ++c) {
    const CategoryList& list = lists[static_cast<size_t>(c)];
    std::snprintf(categoryNames[c], kCategoryNameSize, "%s", list.name);
    const int first = *list.numbers.begin();
    if (first == kWeaponList || first == kArtefactList) {
      // Starts at 1 because id 0 stands for no item.
      for (int id = 1; id < kItemTypes; ++id) {
        if (offered_item(itemTypes[id], realm, first == kWeaponList)) AddCatalogueEntry(c, id, true);
      }
      continue;
    }
    int taken = 0;
    for (int number : list.numbers) {
      // A negative number ends the list early. The count is compared before it rises, so the 100th
      // number sees 99 and is taken, while the 101st sees 100 and stops.
      if (number < 0 || taken++ == kListLength) break;
      AddCatalogueEntry(c, number, false);
    }
  }
}

void CArmyCamp::AddCatalogueEntry(int category, int number, bool item) {
  if (category < 0 || category >= kCatalogueCategories) return;
  ShopEntry entry{};
  const char* name = "";
  if (item) {
    if (number < 1 || number >= kItemTypes) return;
    char key[16];
    std::snprintf(key, sizeof key, "DING%d", number);
    name = lngTable1.LookupText(key);
    entry.price = itemTypes[number].price;
    // The complement makes item ids negative and keeps them apart from unit types in the same
    // field: item 5 is stored as -6, and ~(-6) gives 5 again.
    entry.id = ~number;
  } else {
    const Troop* type = read_unit_type(0, number, nullptr, nullptr, nullptr, UNIT_READ_TEMPLATE);
    // A number that yields no unit type is skipped without an entry.
    if (!type) return;
    entry.price = type->value.get();
    name = type->name;
    entry.id = number;
  }
  char text[sizeof entry.text + 16];
  // Prices are padded to four places with at least one leading blank: 50 becomes "  50", 1200
  // becomes " 1200". The precision stops reading the name after 79 bytes.
  std::snprintf(text, sizeof text, "% 4d  %.79s", entry.price, name);
  // Copies at most one byte less than the field holds; as the entry began zeroed, the text stays
  // terminated even when cut.
  std::memcpy(entry.text, text, std::min(std::strlen(text), sizeof entry.text - 1));
  catalogue[category].push_back(entry);
}
