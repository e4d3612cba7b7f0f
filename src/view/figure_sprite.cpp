/*
 * Turns a figure's animation slots into a sprite pointer. get_figure_sprite takes the hero path or
 * the plain one; each chooses a set, finds its record through figure_animation_slot and
 * set_record, and passes an entry number to set_entry for the final checks. Both paths write the
 * facing and phase back to the figure, so a lookup is also an animation step, and a second call in
 * the same frame can move the figure on again. The other public functions read the same records
 * without changing the figure.
 */
#include "view/figure_sprite.h"

#include <cstring>

#include "battle/troops/hooks.h"
#include "battle/troops/troop_tables.h"
#include "core/game_clock.h"
#include "platform/sys/crt_rand.h"
#include "view/level_inputs.h"
#include "view/light_calls.h"

namespace {

constexpr int kLastFigure = 4098;
constexpr int kSetHead = 2;  // type and frame count before the sprite slots

// The troop's graphics window, or null when it has none.
const LibWindow* window_of(const Troop* t, int troop) {
  if (t == nullptr || troop < 0 || troop >= kTroopSlots) return nullptr;
  const LibWindow& w = unitmem[troop];
  return w.data != nullptr && w.size > 0 ? &w : nullptr;
}

// The size is compared first so that the subtraction cannot wrap. With a window of 100 bytes, a
// 10-byte read may start at offset 90 but not at 91.
bool inside(const LibWindow& w, const uint8_t* p, size_t bytes) {
  return p >= w.data && bytes <= static_cast<size_t>(w.size) &&
         static_cast<size_t>(p - w.data) <= static_cast<size_t>(w.size) - bytes;
}

// The set record at a slot value; null when unloaded. The loader builds the records on the level
// heap, apart from the sprites they point into.
const uint8_t* set_record(uint32_t slot) {
  if (slot <= kNoAnimationSet || slot == 0xFFFFFFFFu) return nullptr;
  return plat::from_addr32<const uint8_t>(slot);
}

// The sprite slots a set of this type holds (directions x places, as the loader builds them);
// 0 for a type it never builds.
int set_slots(uint8_t type) {
  switch (type) {
    case 2: return 6;
    case 3: return 12;
    case 4: return 18;
    case 5: return 36;
    case 10: return 96;
    case 11: return 72;
    case 13: return 72;
    case 14: return 144;
    default: return 0;
  }
}

// Sprite slot `entry` of the set, checked against the set's size, the window and the archive head.
const RleSprite* set_entry(const uint8_t* rec, int entry, const LibWindow* w) {
  // The limit comes from the set type, not from the frame count in the record. A type 5 set has 36
  // slots, so facing 11 with 4 frames and phase 3 asks for 47 and gets null.
  if (entry < 0 || entry >= set_slots(rec[0])) return nullptr;
  const uint8_t* at = rec + kSetHead + 4 * static_cast<size_t>(entry);
  uint32_t v;
  // The slots start 2 bytes into the record and need not be aligned, hence the copy instead of a
  // direct 32-bit read.
  std::memcpy(&v, at, 4);
  const uint8_t* sprite = plat::from_addr32<const uint8_t>(v);
  if (sprite == nullptr) return nullptr;
  // Has to come before the head test, which reads kLibHeadSize bytes in front of the sprite: the
  // sprite must lie at least that far into the window. It is skipped when the troop has no window.
  if (w != nullptr && !(inside(*w, sprite, 1) && sprite - w->data >= kLibHeadSize)) return nullptr;
  if (sprite[-kLibHeadSize] != 'G') return nullptr;
  return reinterpret_cast<const RleSprite*>(sprite);
}

// On odd tenths the lowest bit of the phase flips now and then: an idle figure blinks.
void blink(Figure& f) {
  // Each call on an odd tenth has a 1 in 61 chance. Flipping the bit can leave the range, as phase
  // 2 of 3 becomes 3, so callers reduce the phase afterwards.
  if (gameClock.GetTenths() % 2 != 0 && plat::rand() % 61 == 50) f.animFrame ^= 1;
}

int32_t hero_set(const Figure& f, const Troop& t) {
  // Tested before the state, so a troop with no figures left shows this set whatever its state
  // says.
  if (t.figureCount == 0) return kHeroDeadSet;
  switch (t.state) {
    case B_BEWEGEN:
      if (t.unitKind == kFlyingKind) return 1;
      if (t.unitKind != 0 && (static_cast<uint32_t>(t.eventCodeSize) & 0xFFFF) != 0)
        return (f.figureFlags & 0x10) != 0 ? 4 : 9;
      return 4;
    case B_LAUFEN:
    case B_FLUCHT: return 5;
    default: return f.animKind;
  }
}

const RleSprite* hero_sprite(int32_t figure, Figure& f) {
  const int troop = f.troop;
  const Troop* t = troop >= 0 && troop < kTroopSlots ? troops[troop] : nullptr;
  const LibWindow* w = window_of(t, troop);
  // A hero needs a graphics window, while other_sprite goes on without one.
  if (t == nullptr || w == nullptr) return nullptr;
  int32_t k = hero_set(f, *t);
  if (k > 19) return nullptr;
  const uint8_t* rec = set_record(figure_animation_slot(figure, k));
  if (rec == nullptr) return nullptr;
  f.facing %= 12;
  if (t->state != B_NIX) {
    if (rec[1] == 0) return nullptr;
    f.animFrame %= rec[1];
  } else if (t->unitKind == kFlyingKind) {
    // The idle set replaces the chosen one only if it is loaded; otherwise the flapping runs on
    // the set already found.
    if (const uint8_t* idle = set_record(figure_animation_slot(figure, kHeroFlyingIdleSet))) rec = idle;
    if (rec[1] == 0) return nullptr;
    FigureMotion* m = figureMotions[figure];
    if (m != nullptr) {
      int timer = m->animTicks + (troopsHooks.passTicks != nullptr ? troopsHooks.passTicks() : 0);
      // Each step takes 14 ticks, but only while more than 14 are left: 10 stored plus 20 new ones
      // give two steps and leave 2. The rest is stored for the next call, so no time is lost.
      while (timer > 14) {
        timer -= 14;
        f.animFrame = static_cast<uint8_t>((f.animFrame + 1) % rec[1]);
      }
      m->animTicks = static_cast<uint8_t>(timer);
    }
    // Needed even after the loop, which may not have run: without a motion record or enough ticks,
    // the phase may still come from a longer set.
    f.animFrame %= rec[1];
  } else {
    if (rec[1] == 0) return nullptr;
    blink(f);
    f.animFrame %= rec[1];
  }
  return set_entry(rec, f.facing * rec[1] + f.animFrame, w);
}

const RleSprite* other_sprite(int32_t figure, Figure& f) {
  const int32_t k = f.animKind;
  if (k > 9) return nullptr;
  const int troop = f.troop;
  const Troop* t = troop >= 0 && troop < kTroopSlots ? troops[troop] : nullptr;
  const LibWindow* w = window_of(t, troop);
  const uint8_t* rec = set_record(figure_animation_slot(figure, k));
  if (rec == nullptr) return nullptr;
  // Sets 1, 2 and 9 keep facings above 5; for the others the facing is folded to six directions
  // and stored, so 8 becomes 2.
  if (k != 1 && k != 2 && k != 9 && f.facing >= 6) f.facing %= 6;
  const int fc = rec[1];
  int entry;
  switch (rec[0]) {
    case 5:
    case 10:
    case 11:
    case 13:
    case 14:
      if (fc == 0) return nullptr;
      f.animFrame %= fc;
      if (f.facing >= 12) f.facing = 0;
      // These sets show the stored phase. The others run on the clock with the phase as an offset,
      // so figures with different phases are out of step: tenths 23, phase 4 and 6 frames give 27
      // % 6 = 3.
      if (k == 1 || k == 2 || k == 6 || k == 8)
        entry = f.facing * fc + f.animFrame;
      else
        entry = f.facing * fc + (gameClock.GetTenths() + f.animFrame) % fc;
      // Advances after the entry was worked out, so the new frame shows at the next lookup. Troops
      // with a ranged kind do not advance here.
      if (k == 8 && (t == nullptr || t->rangedKind == 0)) f.animFrame = static_cast<uint8_t>((f.animFrame + 1) % fc);
      break;
    case 2: entry = f.facing; break;
    case 3:
      if (fc == 0) return nullptr;
      blink(f);
      f.animFrame %= fc;
      // Two slots per direction: facing 5 with phase 1 gives 11, the last of the 12.
      entry = f.facing * 2 + f.animFrame;
      break;
    case 4: entry = f.facing * 3; break;
    default: return nullptr;
  }
  return set_entry(rec, entry, w);
}

}  // namespace

uint32_t figure_animation_slot(int32_t figure, int32_t k) {
  if (figure < 1 || figure >= kFigureSlots || figures[figure] == nullptr || k < 0) return 0;
  // Slots 0 to 9 lie in the figure itself, 10 to 19 in the hero's second table. The 0 returned for
  // anything else counts as an unloaded set, so callers need no separate test.
  if (k < 10) return figures[figure]->anims[k].value();
  const HeroFigure* h = hero_figure(figure);
  return h != nullptr && k < 20 ? h->anims2[k - 10].value() : 0;
}

const RleSprite* get_figure_sprite(int32_t figure) {
  if (figure < 1 || figure > kLastFigure || figures[figure] == nullptr) return nullptr;
  Figure& f = *figures[figure];
  // Tests the set in animKind even for heroes, so a hero whose animKind set is unloaded shows
  // nothing, whichever set hero_set would choose.
  if (figure_animation_slot(figure, f.animKind) <= kNoAnimationSet) return nullptr;
  return f.classLetter == kHeroClassLetter ? hero_sprite(figure, f) : other_sprite(figure, f);
}

const RleSprite* animation_set_sprite(int32_t figure, int32_t k, int32_t entry) {
  if (figure < 1 || figure >= kFigureSlots || figures[figure] == nullptr || entry < 0) return nullptr;
  const int troop = figures[figure]->troop;
  const Troop* t = troop >= 0 && troop < kTroopSlots ? troops[troop] : nullptr;
  const LibWindow* w = window_of(t, troop);
  const uint8_t* rec = set_record(figure_animation_slot(figure, k));
  return rec != nullptr ? set_entry(rec, entry, w) : nullptr;
}

int32_t figure_animation_frames(int32_t figure) {
  if (figure < 1 || figure >= kFigureSlots || figures[figure] == nullptr) return 0;
  const uint8_t* rec = set_record(figure_animation_slot(figure, figures[figure]->animKind));
  return rec != nullptr ? rec[1] : 0;
}

int32_t figure_sprite_direction(int32_t figure) {
  if (figure < 1 || figure >= kFigureSlots || figures[figure] == nullptr) return -1;
  const Figure& f = *figures[figure];
  const int32_t facing = f.facing;
  const uint8_t* rec = set_record(figure_animation_slot(figure, f.animKind));
  // Directions 6 to 11 are the six plain facings, so facing 2 gives 8, while set types 13 and 14
  // use the facing as it is. The facing is not reduced here: 7 with an unloaded set gives 13,
  // which carry_light rejects.
  if (rec == nullptr) return facing + 6;
  if (rec[0] == 13 || rec[0] == 14) return facing;
  return facing >= 6 ? facing : facing + 6;
}
