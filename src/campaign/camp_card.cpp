/*
 * Redraws the camp card on its panel surface, for the selected unit or, when there is none, for
 * the army summary. The surface is first filled with the key colour, then drawn in two passes:
 * pictures and lines through a SurfaceTarget, then text through a SurfaceDc. The unit path hands
 * an array of picture heights from the first pass to the second, so that item texts can stand
 * clear of the pictures. The value rows and their red item marks come from the same value
 * functions but are placed by separate coordinates, which have to move together.
 */
#include "campaign/camp_card.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "battle/troops/item_table.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_tables.h"
#include "campaign/camp_draw.h"
#include "campaign/camp_figures.h"
#include "campaign/camp_screen.h"
#include "campaign/camp_values.h"
#include "core/text_table.h"
#include "display/display_fonts.h"
#include "ui/screen/text_row.h"

namespace gdi = plat::gdi;

namespace {

// A COLORREF keeps red in its lowest byte, so 0xE0 is a red of 224 without green or blue.
constexpr gdi::COLORREF kBlack = 0, kWhite = 0xFFFFFF, kRed = 0xE0;
constexpr int kBackground = 250, kCardFrame = 251, kHalfStrengthFrame = 252, kOverlayA = 173, kOverlayB = 175;
constexpr int kFirstPortrait = 8100, kLastPortrait = 8999, kPortraitWidth = 100, kPortraitHeight = 135;
constexpr int kBarLeft = 400, kBarMiddle = 401, kBarRight = 402, kMedal = 4, kFirstItemPicture = 1600;

// Whatever lies under the card on the screen, and the card's frame.
void card_background(const CampScreen& s, const Troop* t) {
  if (s.troopManagement) {
    // Half strength counts as weak: 10 of 20 figures gives 20 <= 20 and the other frame, 11 of 20
    // does not. Without a troop, as in the summary, the normal frame is taken.
    const bool weak = t && t->figureCount * 2 <= t->fullStrength;
    draw_menu_graphic(weak ? kHalfStrengthFrame : kCardFrame, 0, 0);
    return;
  }
  // These pictures are laid out for the whole screen. Shifting them by minus the panel's position
  // brings the part under the card to the surface's origin: with the panel at x 500, screen column
  // 500 lands in column 0.
  for (int g : {kBackground, kOverlayA, kOverlayB}) draw_menu_graphic(g, -s.panelX[kCardPanel], -s.panelY[kCardPanel]);
}

// ---- The summary ----

void summary_pixels(const CampScreen& s) {
  card_background(s, nullptr);
  draw_hline(80, 350, 185, red_colour());
  draw_hline(80, 350, 240, red_colour());
}

void summary_texts(const CampScreen& s, const SurfaceDc& dc) {
  const CampSummary& c = s.summary;
  if (fonts[1]) gdi::SelectObject(dc.get(), fonts[1]);
  gdi::SetTextColor(dc.get(), kBlack);
  struct Row {
    int32_t y;
    const char* text;
    int32_t count, worth;
  };
  // \344 is the single byte for "ä" in Latin-1.
  const Row rows[] = {
      {60, "Helden", c.heroCount, c.heroWorth},           {81, "Magier", c.mageCount, c.mageWorth},
      {102, "Spezial", c.specialCount, c.specialWorth},   {123, "Fernk\344mpfer", c.rangedCount, c.rangedWorth},
      {144, "Nahk\344mpfer", c.meleeCount, c.meleeWorth}, {165, "Ger\344t", c.engineCount, c.engineWorth}};
  for (const Row& r : rows) {
    // Whole percent, rounded down, so the shares can add up to less than 100: three classes of
    // equal worth show 33 each. An army worth nothing shows 0 instead of dividing by zero.
    const int32_t share = c.totalWorth ? r.worth * 100 / c.totalWorth : 0;
    draw_text_row(dc.get(), r.y,
                  {{'T', 80, r.text},
                   {'T', 200, ":"},
                   {'Z', 210, nullptr, r.count},
                   {'P', 250, nullptr, share},
                   {'Z', 300, nullptr, r.worth}});
  }
  // shownGold is a pointer that may be null; the gold then counts as 0 here and in the grand total
  // below.
  const int32_t gold = s.shownGold ? *s.shownGold : 0;
  draw_text_row(
      dc.get(), 190,
      {{'T', 80, "Truppen"}, {'T', 200, ":"}, {'Z', 210, nullptr, c.totalCount}, {'Z', 300, nullptr, c.totalWorth}});
  draw_text_row(dc.get(), 215, {{'T', 80, "Gold"}, {'T', 200, ":"}, {'Z', 300, nullptr, gold}});
  draw_text_row(dc.get(), 245, {{'T', 80, "Gesamt"}, {'T', 200, ":"}, {'Z', 300, nullptr, gold + c.totalWorth}});
}

// ---- The unit ----

const RleSprite* portrait(const Troop& t) {
  // Searches upward from the troop's own number to the first graphic of portrait size; matching
  // width or height is enough. A value of 7 starts at 8107 and goes on to 8108 if 8107 is absent
  // or fits neither measure. A null result is fine for the caller, as draw_menu_sprite ignores it.
  for (int e = kFirstPortrait + t.unitValue229.get(); e <= kLastPortrait; ++e) {
    const RleSprite* p = menu_graphic(e);
    if (p && (sprite_width(*p) == kPortraitWidth || sprite_height(*p) == kPortraitHeight)) return p;
  }
  return nullptr;
}

// The pictures of the first two items, stacked upward from the card's bottom right corner; the top
// of each is kept for its bonus lines.
void item_pictures(const CampScreen& s, const ArmyUnit& u, int32_t tops[2]) {
  int32_t bottom = s.panelHeight[kCardPanel];
  for (int slot = 0; slot < 2; ++slot) {
    // Set before the picture is looked up, so a slot without one still has a usable top. With a
    // panel 300 high and pictures 60 and 40 high, tops becomes 240 and 200; if the first picture
    // is absent, 300 and 260.
    tops[slot] = bottom;
    const int id = unit_item(u, slot);
    // Item 0 means an empty slot; item 5 has picture 1605.
    const RleSprite* p = id ? menu_graphic(kFirstItemPicture + id) : nullptr;
    if (!p) continue;
    bottom -= sprite_height(*p);
    tops[slot] = bottom;
    draw_menu_sprite(p, s.panelWidth[kCardPanel] - sprite_width(*p), bottom);
  }
}

void value_marks(int troop, const ArmyUnit& u) {
  struct Mark {
    int (*value)(int, const ArmyUnit&);
    int32_t x, y;
  };
  // Positions follow the layout in unit_values: x is the column's colon + 3, y the row + 11. Melee
  // stands at colon 220 in row 80, hence 223 and 91. Moving a row or column there means moving its
  // mark here.
  static constexpr Mark kMarks[] = {{melee_with_items, 223, 91},       {armour_with_items, 223, 117},
                                    {initiative_with_items, 223, 143}, {morale_with_items, 318, 91},
                                    {fear_with_items, 318, 130},       {speed_with_items, 419, 91}};
  for (const Mark& m : kMarks) {
    // item_changed tests the same result that unit_values turns into a number with shown(), so
    // mark and number cannot disagree.
    if (item_changed(m.value(troop, u))) draw_hline(m.x, m.x + 15, m.y, red_colour());
  }
}

void unit_pixels(const CampScreen& s, const ArmyUnit& u, int32_t tops[2]) {
  const Troop& t = *troops[u.troopSlot];
  card_background(s, &t);
  draw_menu_sprite(portrait(t), 50, 50);
  draw_menu_graphic(kBarLeft, 150, 157);
  // Nine middle pieces from 193 to 377; the next step would be 400, where the right end is drawn.
  for (int32_t x = 193; x < 400; x += 23) draw_menu_graphic(kBarMiddle, x, 164);
  draw_menu_graphic(kBarRight, 400, 157);
  if (s.troopManagement && u.fearless) {
    // The medal's lower right corner meets that of a 100 by 135 portrait at (50, 50), which is
    // (150, 185). The check is needed because the sizes are read through the pointer.
    if (const RleSprite* medal = menu_graphic(kMedal))
      draw_menu_sprite(medal, 150 - sprite_width(*medal), 185 - sprite_height(*medal));
  }
  item_pictures(s, u, tops);
  draw_card_figures(u.troopSlot, s.panelSurface[kCardPanel]);
  value_marks(u.troopSlot, u);
}

// One entry of a value row: label, ":" and the value, " - " for 0.
void value_entry(const SurfaceDc& dc, int32_t y, int32_t x, int32_t colon, const char* label, int value,
                 gdi::COLORREF colour = kBlack) {
  // The DC keeps its text colour between calls, so it is set for each entry; otherwise a red value
  // would colour those after it.
  gdi::SetTextColor(dc.get(), colour);
  if (value == 0) {
    draw_text_row(dc.get(), y, {{'T', x, label}, {'T', colon, ":"}, {'T', colon + 5, " - "}});
  } else {
    draw_text_row(dc.get(), y, {{'T', x, label}, {'T', colon, ":"}, {'Z', colon + 5, nullptr, value}});
  }
}

void unit_values(const CampScreen& s, const SurfaceDc& dc, int troop, const ArmyUnit& u) {
  const Troop& t = *troops[troop];
  if (fonts[0]) gdi::SelectObject(dc.get(), fonts[0]);
  struct Column {
    int32_t x, colon;
  };
  constexpr Column a{155, 220}, b{245, 315}, c{336, 416};
  auto entry = [&](int32_t y, Column col, const char* key, int value, gdi::COLORREF colour = kBlack) {
    value_entry(dc, y, col.x, col.colon, value_label(key), value, colour);
  };
  entry(80, a, "NAH_L", shown(melee_with_items(troop, u)));
  entry(80, b, "MO_L", shown(morale_with_items(troop, u)));
  entry(80, c, "SPEED_L", shown(speed_with_items(troop, u)));
  entry(93, a, "FERN_L", shown_ranged(troop));
  entry(93, b, "MAGIE_L", shown_magic(troop));
  entry(93, c, "HP_L", shown_hit_points(troop));
  entry(106, a, "RUEST_L", shown(armour_with_items(troop, u)));
  entry(106, b, "GROSS_L", t.size);
  entry(106, c, "WERT_L", t.value.get());
  entry(119, a, "UEBER_L", t.overrun);
  entry(119, b, "FUFA_L", shown(fear_with_items(troop, u)));
  entry(132, a, "INI_L", shown(initiative_with_items(troop, u)));
  const bool heroOrMage = is_hero_troop(troop) || is_mage_troop(troop);
  if (s.troopManagement) {
    entry(119, c, "ERF_L", t.experience.get(), t.level >= 5 ? kRed : kBlack);
    entry(132, b, "ST_L", t.level);
    // From level 5 on the needed experience is left out, and the experience above turns red.
    if (t.level < 5) entry(132, c, "NST_L", needed_experience(troop));
  } else {
    // Heroes and mages turn red from level 3, other troops from level 5: a level 4 hero is red, a
    // level 4 footman black.
    const bool high = t.level >= 5 || (heroOrMage && t.level >= 3);
    // Calls value_entry directly because "Stufe" is the finished label, while entry() would look
    // it up as a key.
    value_entry(dc, 132, b.x, b.colon, "Stufe", t.level, high ? kRed : kBlack);
  }
}

// Moves the caller's y up by 13 after writing, so successive calls stack their lines upward.
void bonus_line(const SurfaceDc& dc, int32_t x, int32_t& y, const char* key, const char* sign, int value) {
  char line[64];
  std::snprintf(line, sizeof line, "%s%s%d", value_label(key), sign, value);
  gdi::TextOut(dc.get(), x, y, line, static_cast<int>(std::strlen(line)));
  y -= 13;
}

// The bonus lines of one item from `y` upward, its name above them.
void item_lines(const SurfaceDc& dc, const Troop& t, int id, int32_t x, int32_t y) {
  const ItemType& it = itemTypes[id];
  if (it.melee > 0) {
    // A weapon shows its full value: melee 4, troop size 2 and bonus 1 give ":7". An item with a
    // bonus alone shows just that, as ":+1".
    bonus_line(dc, x, y, "NAH_K", ":", it.melee + t.size + it.bonus);
  } else if (it.bonus > 0) {
    bonus_line(dc, x, y, "NAH_K", ":+", it.bonus);
  }
  // Negative melee stands for armour: -3 is shown as an armour bonus of ":+3".
  if (it.melee < 0) bonus_line(dc, x, y, "RUEST_K", ":+", -it.melee);
  if (it.ranged > 0) bonus_line(dc, x, y, "FERN_K", ":", it.ranged);
  if (it.initiative > 0) bonus_line(dc, x, y, "INI_K", ":+", it.initiative);
  if (it.fear > 0) bonus_line(dc, x, y, "FUFA_K", ":+", it.fear);
  if (it.magic > 0) bonus_line(dc, x, y, "MAGIE_K", ":+", it.magic);
  // Positive morale is written with a minus: 2 appears as ":-2".
  if (it.morale > 0) bonus_line(dc, x, y, "MO_K", ":-", it.morale);
  char key[16];
  std::snprintf(key, sizeof key, "DING%d", id);
  const char* name = lngTable1.LookupText(key);
  // y has already moved past the bonus lines: starting at 275 with two of them, the name is
  // written at 249.
  gdi::TextOut(dc.get(), x, y, name, static_cast<int>(std::strlen(name)));
}

void unit_texts(const CampScreen& s, const SurfaceDc& dc, const ArmyUnit& u, const int32_t tops[2]) {
  const int troop = u.troopSlot;
  const Troop& t = *troops[troop];
  const int32_t w = s.panelWidth[kCardPanel], h = s.panelHeight[kCardPanel];
  // One byte longer than the fields and zeroed, so the copies end in a null even when a field is
  // filled to its last byte.
  char name[sizeof t.text + 1] = {}, type[sizeof t.name + 1] = {};
  std::memcpy(name, t.text, sizeof t.text);
  std::memcpy(type, t.name, sizeof t.name);
  if (name[0] == '\0') {
    dc.centred(type, 15, 15, w, 40, 13, kBlack);
  } else {
    dc.centred(name, 15, 15, w, 40, 13, kBlack);
    // The type is added below the name only if it differs by more than upper and lower case.
    if (strcasecmp(name, type) != 0) dc.centred(type, 155, 40, w, 60, 11, kBlack);
  }
  unit_values(s, dc, troop, u);
  if (fonts[0]) gdi::SelectObject(dc.get(), fonts[0]);
  // unit_values leaves its own text colour in the DC, so white has to be set after it.
  gdi::SetTextColor(dc.get(), kWhite);
  if (const int first = unit_item(u, 0)) item_lines(dc, t, first, w - 130, h - 25);
  if (const int second = unit_item(u, 1)) item_lines(dc, t, second, w - 130, tops[1] - 20);
}

// Null for no selection, an index past the list or a slot without a troop; the card then shows the
// summary. The unit functions dereference troops[] unchecked and depend on this test. s.units must
// be set once selectedIndex is 0 or more.
const ArmyUnit* selected_unit(const CampScreen& s) {
  if (s.selectedIndex < 0 || static_cast<size_t>(s.selectedIndex) >= s.units->size()) return nullptr;
  const ArmyUnit& u = (*s.units)[static_cast<size_t>(s.selectedIndex)];
  return troop_at(u.troopSlot) ? &u : nullptr;
}

}  // namespace

void draw_camp_card(CampScreen& s) {
  plat::dd::Surface* card = s.panelSurface[kCardPanel];
  if (!card) return;
  fill_with_key(card);
  const ArmyUnit* unit = selected_unit(s);
  int32_t tops[2] = {s.panelHeight[kCardPanel], s.panelHeight[kCardPanel]};
  {
    // The block ends pixel drawing: the former render target is restored before the DC is fetched
    // for the text.
    SurfaceTarget target(card);
    if (!target.ok()) return;
    if (unit) {
      unit_pixels(s, *unit, tops);
    } else {
      summary_pixels(s);
    }
  }
  const SurfaceDc dc(card);
  if (!dc) return;
  if (unit) {
    unit_texts(s, dc, *unit, tops);
  } else {
    summary_texts(s, dc);
  }
}
