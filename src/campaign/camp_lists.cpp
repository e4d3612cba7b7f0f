// The panels' own surfaces: the summary counters, the roster tiles and the item column.
#include <strings.h>
#include <algorithm>
#include <cstdio>

#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_tables.h"
#include "campaign/camp_card.h"
#include "campaign/camp_draw.h"
#include "campaign/camp_screen.h"
#include "campaign/camp_values.h"
#include "display/display_fonts.h"

namespace gdi = plat::gdi;

namespace {

constexpr gdi::COLORREF kTileText = 0x0F0F0F, kExperienceRed = 0xE0, kExperienceCap = 0x9E1424;
constexpr int kItemRowGraphic = 179, kFirstItemPicture = 1600;
constexpr int kItemCellWidth = 115, kItemRowsShown = 5;

void count_units(CampScreen& s) {
  CampSummary& c = s.summary;
  c = {};
  for (const ArmyUnit& u : *s.units) {
    const Troop* t = troop_at(u.troopSlot);
    if (!t) continue;
    const int value = t->value.get();
    int32_t* counts[][2] = {{&c.meleeCount, &c.meleeWorth},     {&c.rangedCount, &c.rangedWorth},
                            {&c.mageCount, &c.mageWorth},       {&c.heroCount, &c.heroWorth},
                            {&c.specialCount, &c.specialWorth}, {&c.engineCount, &c.engineWorth}};
    int32_t** slot = counts[summary_class(u.troopSlot)];
    ++*slot[0];
    *slot[1] += value;
    ++c.totalCount;
    c.totalWorth += value;
  }
}

// The name colour of a tile: the troop management screen shows the experience by it.
gdi::COLORREF tile_colour(const CampScreen& s, int troop, const Troop& t) {
  if (!s.troopManagement) return kTileText;
  const int cap = is_hero_troop(troop) || is_mage_troop(troop) ? 3 : 5;
  if (t.level >= cap) return kExperienceCap;
  return t.experience.get() >= needed_experience(troop) ? kExperienceRed : kTileText;
}

// The marks of the values an item changed: lines of the colour key less its lowest bits.
void tile_marks(int troop, const ArmyUnit& u, int32_t x, int32_t y) {
  struct Mark {
    int (*value)(int, const ArmyUnit&);
    int32_t x, y;
  };
  static constexpr Mark kMarks[] = {{melee_with_items, 53, 51},
                                    {initiative_with_items, 53, 66},
                                    {fear_with_items, 87, 66},
                                    {armour_with_items, 121, 51},
                                    {morale_with_items, 121, 66}};
  for (const Mark& m : kMarks) {
    if (item_changed(m.value(troop, u))) draw_hline(x + m.x, x + m.x + 13, y + m.y, tile_mark_colour());
  }
}

void tile_value(const SurfaceDc& dc, int32_t x, int32_t y, const char* key, int value) {
  char line[64];
  if (value == 0) {
    std::snprintf(line, sizeof line, "%s: - ", value_label(key));
  } else {
    std::snprintf(line, sizeof line, "%s:%d", value_label(key), value);
  }
  gdi::TextOut(dc.get(), x, y, line, static_cast<int>(std::strlen(line)));
}

void tile_texts(const CampScreen& s, const SurfaceDc& dc, int troop, const ArmyUnit& u, int32_t x, int32_t y) {
  const Troop& t = *troops[troop];
  const gdi::COLORREF colour = tile_colour(s, troop, t);
  char name[sizeof t.text + 1] = {}, type[sizeof t.name + 1] = {};
  std::memcpy(name, t.text, sizeof t.text);
  std::memcpy(type, t.name, sizeof t.name);
  if (name[0] == '\0' || type[0] == '\0') {
    dc.centred(name[0] ? name : type, x + 3, y + 4, x + 228, y + 37, 0, colour);
  } else {
    dc.centred(name, x + 3, y + 4, x + 228, y + 19, 0, colour);
    if (strcasecmp(name, type) != 0) dc.centred(type, x + 3, y + 22, x + 228, y + 37, 0, colour);
  }
  struct Value {
    int32_t x, y;
    const char* key;
    int value;
  };
  const Value values[] = {{40, 40, "NAH_K", shown(melee_with_items(troop, u))},
                          {74, 40, "FERN_K", shown_ranged(troop)},
                          {108, 40, "RUEST_K", shown(armour_with_items(troop, u))},
                          {142, 40, "UEBER_K", t.overrun},
                          {173, 40, "WERT_K", t.value.get()},
                          {40, 55, "INI_K", shown(initiative_with_items(troop, u))},
                          {74, 55, "FUFA_K", shown(fear_with_items(troop, u))},
                          {108, 55, "MO_K", shown(morale_with_items(troop, u))},
                          {142, 55, "MAGIE_K", shown_magic(troop)},
                          {173, 55, "HP_K", shown_hit_points(troop)}};
  gdi::SetTextColor(dc.get(), colour);
  for (const Value& v : values) tile_value(dc, x + v.x, y + v.y, v.key, v.value);
}

void draw_tiles(CampScreen& s) {
  fit_roster_surface(s);
  plat::dd::Surface* surface = s.panelSurface[kRosterPanel];
  fill_with_key(surface);
  const auto n = static_cast<int32_t>(s.units->size());
  {
    SurfaceTarget target(surface);
    if (!target.ok()) return;
    for (int32_t i = 0; i < n; ++i) {
      const ArmyUnit& u = (*s.units)[static_cast<size_t>(i)];
      if (!troop_at(u.troopSlot)) continue;
      const int32_t x = i / kTilesPerColumn * kTileWidth, y = i % kTilesPerColumn * kTileHeight;
      target.clip(x, y, std::min(x + kTileWidth, surface->width()), std::min(y + kTileHeight, kRosterPanelHeight));
      draw_menu_graphic(class_icon(u.troopSlot), x + 12, y + 45);
      tile_marks(u.troopSlot, u, x, y);
    }
  }
  const SurfaceDc dc(surface);
  if (!dc) return;
  if (fonts[0]) gdi::SelectObject(dc.get(), fonts[0]);
  for (int32_t i = 0; i < n; ++i) {
    const ArmyUnit& u = (*s.units)[static_cast<size_t>(i)];
    if (troop_at(u.troopSlot))
      tile_texts(s, dc, u.troopSlot, u, i / kTilesPerColumn * kTileWidth, i % kTilesPerColumn * kTileHeight);
  }
}

void draw_item_column(CampScreen& s) {
  plat::dd::Surface* surface = s.panelSurface[kItemPanel];
  fill_with_key(surface);
  SurfaceTarget target(surface);
  if (!target.ok()) return;
  const auto n = static_cast<int32_t>(s.items->size());
  const int32_t rows = std::max(n, kItemRowsShown) + (n < kItemRowsShown ? 1 : 0);
  for (int32_t i = 0; i < rows; ++i) {
    const int32_t top = kItemRowHeight * i;
    target.unclip();
    draw_menu_graphic(kItemRowGraphic, 0, top);
    if (i >= n) continue;
    const RleSprite* picture = menu_graphic(kFirstItemPicture + (*s.items)[static_cast<size_t>(i)]);
    if (!picture) continue;
    target.clip(3, top + 4, 114, top + 73);
    draw_menu_sprite(picture, (kItemCellWidth - sprite_width(*picture)) / 2,
                     top + (kItemRowHeight - sprite_height(*picture)) / 2);
  }
}

}  // namespace

void draw_camp_lists(CampScreen& s, uint32_t flags) {
  if (!s.units || !s.items) return;
  if (flags & (CAMP_ROSTER | CAMP_CARD)) count_units(s);
  if (flags & CAMP_ROSTER) draw_tiles(s);
  if (flags & CAMP_ITEMS) draw_item_column(s);
  if (flags & (CAMP_ROSTER | CAMP_CARD)) draw_camp_card(s);
}
