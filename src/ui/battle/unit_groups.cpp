// The command bar's keyboard memory: six unit groups, the leaders of the local player's battle
// groups, the next troop of a kind, four view bookmarks. Each ends by selecting a troop and centring
// the view on it. Main thread, under the world lock.
#include <algorithm>
#include <vector>

#include "base/world_lock.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/move_order_kind.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "ui/battle/command_bar.h"
#include "ui/battle/view_centre.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace {

constexpr int kOffMapMarks = 0x3;
constexpr int kLocalPlayer = 0;
constexpr int kBattleGroupSlots = 800;  // slots that may lead a battle group
constexpr int kWorkerGroup = 162;
constexpr int kKindWalkForward = -1, kKindWalkBackward = -2;
constexpr int kKindHero = 0, kKindMage = 1, kKindEngine = 2, kKindHeroClass = 3;
constexpr int kKindMelee = 4, kKindRanged = 5, kKindWorkers = 6;

bool on_map(const Troop& t) { return (t.mapFlags & kOffMapMarks) == 0; }

bool alive_on_map(int troop) { return troop_alive(troop) && on_map(*troops[troop]); }

// A used slot of the local player, on the map and with figures.
bool own_standing(int troop) {
  const Troop* t = troop_at(troop);
  return t && t->figureCount > 0 && on_map(*t) && t->owner == kLocalPlayer;
}

bool of_kind(int troop, int kind) {
  const Troop& t = *troops[troop];
  switch (kind) {
    case kKindHero: return is_hero_troop(troop);
    case kKindMage: return is_mage_troop(troop);
    case kKindEngine: return is_engine_troop(troop);
    case kKindHeroClass: return t.troopClass == kHeroClassLetter;
    case kKindMelee: return t.fullStrength > 0 && !t.rangedKind && t.groupClass != kWorkerGroup;
    case kKindRanged: return t.fullStrength > 0 && t.rangedKind;
    case kKindWorkers: return t.fullStrength > 0 && t.groupClass == kWorkerGroup;
    default: return true;  // the walks over every troop
  }
}

// The next troop is armed to move: the bar forgets the old one first.
void select_troop(int troop) {
  activeTroop = -1;
  activeFigure = -1;
  pendingOrderKind = ORDER_MOVE;
  commandBar.SetTroop(-1);
  activeTroop = troop;
  selectedTroop = troop;
}

void centre_on_leader(int troop) {
  const Troop* t = troop_at(troop);
  const Figure* leader = t ? member_figure(*t, 0) : nullptr;
  if (leader) centre_view_on_cell(leader->col.get(), leader->row.get());
}

bool inside_map(int col, int row) { return col >= 0 && row >= 0 && col < mapWidth && row < mapHeight; }

// Figures that the map no longer holds are taken out of the battle: a lost cell index is first
// recomputed from the figure's column and row; a figure off the map's columns and rows is left.
void drop_figures_missing_from_map(int troop) {
  if (!troop_alive(troop) || !mapCells) return;
  const Troop& t = *troops[troop];
  std::vector<int> members;
  for (int i = 0; i < t.figureCount; ++i) members.push_back(t.figureList[i].get());
  const long cells = static_cast<long>(mapWidth) * mapHeight;
  for (int figure : members) {
    Figure* f = figure_at(figure);
    if (!f) continue;
    if (f->cell.get() < 0 || f->cell.get() >= cells) {
      if (!inside_map(f->col.get(), f->row.get())) continue;
      f->cell = f->row.get() * mapWidth + f->col.get();
    }
    const auto& slots = mapCells[f->cell.get()].figureSlots;
    if (std::none_of(std::begin(slots), std::end(slots), [&](const le16& s) { return s.get() == figure; }))
      kill_figure(-1, figure, -1);
  }
}

int wrap_slot(int slot) { return ((slot % kTroopSlots) + kTroopSlots) % kTroopSlots; }

}  // namespace

void CCommandBar::StoreGroup(int group) {
  if (group < 0 || group >= kUnitGroups) return;
  WorldLockGuard lock(worldLock);
  int n = 0;
  const int count = std::min<int>(selCount.load(), kMaxSelection);
  for (int i = 0; i < count; ++i)
    if (troop_alive(g.selection[i])) g.groups[group][n++] = g.selection[i];
  g.groups[group][n] = -1;
  g.groupSize[group] = static_cast<int16_t>(n);
}

void CCommandBar::AddToGroup(int group, int troop) {
  if (group < 0 || group >= kUnitGroups) return;
  WorldLockGuard lock(worldLock);
  const int n = g.groupSize[group];
  if (n >= kMaxSelection || !alive_on_map(troop)) return;
  const int leader = group_leader_of(troop);
  if (leader >= 0) troop = leader;
  if (std::find(g.groups[group], g.groups[group] + n, troop) != g.groups[group] + n) return;
  g.groups[group][n] = static_cast<int16_t>(troop);
  g.groups[group][n + 1] = -1;
  g.groupSize[group] = static_cast<int16_t>(n + 1);
  SelectGroup(group);
}

void CCommandBar::SelectGroup(int group) {
  if (group < 0 || group >= kUnitGroups) return;
  WorldLockGuard lock(worldLock);
  const int n = std::min<int>(g.groupSize[group], kMaxSelection);
  if (n < 1) return;
  int taken = 0;
  for (int i = 0; i < n; ++i)
    if (alive_on_map(g.groups[group][i])) g.selection[taken++] = g.groups[group][i];
  g.selection[taken] = -1;
  selCount = static_cast<int16_t>(taken);
  if (taken == 0) return;
  select_troop(g.groups[group][0]);
  TestSelection(-1);
  centre_view_on_cell(g.selMinCol + (g.selMaxCol - g.selMinCol) / 2, g.selMinRow + (g.selMaxRow - g.selMinRow) / 2);
}

void CCommandBar::SelectBattleGroup(int n) {
  if (n < 0) return;
  WorldLockGuard lock(worldLock);
  int counted = 0;
  for (int i = 0; i < kBattleGroupSlots; ++i) {
    if (!own_standing(i) || group_leader_of(i) != i) continue;
    if (counted++ == n) {
      select_troop(i);
      centre_on_leader(i);
      return;
    }
  }
}

void CCommandBar::PickNextOfKind(int kind) {
  if (kind < kKindWalkBackward || kind > kKindWorkers) return;
  WorldLockGuard lock(worldLock);
  const int slot = kind < 0 ? kShownTroopSlot : kind;
  const int start = g.lastPicked[slot];
  const int step = kind == kKindWalkBackward ? -1 : 1;
  int found = -1;
  // At most one round of the table; a remembered troop outside it never ends the walk early.
  for (int n = 1; n <= kTroopSlots; ++n) {
    const int i = wrap_slot(start + step * n);
    if (i == start) break;
    if (own_standing(i) && of_kind(i, kind)) {
      found = i;
      break;
    }
  }
  if (found >= 0) {
    g.lastPicked[slot] = static_cast<int16_t>(found);
    select_troop(found);
    centre_on_leader(found);
  }
  drop_figures_missing_from_map(found >= 0 ? found : start);
}

void CCommandBar::SetBookmark(int bookmark) {
  if (bookmark < 0 || bookmark >= kBookmarks) return;
  WorldLockGuard lock(worldLock);
  const int troop = selectedTroop.load();
  if (troop_alive(troop)) {
    g.bookmarks[bookmark].x = ~troop;
  } else {
    g.bookmarks[bookmark] = {viewScroll[0], viewScroll[1]};
  }
}

void CCommandBar::GotoBookmark(int bookmark) {
  if (bookmark < 0 || bookmark >= kBookmarks) return;
  WorldLockGuard lock(worldLock);
  const BookmarkPos b = g.bookmarks[bookmark];
  if (b.x >= 0) {
    move_view_to(b.x, b.y);
  } else if (troop_alive(~b.x)) {
    centre_on_leader(~b.x);
  }
}
