// The reaction modes of the troop AI (150..153) and the search for a friendly troop to support.
#include <algorithm>

#include "battle/control/ai_module.h"
#include "battle/control/attack_orders.h"
#include "battle/control/hooks.h"
#include "battle/control/player_table.h"
#include "battle/control/troop_ai.h"
#include "battle/control/troop_ai_steps.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/target_scan.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_kinds.h"

namespace {

constexpr int kFriendListSize = 10;

int own_or_module_mode(const Troop& t) {
  if (t.aiStance != 0) return t.aiStance;
  // The range check keeps an owner without a slot from being looked up in the table. Such a troop,
  // or one whose owner has no module, gets 0 and so does not react.
  const CAiModule* m = t.owner < kPlayerSlots ? playerTable.aiModules[t.owner] : nullptr;
  return m ? m->mode : 0;
}

// Whether the other side sees the troop's leader: the computer players' map for the local
// player's troops, the local map for everyone else's.
bool seen_by_other_side(const Troop& t, const Figure& leader) {
  const uint8_t* map = controlHooks.visibilityMap(t.controller == kControllerLocal ? 1 : 0);
  // Without a map, or with the leader off it, the troop counts as unseen and so goes into hiding
  // or stays there.
  if (!map || leader.col < 0 || leader.row < 0 || leader.col >= mapWidth || leader.row >= mapHeight) return false;
  return map[leader.row * mapWidth + leader.col] != 0;
}

// The ambush (152): a troop hides while nobody sees it and strikes at what comes near.
int ambush_reach(Troop& t, const Figure& leader) {
  // The mark carries the state from one decision to the next. Unseen and not yet hidden, the troop
  // sets it and returns 0, so it attacks nobody this time. Hidden, a shooter reaches half its long
  // range (30 gives 15). Once seen, it drops the mark and has its full reach at once.
  const bool hidden = ai_mark(t) == 1;
  const bool seen = seen_by_other_side(t, leader);
  if (hidden && !seen) return t.magic ? 12 : t.rangedKind ? t.longRange / 2 : 10;
  if (!hidden && !seen) {
    ai_mark(t) |= 1;  // it hides quietly and looks out from its next decision on
    return 0;
  }
  if (hidden) ai_mark(t) &= static_cast<uint8_t>(~1);
  return t.magic ? 15 : t.rangedKind ? t.longRange : 20;
}

int hurt_figures(const Troop& t) {
  const int full = t.hitPoints;
  // Guards the division below. With 30 full hit points a figure at 19 is hurt (63 < 65), one at 20
  // is not (66).
  if (full <= 0) return 0;
  int hurt = 0;
  for (int i = 0; i < troop_figure_count(t); ++i)
    if (const Figure* f = figure_record(troop_member(t, i)); f && f->hp * 100 / full < kWoundedPercent) ++hurt;
  return hurt;
}

bool passes_filter(const Troop& t, int filter) {
  if (filter == kFriendAny) return true;
  if (t.state != B_KAMPF || !troop_alive(t.targetTroop)) return false;
  if (filter == kFriendInMelee) return t.fullStrength > 1;
  // Half is rounded up: of five figures three must be hurt.
  return hurt_figures(t) * 2 >= t.figureCount;
}

}  // namespace

int ai_react_to_enemy(int troop) {
  if (!troop_alive(troop)) return 0;
  Troop& t = *troops[troop];
  const Figure* leader = leader_of(t);
  if (!leader) return t.state;
  int reach = 0;
  int type = kAttackMove;
  switch (own_or_module_mode(t)) {
    case kAiModeGuard: reach = t.rangedKind || t.magic ? 7 : 5; break;
    case kAiModeDefend: reach = 14; break;
    case kAiModeAmbush:
      reach = ambush_reach(t, *leader);
      type = kAttackByKind;
      break;
    case kAiModeStand: reach = reach_by_kind(troop, 15, 12); break;
    default: return t.state;
  }
  if (reach > 0) attack_nearest(troop, reach, type);
  return t.state;
}

int find_friendly_near(int troop, int col, int row, int radius, int filter) {
  if (!troop_alive(troop) || !mapCells) return -1;
  int list[kFriendListSize];
  int distance[kFriendListSize];
  int count = 0;
  // Both bounds are cut to the map, so the cell index below stays valid; the upper ones are not
  // part of the square.
  const int x0 = std::max(col - radius, 0), x1 = std::min(col + radius, mapWidth);
  const int y0 = std::max(row - radius, 0), y1 = std::min(row + radius, mapHeight);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      for (uint16_t slot : mapCells[y * mapWidth + x].figureSlots) {
        const Figure* f = figure_record(slot);
        if (!f) continue;
        const int other = f->troop;
        if (!troop_alive(other) || playerTable.IsHostile(troop, other)) continue;
        const Troop& o = *troops[other];
        if (o.effectRefs[0] != 0 || !passes_filter(o, filter)) continue;
        // A troop turns up once for each of its figures in the square; without this test the
        // copies would fill the list.
        if (std::find(list, list + count, other) != list + count) continue;
        const int d = troop_distance(troop, other);
        int at = count;
        while (at > 0 && distance[at - 1] > d) --at;
        // Equal distances keep the order of the scan. A full list turns away a troop no nearer
        // than its last entry; otherwise the later entries move back and an eleventh drops out. A
        // 5 entering 3, 7 gives 3, 5, 7.
        if (at >= kFriendListSize) continue;
        const int last = std::min(count, kFriendListSize - 1);
        for (int i = last; i > at; --i) list[i] = list[i - 1], distance[i] = distance[i - 1];
        list[at] = other, distance[at] = d;
        count = std::min(count + 1, kFriendListSize);
      }
    }
  }
  return count > 0 ? list[0] : -1;
}
