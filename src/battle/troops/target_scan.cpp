/*
 * Chooses whom a troop attacks, first as a troop and then as a single figure within reach of one
 * attacker. The troop scan sends rays from one member's cell, adds up scores per enemy troop in a
 * Scan and answers with the highest, so the winner need not be the nearest. A target handed in
 * that is still close and in sight skips the scan. The figure choice is independent of this and
 * looks only at the attacker's own cell and its six neighbours. Apart from the scan direction
 * stored in the troop, nothing is changed.
 */
#include "battle/troops/target_scan.h"

#include <algorithm>

#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/line_of_fire.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "battle/troops/troop_values.h"

namespace {

constexpr int kCasterReach = 15;
constexpr int kPlainReach = 10;
constexpr int kHealthyShare = 110;

const Figure* member(const Troop* t, int i) { return figure_at(t->figureList[i]); }

struct Candidate {
  int troop;
  int score;
};

// The candidate list of one scan and the cells it may look at.
struct Scan {
  int troop;
  int originCol, originRow;
  const uint8_t* seenMap;
  Candidate list[kScanCandidates];
  int count = 0;

  // Scores of the same enemy add up, so a troop with many figures in view can outdo a nearer
  // single one. When the list is full new enemies are dropped, but those listed go on gaining.
  void add(int enemy, int score) {
    for (int i = 0; i < count; ++i)
      if (list[i].troop == enemy) {
        list[i].score += score;
        return;
      }
    if (count < kScanCandidates) list[count++] = {enemy, score};
  }

  // Lists the enemies in a cell; `walkLine` asks for a line of sight from the origin.
  void examine(int col, int row, int score, bool walkLine) {
    const MapCell* m = map_cell_at(col, row);
    // Cells that the side's visibility map does not show are skipped, whatever stands there.
    if (!m || !seenMap || seenMap[m - mapCells] == 0) return;
    for (uint16_t id : m->figureSlots) {
      const Figure* f = figure_at(id);
      if (!f || f->troop == troop || (f->figureFlags & kFlagUntargetable)) continue;
      const int enemy = f->troop;
      if (!is_attackable_enemy(troop, enemy, true)) continue;
      const bool inSight =
          walkLine ? line_of_sight(originCol, originRow, troop, col, row, enemy) : may_target_troop(troop, enemy);
      if (inSight) add(enemy, score);
    }
  }

  int best(int fallback) const {
    int answer = fallback;
    int top = 0;
    for (int i = 0; i < count; ++i)
      if (i == 0 || list[i].score > top) {
        top = list[i].score;
        answer = list[i].troop;
      }
    return answer;
  }
};

void step(int& col, int& row, int dir) {
  const HexStep& s = hexNeighbours[row & 1][dir];
  col += s.dx;
  row += s.dy;
}

// Whether an off-map ray cell and its sweeps can never come back onto the map.
bool ray_left_for_good(int dir, int col, int row) {
  switch (dir) {
    case 0: return row < 0;
    case 1: return col >= mapWidth;
    case 2: return col >= mapWidth && row >= mapHeight - 1;
    case 3: return row >= mapHeight;
    case 4: return col < 0;
    default: return col < 0 && row <= 0;
  }
}

void walk_ray(Scan& scan, int dir, int range, int weight) {
  int col = scan.originCol;
  int row = scan.originRow;
  for (int s = 1; s < range; ++s) {
    step(col, row, dir);
    // Nearer cells weigh more: with range 10 and weight 3 the first cell scores 27 and the ninth,
    // the last one, 3.
    const int score = (range - s) * weight;
    // A ray cell off the map does not end the walk by itself, since its sweep may still cross the
    // map.
    const bool onMap = map_cell_at(col, row) != nullptr;
    if (onMap) {
      scan.examine(col, row, score, true);
    } else if (ray_left_for_good(dir, col, row)) {
      return;
    }
    int sweepCol = col;
    int sweepRow = row;
    // The sweep covers cells between this ray and the next at the same score. It begins at step 3
    // with one cell and has three at step 5; its cells are examined without a line of sight.
    for (int k = 0; k < s - 2; ++k) {
      step(sweepCol, sweepRow, (dir + 2) % 6);
      scan.examine(sweepCol, sweepRow, score, false);
    }
  }
}

// The troop's reach when a given target is not close: half way into its long range for a
// shooter, 15 for a caster, else 10.
int troop_reach(int troop, const Troop& t) {
  // With a short range of 4 and a long range of 10 this gives 4 + 6 / 2 = 7.
  if (t.rangedKind != 0) return t.shortRange + (effective_long_range(troop) - t.shortRange) / 2;
  return t.magic != 0 ? kCasterReach : kPlainReach;
}

bool target_close(int troop, const Troop& t, int target, int range) {
  const Troop* g = troop_at(target);
  if (!g || g->figureCount == 0) return false;
  for (int i = 0; i < t.figureCount; ++i) {
    const Figure* a = member(&t, i);
    if (!a) continue;
    for (int j = 0; j < g->figureCount; ++j) {
      const Figure* b = member(g, j);
      if (!b || (b->figureFlags & kFlagUntargetable)) continue;
      const int dc = b->col - a->col;
      const int dr = b->row - a->row;
      // Compares squared column and row offsets, not hex steps. One pair of figures that is near
      // enough and in sight settles it.
      if (dc * dc + dr * dr <= range * range && line_of_sight(a->col, a->row, troop, b->col, b->row, target))
        return true;
    }
  }
  return false;
}

}  // namespace

bool is_attackable_enemy(int attacker, int target, bool hostileOnly) {
  if (attacker == target || attacker < 0 || attacker >= kRegimentSlots || target < 0 || target >= kRegimentSlots)
    return false;
  if (!troopsHooks.isHostile(attacker, target)) return false;
  // The scan stops here and takes hostility alone; pick_target_figure goes on to the altitude
  // rules.
  if (hostileOnly) return true;
  const Troop* a = troop_at(attacker);
  const Troop* b = troop_at(target);
  const Figure* fa = a ? member(a, 0) : nullptr;
  const Figure* fb = b ? member(b, 0) : nullptr;
  if (!fa || !fb) return false;
  if (fa->figureFlags & kFlagAirborneHigh) return false;
  // Neither side may be high in the air, and both must agree on flying low: a low flyer reaches
  // only low flyers, and a ground troop only ground troops.
  return !(fb->figureFlags & kFlagAirborneHigh) &&
         (fa->figureFlags & kFlagAirborneLow) == (fb->figureFlags & kFlagAirborneLow);
}

// Says yes to any pair, so the sweeps in Scan::examine filter only by visibility, the untargetable
// flag and hostility.
bool may_target_troop(int, int) { return true; }

int find_nearest_enemy(int troop, int range, int target) {
  Troop* t = troop >= 0 && troop < kTroopSlots ? troops[troop] : nullptr;
  if (!t || t->figureCount == 0) return -1;
  range = std::clamp(range, 1, kScanMaxRange);
  if (target >= 0) {
    if (target_close(troop, *t, target, range)) return target;
    // A target that is not close gives way to a scan over the troop's own reach, which replaces
    // the range passed in.
    range = troop_reach(troop, *t);
  }

  int weight[6] = {1, 1, 1, 1, 1, 1};
  // Below full strength the figures' facings steer the scan: five figures facing direction 2 raise
  // its weight from 1 to 6.
  if (t->fullStrength != 1)
    for (int i = 0; i < t->figureCount; ++i)
      if (const Figure* f = member(t, i)) ++weight[f->facing % 6];

  // The third member is the origin, or member 0 in a troop of one or two, so the index stays
  // within the list.
  const Figure* origin = member(t, 2 % t->figureCount);
  if (!origin || !map_cell_at(origin->col, origin->row)) return target;
  Scan scan{troop, origin->col, origin->row, visibilityMaps[t->owner != 0 ? 1 : 0], {}};
  // One ray per call, with the direction moved on for the next, so six calls go once around. If
  // nothing is found the target argument itself comes back.
  if (target == kScanOneDirection) {
    const int dir = t->scanDirection % 6;
    t->scanDirection = static_cast<uint8_t>((t->scanDirection + 1) % 6);
    walk_ray(scan, dir, range, weight[dir]);
  } else {
    for (int k = 0; k < 6; ++k) {
      // Starting with the origin's facing lists enemies ahead first, which decides ties in
      // Scan::best.
      const int dir = (origin->facing + k) % 6;
      walk_ray(scan, dir, range, weight[dir]);
    }
  }
  return scan.best(target);
}

int pick_target_figure(int figure, int troop, int enemy, int* dir) {
  if (dir) *dir = 0;
  const Figure* f = figure_at(figure);
  const Troop* e = troop_at(enemy);
  if (!f || !e) return 0;
  // Avoids a limit of 0, which would turn away figures with any hit points. With 10 hit points the
  // limit is hp * 4 < 1100, so 274 passes and 275 does not.
  const int h = e->hitPoints == 0 ? 1 : e->hitPoints;
  // hp * 4 / h < 110 without the division: h is positive, and a negative hp passes either way.
  auto acceptable = [&](int id) {
    const Figure* c = figure_at(id);
    if (!c || id == figure) return false;
    // If either figure is possessed, the check for hostility and altitude is waived, but the hit
    // point limit still holds.
    const bool marked = (f->figureMarks & kPossessed) || (c->figureMarks & kPossessed);
    return (marked || is_attackable_enemy(troop, c->troop, false)) && c->hp * 4 < kHealthyShare * h;
  };
  // The last acceptable figure in the order own cell, then directions 0..5, slot by slot: the
  // cells and slots are walked from the end and the first acceptable one answers.
  for (int d = 5; d >= 0; --d) {
    int col = f->col;
    int row = f->row;
    step(col, row, d);
    const MapCell* m = map_cell_at(col, row);
    if (!m) continue;
    for (int s = kCellFigureSlots - 1; s >= 0; --s)
      if (acceptable(m->figureSlots[s])) {
        if (dir) *dir = d;
        return m->figureSlots[s];
      }
  }
  // Reached only when no neighbouring cell has an acceptable figure.
  if (const MapCell* own = map_cell_at(f->col, f->row))
    for (int s = kCellFigureSlots - 1; s >= 0; --s)
      if (acceptable(own->figureSlots[s])) {
        const int id = own->figureSlots[s];
        // Figures in the same cell have no direction between them, so the answer is opposite to
        // the target's facing: 1 gives 4.
        if (dir) *dir = (figures[id]->facing + 3) % 6;
        return id;
      }
  return 0;
}
