/*
 * Creates a troop under the world lock, from slot choice to start values. The unit type reader
 * fills the troop record and two scratch buffers, one of animation records and one of figure
 * records. Figures are made from the second buffer first, because the later steps find them
 * through figureList. The animation buffer then goes either to the picture binding or to the
 * battle mapping and binding, and both buffers are dropped on return.
 */
#include "data/create_troop.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/world_lock.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "data/anim_cache.h"
#include "data/ghlib.h"
#include "data/troop_start_values.h"
#include "data/unit_graphics.h"
#include "data/unit_type.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kLastUnitFileId = 600;
constexpr uint8_t kHeroMark = 8;  // figure marks bit: the record carries mounted hero animations

// Gives the lowest free index. The slot stays free until alloc_troop fills it only because
// create_troop holds the world lock across both steps.
int free_troop_slot() {
  for (int s = 0; s < kRegimentSlots; ++s)
    if (!troops[s]) return s;
  return -1;
}

bool valid_unit_id(int id) {
  // Unit file ids do not depend on the archive; lower ids need unitLib open and an entry with that
  // index.
  if (id >= kFirstUnitFileId && id <= kLastUnitFileId) return true;
  return id >= 0 && id < kFirstUnitFileId && unitLib && id < unitLib->entry_count();
}

void make_figures(Troop& t, int slot, const uint8_t* figureSlots) {
  const int n = std::min<int>(t.figureCount, kMaxTroopFigures);
  const bool heroRecord = t.troopClass == kHeroClassLetter || t.fullStrength == 1;
  const bool block = t.moveFlags & 1;
  for (int q = 0; q < n; ++q) {
    const int num = first_free_figure_number();
    if (!num || !alloc_figure(num, heroRecord)) break;
    // Source records lie kHeroFigureBytes apart even when only the shorter kFigureBytes part is
    // copied.
    const uint8_t* src = figureSlots + q * kHeroFigureBytes;
    // A troop of full strength 1 gets a hero-sized figure, but the long part is copied only for
    // the hero class or a marked record.
    const bool full = heroRecord && (t.troopClass == kHeroClassLetter || (src[26] & kHeroMark));
    std::memcpy(figures[num], src, full ? kHeroFigureBytes : kFigureBytes);
    Figure& f = *figures[num];
    t.figureList[q] = static_cast<uint16_t>(num);
    // Set after the copy, which would otherwise overwrite these values with the template's.
    f.troop = static_cast<int16_t>(slot);
    f.pixelX = 0;
    f.pixelY = 0;
    if (!block && n >= 2) {
      // Two rows for an even count, a third for the odd figure: with n = 5, cols is 2 and q = 4
      // lands in column 0, row 2. The test n >= 2 keeps cols from being 0.
      const int cols = n / 2;
      f.col = static_cast<int16_t>(q % cols);
      f.row = static_cast<int16_t>(q / cols);
      f.cell = f.row * mapWidth + f.col;
    }
  }
}

void add_mounted_animations(Troop& t, int slot, uint8_t* anims) {
  if (!load_mounted_hero_animations(slot, anim_record(anims, 0, kPlainAnimSlots))) return;
  const int first = t.figureList[0];
  HeroFigure* hero = hero_figure(first);
  if (!hero) return;
  hero->base.figureMarks |= kHeroMark;
  for (int d = 0; d < kPlainAnimSlots; ++d) hero->anims2[d] = hero->base.anims[d];
}

// Roster pictures: the standing slots (0, and 1 of a single figure) of archive types get tables of
// sprites read into the heap; every other slot is bound through the slot's window as in battle.
void bind_picture_animations(Troop& t, int slot, const uint8_t* anims) {
  const int slots = member_anim_slots(t);
  for (int q = 0; q < t.figureCount && q < kMaxTroopFigures; ++q) {
    const int num = t.figureList[q];
    for (int s = 0; s < slots; ++s) {
      if (!figure_anim_mark(num, s)) continue;
      // Records are spaced by kAnimSlots per figure, however few slots this troop uses.
      const uint8_t* rec = anims + (static_cast<size_t>(q) * kAnimSlots + s) * kAnimRecordBytes;
      if (s == 0 || (s == 1 && t.fullStrength == 1)) {
        figures[num]->anims[s].set(t.unitTypeId < kFirstUnitFileId ? build_picture_table(rec) : nullptr);
        continue;
      }
      bind_figure_animation(num, s, rec, slot);
    }
  }
}

}  // namespace

int create_troop(int id, int mode) {
  WorldLockGuard lock(worldLock);
  // Mode -5 means slot 4. The range check below also catches the -1 of a failed search, and
  // nothing has been allocated by then.
  const int slot = mode < 0 ? -mode - 1 : free_troop_slot();
  if (slot < 0 || slot >= kTroopSlots || !valid_unit_id(id)) return -1;
  if (!alloc_troop(slot)) return -1;
  Troop& t = *troops[slot];
  std::vector<uint8_t> anims(kAnimBufferBytes);
  std::vector<uint8_t> figureSlots(kFigureSlotBufferBytes);
  read_unit_type(slot, id, &t, anims.data(), figureSlots.data(), UNIT_READ_TEMPLATE | UNIT_READ_GRAPHICS);
  make_figures(t, slot, figureSlots.data());
  // Comes before mapping and binding, which read the same animation buffer.
  if (mode == CREATE_MOUNTED) add_mounted_animations(t, slot, anims.data());
  if (mode == CREATE_PICTURE) {
    bind_picture_animations(t, slot, anims.data());
  } else {
    map_unit_graphics(&t, slot, anims.data());
    bind_troop_animations(slot, anims.data());
  }
  if (t.subClass == 0) t.subClass = 254;
  t.reserved172[0] = 0;
  finish_troop_values(slot);
  return slot;
}
