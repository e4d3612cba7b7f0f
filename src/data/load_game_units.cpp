// Rebuilding the troops of a loaded battle: unit graphics, animations and figure lists.

#include <cstring>

#include "battle/troops/troop_tables.h"
#include "data/anim_cache.h"
#include "data/load_game_rebuild.h"
#include "data/save_game_format.h"
#include "data/unit_file_types.h"
#include "data/unit_graphics.h"
#include "data/unit_type.h"

namespace {

constexpr uint8_t kMountedMark = 0x08;  // the first figure carries the second animation set
constexpr uint8_t kMountedGroupClass = 162;

// Animation slot s (0..19) of a figure record; the hero set only in 108-byte records.
Addr32* anim_slot(Figure* f, bool heroRecord, int s) {
  if (s < kPlainAnimSlots) return &f->anims[s];
  return heroRecord ? &reinterpret_cast<HeroFigure*>(f)->anims2[s - kPlainAnimSlots] : nullptr;
}

Figure* template_figure(uint8_t* figureSlots, int j) {
  return reinterpret_cast<Figure*>(figureSlots + static_cast<size_t>(j) * kHeroFigureBytes);
}

// The first figure's mark: cleared, the mounted variant's records read into records 10..19 of
// template figure 0, and set again when they were read.
bool reload_mounted_set(int t, Figure* first, uint8_t* anims) {
  if (!first || !(first->figureMarks & kMountedMark)) return false;
  first->figureMarks = static_cast<uint8_t>(first->figureMarks & ~kMountedMark);
  if (!load_mounted_hero_animations(t, anim_record(anims, 0, kPlainAnimSlots))) return false;
  first->figureMarks = static_cast<uint8_t>(first->figureMarks | kMountedMark);
  return true;
}

// True when the troop's stored list names every figure of the troop exactly once and nothing else.
// Such a list is the running game's own member order (the leader, the formation places, the order
// in which the fallen return) and is kept as it was saved.
bool stored_list_holds_the_troop(int t) {
  const Troop& troop = *troops[t];
  int listed = 0;
  for (int e = 0; e < kMaxTroopFigures; ++e) {
    const int f = troop.figureList[e];
    if (f == 0) continue;
    const Figure* fig = figure_at(f);
    if (!fig || fig->troop != t) return false;
    for (int d = 0; d < e; ++d)
      if (troop.figureList[d] == f) return false;
    ++listed;
  }
  int members = 0;
  for (int f = 1; f < kFigureSlots; ++f) members += figures[f] && figures[f]->troop == t ? 1 : 0;
  return members == listed;
}

}  // namespace

void clear_stale_animations(int figure) {
  Figure* f = figure_at(figure);
  if (!f) return;
  const bool hero = figure_record_size(figure) == kHeroFigureBytes;
  for (int s = 0; s < kAnimSlots; ++s) {
    Addr32* slot = anim_slot(f, hero, s);
    if (slot && names_address(slot->value())) slot->set(nullptr);
  }
}

void rebuild_figure_list(int t) {
  if (stored_list_holds_the_troop(t)) return;
  Troop& troop = *troops[t];
  for (auto& entry : troop.figureList) entry = 0;
  for (int f = 1; f < kFigureSlots; ++f) {
    const Figure* fig = figures[f];
    if (!fig || fig->troop != t) continue;
    for (int e = fig->hp > 0 ? 0 : troop.figureCount; e < kMaxTroopFigures; ++e) {
      if (troop.figureList[e] != 0) continue;
      troop.figureList[e] = static_cast<uint16_t>(f);
      break;
    }
  }
}

void rebuild_troop_graphics(int t, uint8_t* anims, uint8_t* figureSlots, bool* refreshed) {
  Troop& troop = *troops[t];
  Troop copy{};
  std::memset(anims, 0, kAnimBufferBytes);
  std::memset(figureSlots, 0, kFigureSlotBufferBytes);
  read_unit_type(t, troop.unitTypeId, &copy, anims, figureSlots, UNIT_READ_TEMPLATE | UNIT_READ_GRAPHICS);
  Figure* first = figure_at(troop.figureList[0]);
  const bool mounted = reload_mounted_set(t, first, anims);
  map_unit_graphics(&troop, t, anims);

  const bool heroSet = template_figure(figureSlots, 0)->classLetter == kHeroClassLetter || mounted;
  const int templateFigures = copy.figureCount < kMaxTroopFigures ? copy.figureCount : kMaxTroopFigures;
  for (int j = 0; j < templateFigures; ++j) {
    Figure* tf = template_figure(figureSlots, j);
    for (int k = 0; k < (heroSet ? kAnimSlots : kPlainAnimSlots); ++k) {
      if (anim_slot(tf, true, k)->value() != 0) bind_figure_animation_record(tf, k, anim_record(anims, j, k), t);
    }
  }

  rebuild_figure_list(t);
  for (int j = 0; j < troop.fullStrength && j < kMaxTroopFigures; ++j) {
    const int number = troop.figureList[j];
    Figure* f = figure_at(number);
    if (!f) continue;
    const bool heroRecord = figure_record_size(number) == kHeroFigureBytes;
    Figure* tf = template_figure(figureSlots, j);
    for (int s = 0; s < (heroRecord || mounted ? kAnimSlots : kPlainAnimSlots); ++s) {
      // A 68-byte record has no room for the second set, whatever the mark says.
      if (Addr32* slot = anim_slot(f, heroRecord, s)) *slot = *anim_slot(tf, true, s);
    }
    refreshed[number] = true;
  }
  if (mounted && troop.groupClass == kMountedGroupClass) {
    troop.unitTypeId = static_cast<uint16_t>(troop.unitTypeId + 1);
    if (HeroFigure* hero = hero_figure(troop.figureList[0])) {
      for (int s = 0; s < kPlainAnimSlots; ++s) std::swap(hero->base.anims[s], hero->anims2[s]);
    }
  }
  const Figure* leader = figure_at(troop.figureList[0]);
  if (troop.subClass == 255 && troop.figureCount > 0 && leader && leader->classLetter != 240 &&
      leader->classLetter != 241) {
    troop.subClass = 241;
  }
}
