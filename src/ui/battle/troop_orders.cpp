// A troop's orders page: flight from melee, the battle group, halt, its spells or its regeneration
// time, its special attacks and ammunition, take-off and landing, formations, its items and its
// unit card.
#include "battle/control/attack_orders.h"
#include "battle/troops/ability_table.h"
#include "battle/troops/hooks.h"
#include "battle/troops/troop_tables.h"
#include "ui/battle/command_pages.h"

namespace {

constexpr int kItemSlots = 5;
constexpr uint8_t kItemUsedUp = 0x80;
constexpr uint8_t kItemIdBits = 0x7f;
constexpr int kRechargeLimit = 2;  // an item recharging this long or longer is not offered
constexpr int kItemWidth = 120;
constexpr int kAbilityWidth = 30;
constexpr int kNarrowWidth = 50;
constexpr int kCardHeight = 90;
constexpr int kMeleeCardHeight = 82;
constexpr int kFirstSpellAction = 46;
constexpr uint8_t kAirborne = 0x08;      // figure flag bit 3
constexpr uint8_t kStealthArmed = 0x08;  // troopFlags bit 3
constexpr uint8_t kSuicideArmed = 0x40;  // troopFlags bit 6
constexpr uint8_t kSuicideBits = 0x60;   // troopFlags bits 5 and 6
constexpr uint8_t kStealthClass = 'r';
constexpr uint8_t kSuicideClass = 134;
constexpr int kSingerKind = 154;
constexpr int kInlineRowLimit = 4;  // with this many rows above, formations get one row to page 1

struct SpellRow {
  int textIndex;
  int orderKind;
};
struct SpellRows {
  int unitKind;
  SpellRow rows[5];
  int count;
};

// The spell rows of each spellcasting unit kind (actions 46.. in order).
constexpr SpellRows kSpellRows[] = {
    {17, {{400, 5}, {407, 25}}, 2},
    {33, {{400, 5}, {401, 5}, {402, 27}, {403, 25}, {404, 27}}, 5},
    {34, {{405, 25}, {406, 25}, {407, 25}, {408, 25}, {409, 27}}, 5},
    {35, {{405, 25}, {406, 25}, {407, 25}, {408, 25}, {409, 27}}, 5},
    {37, {{410, 5}, {411, 5}, {412, 25}, {413, 27}, {414, 25}}, 5},
    {45, {{420, 5}, {421, 25}, {422, 25}, {423, 27}, {424, 25}}, 5},
    {46, {{415, 5}, {416, 25}, {417, 27}, {418, 27}, {419, 25}}, 5},
    {47, {{425, 5}, {426, 25}, {427, 25}, {428, 25}, {429, 27}}, 5},
    {131, {{400, 5}, {412, 25}}, 2},
    {211, {{430, 5}, {431, 25}, {432, 25}, {433, 27}, {434, 27}}, 5},
    {212, {{435, 5}, {436, 25}, {437, 27}, {438, 25}, {439, 5}}, 5},
    {213, {{440, 5}, {441, 5}, {442, 27}, {443, 27}, {444, 25}}, 5},
};
constexpr int kOnlyFirstSpellNumber = 23;  // a unit of kind 34/35 with this number has one spell

bool is_suicide_unit(int number) { return number == 24 || number == 125 || number == 175; }

// The spells the troop can pay for at its magic level (a level of 0 costs as level 1).
void add_spells(CCommandBar& bar, RowWriter& w, int troop, const Troop& t) {
  for (const SpellRows& kind : kSpellRows) {
    if (kind.unitKind != t.unitKind) continue;
    int count = kind.count;
    if ((t.unitKind == 34 || t.unitKind == 35) && t.unitTypeId.get() == kOnlyFirstSpellNumber) count = 1;
    const int level = get_hero_magic_level(troop);
    for (int k = 0; k < count; ++k) {
      if (t.abilityPoints < ability_cost(t.unitKind, k, level < 1 ? 1 : level)) continue;
      const SpellRow& s = kind.rows[k];
      w.row(kFirstSpellAction + k, kRowWidth, bar.GetText(s.textIndex), 0, s.orderKind);
    }
  }
}

void add_ammunition(RowWriter& w, const Troop& t) {
  const bool fire = (t.missileFlags & 1) != 0;
  if (t.rangedKind == 1 || t.rangedKind == 2) w.row(fire ? 21 : 20);
  if (t.rangedKind == 28 || t.rangedKind == 29) w.row(fire ? 19 : 18);
}

void add_special_attacks(RowWriter& w, Troop& t) {
  if (t.subClass == kStealthClass && t.killingBlows > 0) {
    w.row((t.troopFlags & kStealthArmed) ? 77 : 78);
  } else {
    t.troopFlags &= static_cast<uint8_t>(~kStealthArmed);
  }
  if (is_suicide_unit(t.unitTypeId.get())) {
    if (t.troopFlags & kSuicideArmed) {
      w.y += kRowHeight;
    } else {
      w.row(86);
    }
  } else {
    t.troopFlags &= static_cast<uint8_t>(~kSuicideBits);
  }
  if (t.subClass == kSuicideClass) w.row(86);
}

void add_flight(RowWriter& w, const Figure* leader) {
  if (!leader || !has_take_off(*leader) || leader->classLetter == kHeroClassLetter) return;
  if (!(leader->figureFlags & kAirborne)) {
    w.row(6);
  } else if (has_landing(*leader)) {
    w.row(9);
  }
}

// Formation rows inline while the page is short, else one row that opens the formations page.
void add_formations(RowWriter& w, const Troop& t, int32_t top) {
  if (t.moveFlags || t.figureCount <= 3) return;
  if ((w.y - top) / kRowHeight >= kInlineRowLimit) {
    w.row(34);
    return;
  }
  const uint8_t allowed = t.allowedFormations;
  if (allowed & (8 | 16 | 32)) {
    const int32_t x = w.x, y = w.y;
    if (t.figureCount > 2) w.bar.AddButton(x, y, x, y, kNarrowWidth, kRowHeight, 25, kTextRow, nullptr, nullptr, 0, 0);
    if (t.figureCount > 5)
      w.bar.AddButton(x + 50, y, x + 50, y, kNarrowWidth, kRowHeight, 26, kTextRow, nullptr, nullptr, 0, 0);
    if (t.figureCount > 8)
      w.bar.AddButton(x + 100, y, x + 100, y, kNarrowWidth, kRowHeight, 27, kTextRow, nullptr, nullptr, 0, 0);
    w.y += kRowHeight;
  }
  if (allowed & 4) w.row(24);
  if (allowed & 2) w.row(23);
  if (allowed & 64) w.row(28);
}

// Each usable item with its "Abl." row beside it.
void add_items(CCommandBar& bar, RowWriter& w, const Troop& t) {
  for (int s = 0; s < kItemSlots; ++s) {
    const uint8_t item = t.items[s];
    if (!item || (item & kItemUsedUp) || t.itemCooldown[s] >= kRechargeLimit) continue;
    const int32_t x = w.x, y = w.y;
    w.row(3, kItemWidth, bar.ItemName((item & kItemIdBits) - 1), item);
    bar.AddButton(x + kItemWidth, y, x + kItemWidth, y, kAbilityWidth, kRowHeight, 3, kTextRow, "Abl.", nullptr, 0, -1);
  }
}

}  // namespace

void add_troop_orders(CCommandBar& bar, RowWriter& w, int32_t troop) {
  Troop* t = troop_at(troop);
  if (!t) return;
  const Figure* leader = member_figure(*t, 0);
  if (t->state == B_KAMPF) {
    if (t->fullStrength > 1) w.row(7);
    w.row(kCardAction, kRowWidth, nullptr, 0, 0, kMeleeCardHeight);
    return;
  }
  const int32_t top = w.y;
  if (t->groupLink.get()) w.row(42);
  if (t->state != B_NIX) w.row(69);
  if (t->magic) {
    if (leader && leader->actionTimer == 0) {
      add_spells(bar, w, troop, *t);
    } else {
      w.row(0);
    }
  }
  if (t->unitKind == kSingerKind && leader && leader->reload < 2 && (leader->figureFlags & kAirborne)) w.row(79);
  add_ammunition(w, *t);
  add_special_attacks(w, *t);
  add_flight(w, leader);
  add_formations(w, *t, top);
  add_items(bar, w, *t);
  w.row(kCardAction, kRowWidth, nullptr, 0, 0, kCardHeight);
}
