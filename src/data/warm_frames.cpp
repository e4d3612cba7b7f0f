/*
 * Draws the frames bound to the regiments' figures onto the back surface, for the effect of
 * touching their sprite data. warm_figure_frames redirects the global renderTarget, goes down from
 * troop to figure to frame table, and then puts the target back.
 */
#include "data/warm_frames.h"

#include <cstring>

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/troops/troop_tables.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/unit_file_types.h"
#include "data/unit_graphics.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/clock.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/render_target.h"

namespace {

constexpr int kWarmX = 512;
constexpr int kWarmY = 384;

struct Grid {
  int directions, frames;
};

// The grid drawn of a table kind; {0, 0} for kinds without one.
Grid warm_grid(int kind) {
  switch (kind) {
    case 2: return {6, 1};
    case 3: return {6, 2};
    case 4: return {6, 3};
    case 5: return {6, 6};
    case 11: return {6, 12};
    case 13: return {12, 6};
    case 14: return {12, 12};
    default: return {0, 0};
  }
}

void draw_table(const uint8_t* table) {
  const Grid g = warm_grid(table[0]);
  for (int i = 0; i < g.directions; ++i)
    for (int j = 0; j < g.frames; ++j) {
      // The kind is byte 0 and the 32-bit sprite addresses start at byte 2, one row per direction:
      // kind 3, direction 4, frame 1 is entry 9, at byte 38.
      const auto* sprite = plat::from_addr32<RleSprite>(read_le32(table + 2 + (i * g.frames + j) * 4));
      if (!sprite) continue;
      const auto* head = reinterpret_cast<const char*>(sprite) - kLibHeadSize;
      if (head[0] != 'G') continue;
      sprite_drawer(SDT_ROW_DEFAULT, *sprite)(kWarmX, kWarmY, sprite, spriteParam);
    }
}

void draw_troop(const Troop& t) {
  const int slots = member_anim_slots(t);
  for (int q = 0; q < t.figureCount && q < kMaxTroopFigures; ++q) {
    const int number = t.figureList[q];
    // The mark is used here as the address of a frame table; 0 means no animation.
    for (int s = 0; s < slots; ++s)
      if (const auto* table = plat::from_addr32<uint8_t>(figure_anim_mark(number, s))) draw_table(table);
  }
}

}  // namespace

void warm_figure_frames() {
  plat::flags_clear(controlFlags, CF_LOADING_SCREEN);
  BackSurfaceLock lock{};
  int result;
  while ((result = dataHooks.lockBackSurface(&lock)) == BACK_SURFACE_BUSY) plat::Sleep(1);
  if (result != BACK_SURFACE_LOCKED) return;
  const RenderTarget saved = renderTarget;
  set_render_target(lock.pixels, lock.pitch, lock.width, lock.height);
  {
    // Taken only once the surface is locked, so the wait above does not hold up other users of the
    // world.
    WorldLockGuard world(worldLock);
    for (int slot = 0; slot < kRegimentSlots; ++slot)
      if (troops[slot]) draw_troop(*troops[slot]);
  }
  // Restored before the unlock, so that the target does not point at pixels that have been given
  // back.
  renderTarget = saved;
  dataHooks.unlockBackSurface();
}
