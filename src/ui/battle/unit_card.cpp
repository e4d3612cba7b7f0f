/*
 * Paints a troop's card in two passes over one surface: sprites go straight into its pixels
 * through the shared render target, then texts and ruled lines go on top through GDI.
 * draw_unit_card clamps the size, borrows renderTarget and puts it back before it asks for the
 * device context that write_texts draws with. The value functions combine the troop's own numbers
 * with its items and, for some, its effects, and return a flag beside the number that picks the
 * text colour.
 */
#include "ui/battle/unit_card.h"

#include <strings.h>
#include <cstdio>
#include <cstring>

#include "battle/troops/item_table.h"
#include "battle/troops/item_use.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_tables.h"
#include "core/game_clock.h"
#include "core/text_table.h"
#include "data/ghlib.h"
#include "data/lib_sprite.h"
#include "display/display_fonts.h"
#include "platform/gdi/gdi.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/render_target.h"
#include "ui/battle/command_bar.h"
#include "ui/screen/frame_box.h"

namespace {

namespace gdi = plat::gdi;

constexpr int kFirstPortrait = 8000, kLastPortrait = 8999;
constexpr int kPortraitWidth = 46, kPortraitHeight = 62;
constexpr int kItemFrames = 12;
constexpr int kCardItems = 2;
// The low seven bits of an item byte hold the item number counted from 1, so a byte of 5 means row
// 4 of itemTypes.
constexpr uint8_t kItemIdBits = 0x7f;
// A COLORREF keeps red in its lowest byte, so 0xe0 is a darker red and 0xff full red.
constexpr gdi::COLORREF kBlack = 0, kChanged = 0xe0, kUsedUp = 0xff;
constexpr int kEffectMeleeA = 8, kEffectMeleeB = 68, kEffectSlow = 130;
constexpr int kItemLevel = 8;
constexpr int kCardBlend = 3, kCardStyle = 3;
constexpr int kTopRuleY = 63, kPortraitRuleX = 47;

void draw_art(int entry, int x, int y, int row, uint32_t param) {
  const RleSprite* s = artLib ? lib_sprite(artLib, entry) : nullptr;
  if (s) sprite_drawer(row, *s)(x, y, s, param);
}

// The card's portrait: from the troop's portrait entry on, the first that is 46 wide or 62 high;
// entry 8999 when none is.
int card_portrait(const Troop& t) {
  // Entry 8999 is left out of the search because it is returned untested when the search fails.
  for (int e = kFirstPortrait + t.unitValue229.get(); e < kLastPortrait; ++e) {
    const RleSprite* s = artLib ? lib_sprite(artLib, e) : nullptr;
    if (s && (sprite_width(*s) == kPortraitWidth || sprite_height(*s) == kPortraitHeight)) return e;
  }
  return kLastPortrait;
}

// Takes the item number counted from 1, not the table row. Below 61, apart from 47 and 52, each
// number owns a run of 12 frames that the game clock steps through: number 3 at step 17 gives
// 12000 + 24 + 5 = 12029.
int item_sprite(int n) {
  if (n == 47) return 10063;
  if (n == 52) return 12062;
  if (n < 61) return 12000 + (n - 1) * kItemFrames + gameClock.GetStepCount() % kItemFrames;
  return 16259;
}

// The item type of slot s that the troop may use, or null. Item bytes come from level files and
// save games: only ids with a row of the item table are looked up.
const ItemType* usable_item(int troop, const Troop& t, int s) {
  const int id = (t.items[s] & kItemIdBits) - 1;
  // The range test must come before may_use_item and the table access. Row 0 and the last row are
  // refused too.
  if (t.items[s] == 0 || id < 1 || id >= kItemTypes - 1 || !may_use_item(troop, id)) return nullptr;
  return &itemTypes[id];
}

struct Value {
  int value;
  bool changed;
};

// An item with a melee value of its own replaces the sum so far instead of adding to it. With
// melee 10, meleeBonus 2 and size 1, an item of melee 15 and bonus 3 turns 12 into 16, then 18,
// then 21.
Value melee_value(int troop, const Troop& t) {
  Value v{t.melee + t.meleeBonus, false};
  for (int s = 0; s < kTroopItemSlots; ++s) {
    const ItemType* it = usable_item(troop, t, s);
    if (!it || (it->melee <= 0 && it->bonus == 0)) continue;
    if (it->melee > 0) v.value = it->melee + t.size;
    v.value += t.meleeBonus;
    if (it->bonus > 0) v.value += it->bonus;
    v.changed = true;
  }
  // Effects are added after the item loop; added earlier, they would be lost when a weapon
  // replaces the sum.
  for (int id : {kEffectMeleeA, kEffectMeleeB}) {
    if (find_troop_effect(troop, id) >= 0) {
      v.value += troop_effect_value(troop, id);
      v.changed = true;
    }
  }
  return v;
}

Value magic_value(int troop, const Troop& t) {
  Value v{t.magic, false};
  for (int s = 0; s < kTroopItemSlots; ++s) {
    if (const ItemType* it = usable_item(troop, t, s); it && it->magic != 0) {
      v.value += it->magic;
      v.changed = true;
    }
  }
  return v;
}

// Hit points in percent: above 98 shown as 100, below 1 as 1.
int hit_percent(const Troop& t) {
  const int perFigure = t.hitPoints.get();
  int percent = 0;
  if (perFigure > 0 && t.figureCount == 1) {
    const Figure* leader = member_figure(t, 0);
    percent = leader ? leader->hp * 100 / perFigure : 0;
  } else if (perFigure > 0 && t.fullStrength > 0) {
    int sum = 0;
    for (int i = 0; i < t.figureCount; ++i) {
      if (const Figure* f = member_figure(t, i)) sum += f->hp;
    }
    // Measured against the full troop, so fallen figures lower it: six figures with 20 of 25
    // points in a troop of ten give 12000 / 250 = 48. The conditions above keep the divisor from
    // being zero.
    percent = sum * 100 / (t.fullStrength * perFigure);
  }
  if (percent > 98) return 100;
  return percent < 1 ? 1 : percent;
}

// Here an item adds to the troop's value, less the troop's size. A base of 9 with an item of
// ranged 5 and bonus 2 at size 1 gives 9 + 2 + 4 = 15.
Value ranged_value(int troop, const Troop& t) {
  Value v{t.shortRangedValue + t.rangedBonus, false};
  for (int s = 0; s < kTroopItemSlots; ++s) {
    const ItemType* it = usable_item(troop, t, s);
    if (!it || (it->bonus == 0 && it->ranged == 0)) continue;
    v.value += it->bonus;
    if (it->ranged != 0) v.value += it->ranged - t.size;
    v.changed = true;
  }
  return v;
}

Value initiative_value(int troop, const Troop& t) {
  Value v{t.initiative, false};
  for (int s = 0; s < kTroopItemSlots; ++s) {
    const int id = (t.items[s] & kItemIdBits) - 1;
    if (t.items[s] == 0 || id < 1 || id >= kItemTypes - 1 || itemTypes[id].initiative == 0) continue;
    v.value += itemTypes[id].initiative;
    v.changed = true;
  }
  // The effect costs one point and stops at 0; a value already there is not marked as changed.
  if (find_troop_effect(troop, kEffectSlow) >= 0 && v.value > 0) {
    --v.value;
    v.changed = true;
  }
  return v;
}

const char* label(const char* key) {
  // A key without a text stands for itself, so the callers' %s gets a string either way.
  const char* text = lngTable1.GetText(key);
  return text ? text : key;
}

// Borrows the device context; write_texts sets the font and background mode before the first text,
// and draw_unit_card releases the context.
struct CardWriter {
  gdi::HDC dc;
  void text(int x, int y, const char* s, gdi::COLORREF colour = kBlack) const {
    gdi::SetTextColor(dc, colour);
    gdi::TextOut(dc, x, y, s, static_cast<int>(std::strlen(s)));
  }
  void value(int x, int y, const char* key, Value v) const {
    char line[64];
    std::snprintf(line, sizeof line, "%s:%d", label(key), v.value);
    text(x, y, line, v.changed ? kChanged : kBlack);
  }
  void line(int x0, int y0, int x1, int y1) const {
    gdi::MoveToEx(dc, x0, y0, nullptr);
    gdi::LineTo(dc, x1, y1);
  }
};

void write_texts(int troop, const Troop& t, gdi::HDC dc, int32_t w, int32_t h) {
  const CardWriter out{dc};
  gdi::SelectObject(dc, fonts[0]);
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  // One byte longer than the troop's fields and filled with zeros, so a name that uses its whole
  // field still ends.
  char name[sizeof t.name + 1] = {}, title[sizeof t.text + 1] = {};
  std::memcpy(name, t.name, sizeof t.name);
  std::memcpy(title, t.text, sizeof t.text);
  if (title[0] == '\0' || strcasecmp(title, name) == 0) {
    out.text(5, 69, name);
  } else {
    out.text(5, 63, title);
    out.text(5, 77, name);
  }
  out.value(51, 3, "NAH_K", melee_value(troop, t));
  char line[64];
  const Value magic = magic_value(troop, t);
  std::snprintf(line, sizeof line, "%s:%d/%d", label("MAGIE_K"), magic.value, t.abilityPoints);
  out.text(51, 15, line, magic.changed ? kChanged : kBlack);
  std::snprintf(line, sizeof line, "%s:%d%%", label("HP_K"), hit_percent(t));
  out.text(51, 27, line);
  if (t.rangedKind == 0) {
    std::snprintf(line, sizeof line, "%s: - ", label("FERN_K"));
    out.text(104, 3, line);
  } else {
    out.value(104, 3, "FERN_K", ranged_value(troop, t));
  }
  out.value(104, 15, "INI_K", initiative_value(troop, t));
  out.value(104, 27, "ST_K", {t.level, false});
  // A lone item is written at y 48 whichever slot holds it; two items take 36 and 48.
  const bool single = t.items[1] == 0;
  for (int s = 0; s < kCardItems; ++s) {
    if (t.items[s] == 0) continue;
    const char* itemName = commandBar.ItemName((t.items[s] & kItemIdBits) - 1);
    if (!itemName) continue;
    const int y = 36 + 12 * s + (single && s == 0 ? 12 : 0);
    out.text(49, y, itemName, (t.items[s] & kItemSpent) ? kUsedUp : kBlack);
  }
  gdi::SetDCPenColor(dc, kBlack);
  // LineTo leaves out its end point, so each side starts on the corner the side before it left
  // undrawn.
  out.line(0, 0, w - 1, 0);
  out.line(w - 1, 0, w - 1, h - 1);
  out.line(w - 1, h - 1, 0, h - 1);
  out.line(0, h - 1, 0, 0);
  out.line(0, kTopRuleY, w, kTopRuleY);
  out.line(kPortraitRuleX, 0, kPortraitRuleX, kTopRuleY);
}

}  // namespace

void draw_unit_card(int32_t troop, int32_t figure, plat::dd::Surface* surface, int32_t width, int32_t height) {
  const Troop* t = troop_at(troop);
  if (!t || !figure_at(figure) || !surface || !surface->pixels()) return;
  width = width < surface->width() ? width : surface->width();
  height = height < surface->height() ? height : surface->height();
  // renderTarget is shared by the sprite drawing, so it is saved here and must be restored on the
  // way out.
  const RenderTarget saved = renderTarget;
  set_render_target(surface->pixels(), surface->pitch(), width, height);
  draw_frame_box(0, 0, width, height, kCardStyle, kCardBlend);
  draw_art(card_portrait(*t), 1, 1, SDT_ROW_DEFAULT, spriteParam);
  for (int s = 0; s < kCardItems; ++s) {
    const int n = t->items[s] & kItemIdBits;
    if (t->items[s] == 0 || n == 0) continue;
    // item_sprite wants the number counted from 1, whereas ItemName in write_texts gets the row,
    // one less.
    const RleSprite* sp = artLib ? lib_sprite(artLib, item_sprite(n)) : nullptr;
    if (sp) sprite_drawer(SDT_ROW_LEVEL, *sp)(105 - 40 * s + sprite_hot_x(*sp), sprite_hot_y(*sp) + 15, sp, kItemLevel);
  }
  renderTarget = saved;
  if (gdi::HDC dc = gdi::get_surface_dc(surface)) {
    write_texts(troop, *t, dc, width, height);
    gdi::release_dc(dc);
  }
}
