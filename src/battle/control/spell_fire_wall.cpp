/*
 * Grows a wall of flame on a cell and burns a straight line of cells through it. A single counter,
 * `step`, drives the flame's size, the moment of burning and the end. The tick picks the wall's
 * direction before it tests for the burn, because the burn reads that direction from `signX`.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/spell_ground.h"
#include "battle/troops/burn_marks.h"
#include "battle/troops/cell_marks.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kKindFireWall = 22;
constexpr int kBurnAt = -20;
constexpr int kEndAfter = 119;
constexpr int kBurnAnyDryCell = 2;
constexpr double kPi = 3.1415;

// The strengths burnt at 0, 1, 2 and 3 cells from the wall's centre (0 none), by the owner's magic.
struct WallShape {
  int strength[4];
};
WallShape wall_shape(int magic) {
  if (magic > 2) return {{4, 3, 2, 1}};
  if (magic == 2) return {{4, 3, 2, 0}};
  return {{3, 2, 0, 0}};
}

// Burns the straight line through the cell under (x, y) along the wall's direction.
void burn_wall(const EffectSlot& s) {
  const Troop* owner = troop_at(s.owner);
  const WallShape shape = wall_shape(owner ? owner->magic : 0);
  const int band = s.y / 34;
  const int centreCol = (s.x - (band & 1 ? 10 : -21)) / 42 - 7, centreRow = band - 7;
  make_burn_mark(s.owner, centreCol, centreRow, shape.strength[0], kBurnAnyDryCell, 0);
  // The remainder of a negative number is negative in C++, so 6 is added to bring the direction
  // into 0..5; -1 becomes 5.
  const int d = ((s.signX % 6) + 6) % 6;
  for (int dir : {d, (d + 3) % 6}) {
    int col = centreCol, row = centreRow;
    // The first zero strength ends an arm. Magic 2 burns 4 at the centre, then 3 and 2 on either
    // side, which makes five cells.
    for (int k = 1; k < 4 && shape.strength[k] > 0; ++k) {
      hex_step(&col, &row, dir);
      make_burn_mark(s.owner, col, row, shape.strength[k], kBurnAnyDryCell, 0);
    }
  }
}

}  // namespace

int create_fire_wall(int troop, int col, int row, int value) {
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.owner = i16(troop);
  s.launchHeight = i16(value);
  s.step = -120;
  s.accumulator = i16(effect_rand_between(0, 359));
  // These are the tick's own formulas at step -120, where c is -10: (-10 - 2) * 60 = -720 and
  // -(100 / 8) * 100 = -1250. A change to one place needs the other changed too, or the flame
  // jumps on its first pass.
  s.distX = -720;
  s.distY = -1250;
  s.x = i16(effect_centre_x(col, row));
  s.y = i16(effect_centre_y(row));
  s.signY = 0;
  s.signX = -1;
  set_effect_slot_kind(slot, kKindFireWall);
  return slot;
}

void tick_fire_wall(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  const int a = ticks;
  if (a / 2 + s.step > kEndAfter) return free_effect_slot(slot);
  // At least 1 a pass: at 1 tick a pass both terms are 0 below 340 and the wall would never burn
  // nor end.
  s.step = i16(s.step + std::max(1, a / 2 + a * std::abs(s.step) / 340));
  const double c = (s.step + 20) / 10.0;
  s.distX = i16(static_cast<int>((c - 2) * 60));
  s.distY = i16(static_cast<int>(-(c * c / 8) * 100));
  if (s.signX == -1) {
    const double theta = s.accumulator * kPi / 180, e = c - 2;
    const int dx = static_cast<int>(std::cos(theta) * e), dy = static_cast<int>(std::sin(theta) * e);
    s.signX = i16(hex_direction(s.x, s.y, s.x + dx, s.y + dy));
  }
  // A pass can jump over -20, so the test is for reaching it, and the flag in signY keeps later
  // passes from burning again.
  if (s.step >= kBurnAt && s.signY == 0) {
    s.signY = 1;
    burn_wall(s);
  }
}
