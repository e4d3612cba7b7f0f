/*
 * Gives a casting troop a set of particles and lets the spell happen when they have nearly all
 * died. create_cast_aura ties the aura to the cell of the troop's first figure and rolls a life
 * and a picture for each particle. tick_cast_aura ages them, turns their frames and counts the
 * live ones, and that count alone decides the end.
 */
#include <algorithm>

#include "battle/control/casting_animations.h"
#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kKindAura = 23;

struct PictureSet {
  int set, frames;
};
PictureSet picture_set(int unitKind) {
  if (unitKind == 45) return {50, 8};
  if (unitKind == 47) return {51, 8};
  return {54, 6};
}

int picture_number(const Troop& t) {
  // Tested before the unit kinds, so a troop of kind 45 on side 4 gets 0 or 5 here, not 0 or 1.
  if (t.unitKind == 131 || t.side == 4) return effect_rand_between(0, 1) ? 5 : 0;
  if (t.unitKind == 45) return effect_rand_between(0, 1);
  if (t.unitKind == 47) return effect_rand_between(0, 7);
  return effect_rand_between(1, 4);
}

}  // namespace

int create_cast_aura(int troop, int, int, int n) {
  const Troop* t = troop_at(troop);
  const Figure* f = t ? member_figure(*t, 0) : nullptr;
  // A slot is claimed only when there is a first figure, so t and f are not null once slot is 0 or
  // more.
  const int slot = f && n > 0 ? claim_effect_slot(0) : -1;
  if (slot < 0) {
    handBackAbility(troop);
    return -1;
  }
  EffectSlot& s = effectSlots[slot];
  const int c = f->col, r = f->row;
  s.x = i16(effect_centre_x(c, r));
  s.y = i16(effect_centre_y(r));
  s.distX = i16(c);
  s.distY = i16(r);
  s.owner = i16(troop);
  s.launchHeight = i16(n);
  Particle* ps = take_slot_particles(slot, n);
  if (!ps) {
    handBackAbility(troop);
    return -1;
  }
  const PictureSet pictures = picture_set(t->unitKind);
  s.arcA = i16(pictures.set);
  s.arcB = i16(pictures.frames);
  for (int i = 0; i < n; ++i) {
    Particle& p = ps[i];
    p.age = 1;
    p.frame = 10;
    p.life = i16(70 + effect_rand_between(0, 50));
    p.state = static_cast<uint8_t>(effect_rand_between(0, 359));
    p.rate = static_cast<uint8_t>(effect_rand_between(0, 5));
    p.colour = static_cast<uint32_t>(picture_number(*t));
  }
  create_map_object(kEffectObjectType, 0, 0, 0, slot, kCreateAlways, c, r, 0);
  set_effect_slot_kind(slot, kKindAura);
  return slot;
}

void tick_cast_aura(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  Particle* ps = slot_particles(s);
  if (!ps) return free_effect_slot(slot);
  const int a = ticks, passTicks = ticks;
  s.length = i16(s.length + (a >= 4 ? a / 3 : 1));
  while (s.length >= 12) s.length = i16(s.length - 12);
  // Life 0 is dead at any pass size: with fewer than 3 ticks a pass it would otherwise come back
  // to life every other pass and the aura (and its caster's casting) would never end.
  const int dead = std::max(1, passTicks / 3);
  // At least 1, since the loop that wraps `rate` would not end with 0 frames.
  const int frames = std::max<int>(s.arcB, 1);
  int live = 0;
  for (int i = 0; i < s.launchHeight; ++i) {
    Particle& p = ps[i];
    if (p.life < dead) {
      p.life = 0;
      continue;
    }
    // Takes off as much as `dead`, so life cannot fall below 0: at 12 ticks, 70 drops by 4 a pass
    // to 2, and the next pass makes it 0.
    p.life = i16(p.life - std::max(1, passTicks / 3));
    int rate = p.rate + (passTicks >= 5 ? passTicks / 4 : 1);
    while (rate > frames) rate -= frames;
    p.rate = static_cast<uint8_t>(rate);
    ++live;
  }
  if (live > 1) return;
  // The object is looked up at the cell stored on creation, even if the caster has moved since.
  // Ending the effect comes last because these calls still read the slot.
  remove_map_object(s.distX, s.distY, slot, kRemovePicture);
  handBackAbility(s.owner);
  end_particle_effect(slot);
}
