/*
 * Rewrites one troop record and its figures in place while finish_troop_values holds the world
 * lock and calls the small rule functions in turn. The rules pass results on through the Troop
 * itself: defaults and translated weapon kinds come early because stamina, range and weather rules
 * read them. The crew is added after the formations were settled by the original figure count, and
 * before the magic rules count the figures again. Figures are reached by the numbers in
 * figureList, which index the shared figures table.
 */
#include "data/troop_start_values.h"

#include <cstring>
#include <utility>

#include "base/world_lock.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_tables.h"
#include "data/anim_cache.h"
#include "data/hooks.h"
#include "data/unit_type.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kDefaultSpriteSize = 60;
constexpr uint8_t kCrewClass = 255;
constexpr uint8_t kFormationReihe2 = 16;
constexpr uint8_t kFormationHorde = 1;

// The text is copied into a buffer one byte longer, so strstr finds a NUL even when t.text is
// filled to its end. The search is case-sensitive, which is why callers pass both spellings.
bool text_has(const Troop& t, std::initializer_list<const char*> parts) {
  char text[sizeof t.text + 1] = {};
  std::memcpy(text, t.text, sizeof t.text);
  for (const char* p : parts)
    if (std::strstr(text, p)) return true;
  return false;
}

// Number 0 marks an empty place in the list. The result can also be null for a valid number
// without a record, so callers must check it.
Figure* member(const Troop& t, int i) {
  const int n = t.figureList[i];
  return n > 0 && n < kFigureSlots ? figures[n] : nullptr;
}

// Codes without a case pass through unchanged, so a kind that is already translated, such as 28,
// stays as it is.
uint8_t translate_ranged_kind(uint8_t kind) {
  switch (kind) {
    case 176: return 28;
    case 173: return 9;
    case 179: return 27;
    case 182: return 8;
    case 181: return 7;
    case 180:
    case 177: return 5;
    default: return kind;
  }
}

void fix_unit_type(Troop& t) {
  switch (t.unitTypeId) {
    case 190: t.unitKind = 154; break;
    case 188:
    case 197:
    case 278: t.unitKind = 157; break;
    case 114: t.troopClass = 132; break;
    case 62: t.troopClass = 133; break;
    case 109: t.unitValue229 = 227; break;
    case 110: t.unitValue229 = 228; break;
    case 111: t.unitValue229 = 21; break;
    default: break;
  }
}

// Bit 0x20 ends up set only on the figures after the first in a troop of several whose moveFlags
// bit 0 is clear. The caller must have filled in moveFlags and staminaValue before; the default of
// 80 gives each figure 400 stamina.
void start_figures(Troop& t) {
  const bool single = t.figureCount == 1;
  for (int i = 0; i < t.figureCount && i < kMaxTroopFigures; ++i) {
    Figure* f = member(t, i);
    if (!f) continue;
    if (single || (t.moveFlags & 1) || i == 0)
      f->figureFlags &= ~0x20;
    else
      f->figureFlags |= 0x20;
    f->ammo = 10;
    if (FigureMotion* m = figureMotions[t.figureList[i]]) {
      m->fireTime = 0;
      m->stamina = static_cast<int16_t>(t.staminaValue * 5);
      m->staminaTime = static_cast<int16_t>(dataHooks.gameSeconds());
    }
  }
}

// Swaps first, then scales. A long range of 3 and a short range of 5 become 5 and 3, then 22 and
// 18. A long range that scales to less than 20 is raised to 20.
void order_ranged_values(Troop& t) {
  if (t.longRange < t.shortRange) std::swap(t.longRange, t.shortRange);
  if (t.shortRangedValue < t.longRangedValue) std::swap(t.shortRangedValue, t.longRangedValue);
  t.longRange = static_cast<uint8_t>(t.longRange * 2 + 12);
  t.shortRange = static_cast<uint8_t>(t.shortRange * 2 + 12);
  if (t.longRange < 20) t.longRange = 20;
  if (t.longRangedValue < 2) t.longRangedValue = 2;
}

// Any one of the bits in 0x38 allows all three. The fallback formation is chosen while an empty
// mask can still be seen; setting the default of 1 first would make the Horde choice unreachable.
void order_formations(Troop& t) {
  if (t.allowedFormations & 0x38) t.allowedFormations |= 0x38;
  t.allowedFormations &= ~0x80;
  if (t.figureCount > 3 && t.formation == 0) t.formation = t.allowedFormations ? kFormationReihe2 : kFormationHorde;
  if (t.allowedFormations == 0) t.allowedFormations = 1;
}

// A single-figure engine gets six crew figures on the cells around its leader.
void add_engine_crew(int slot, Troop& t) {
  if (t.figureCount != 1) return;
  if (!is_engine_troop(slot) && t.subClass != 31 && t.subClass != 50) return;
  t.moveFlags |= 1;
  const Figure* leader = member(t, 0);
  if (!leader) return;
  const int col = leader->col;
  const int row = leader->row;
  const int hp = leader->hp;
  // The troop starts with one figure, so place i + 1 is the next free one. The count grows with
  // each figure made, so a crew cut short by a lack of free numbers still leaves a matching list
  // and count.
  for (int i = 0; i < 6 && t.figureCount < kMaxTroopFigures; ++i) {
    const int n = first_free_figure_number();
    if (!n || !alloc_figure(n, 0)) return;
    Figure& f = *figures[n];
    // The neighbour offsets depend on whether the row is odd or even, hence the row & 1.
    const HexStep step = hexNeighbours[row & 1][i];
    f.classLetter = kCrewClass;
    f.col = static_cast<int16_t>(col + step.dx);
    f.row = static_cast<int16_t>(row + step.dy);
    f.hp = static_cast<int16_t>(hp);
    f.troop = static_cast<int16_t>(slot);
    f.cell = f.row * mapWidth + f.col;
    t.figureList[i + 1] = static_cast<uint16_t>(n);
    ++t.figureCount;
  }
}

// Magic survives only in a single figure of class 36 or unit kind 34. An engine that has just
// received its crew counts as many. The three unit types at the end are set last, so they keep
// magic whatever the figure count.
void settle_magic(Troop& t) {
  const bool many = t.figureCount > 1;
  if (t.troopClass == 36 && many) t.troopClass = 0;
  if (many) t.magic = 0;
  if (t.troopClass != 36 && (t.unitKind != 34 || many)) t.magic = 0;
  if (t.unitTypeId == 224 || t.unitTypeId == 225) {
    t.unitKind = 131;
    t.troopClass = 36;
    t.magic = 1;
  } else if (t.unitTypeId == 217) {
    t.unitKind = 17;
    t.troopClass = 36;
    t.magic = 1;
  }
}

}  // namespace

void finish_troop_values(int slot) {
  WorldLockGuard lock(worldLock);
  if (slot < 0 || slot >= kTroopSlots || !troops[slot]) return;
  Troop& t = *troops[slot];
  if (t.value == 0) t.value = 1;
  for (int i = 0; i < t.figureCount && i < kMaxTroopFigures; ++i)
    if (const Figure* f = member(t, i); f && (f->classLetter & 0x80)) t.moveFlags |= 1;
  t.spriteSize = static_cast<uint16_t>(get_figure_sprite_size(slot));
  t.rangedKind = translate_ranged_kind(t.rangedKind);
  if (t.rangedKind == 174) t.missileFlags |= 1;
  // Placed after the translation so that it overrides whatever kind the table gave these two unit
  // types.
  if (t.unitTypeId == 181 || t.unitTypeId == 180) t.rangedKind = 29;
  if (t.staminaValue == 0) t.staminaValue = 80;
  fix_unit_type(t);
  if ((t.fullStrength == 1 && (t.subClass == 20 || t.subClass == 21)) || t.troopClass == 20 || t.troopClass == 21)
    t.troopClass = 20;
  start_figures(t);
  t.castTime = 60;
  t.reserved182[1] = 60;
  t.reserved182[0] = 25;
  if (t.rangedKind && t.shortRangedValue < t.longRangedValue) std::swap(t.shortRangedValue, t.longRangedValue);
  if (t.speed2 < t.speed || (t.speed == 0 && t.speed2 != 0)) std::swap(t.speed, t.speed2);
  if (t.speed == 0) t.speed = 6;
  if (text_has(t, {"Fleder"})) {
    if (Figure* f = member(t, 0)) f->anims[9] = f->anims[1];
  }
  t.speedPercent = text_has(t, {"Reit", "reit"}) ? 150 : 66;
  // Only provisional: settle_magic below clears it again for troops that do not qualify.
  if (text_has(t, {"Magie", "magie", "prie", "Prie"})) t.magic = 1;
  t.groupLink = 0;
  if (t.melee == 0) t.melee = 1;
  // These are translated codes; raw 179, 176, 181 and 182 have become 27, 28, 7 and 8 by now.
  if (t.rangedKind == 27 || t.rangedKind == 28 || t.rangedKind == 7 || t.rangedKind == 8) t.weatherSensitive = 1;
  if (t.rangedKind) order_ranged_values(t);
  if (t.rangedBonus == 0) t.rangedBonus = 1;
  if (t.meleeBonus == 0) t.meleeBonus = 1;
  t.fireDamage = 35;
  order_formations(t);
  add_engine_crew(slot, t);
  // Replaces the short range scaled by order_ranged_values, whose swap has by then already had its
  // effect on longRange.
  t.shortRange = (t.rangedKind == 29 || t.rangedKind == 28) ? 6 : 0;
  settle_magic(t);
  t.abilityPoints = static_cast<uint8_t>(dataHooks.heroMagicPoints(slot));
  t.killingBlows = static_cast<int8_t>(t.level + 2);
}

int get_figure_sprite_size(int slot) {
  if (slot < 0 || slot >= kTroopSlots || !troops[slot]) return kDefaultSpriteSize;
  const int n = troops[slot]->figureList[0];
  if (n < 1 || n >= kFigureSlots || !figures[n]) return kDefaultSpriteSize;
  Figure& f = *figures[n];
  f.facing = static_cast<uint8_t>(f.facing % 6);
  for (int kind = 0; kind <= 8; ++kind) {
    f.animFrame = 0;
    f.animKind = static_cast<uint8_t>(kind);
    if (const uint8_t* sprite = dataHooks.figureSprite(n)) {
      // The sprite begins with its width and height as little-endian 16-bit values; 40 by 64 gives
      // 64.
      const int w = static_cast<int16_t>(read_le16(sprite));
      const int h = static_cast<int16_t>(read_le16(sprite + 2));
      return w > h ? w : h;
    }
  }
  return kDefaultSpriteSize;
}

// The number is not reserved: until alloc_figure fills the slot, a second call returns the same
// one.
int first_free_figure_number() {
  for (int n = 1; n < kCopyFigureBase; ++n)
    if (!figures[n]) return n;
  return 0;
}
