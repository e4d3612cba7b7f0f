#include "battle/control/map_tick.h"

#include <atomic>

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/control/event_table.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/microcode_ops.h"
#include "battle/control/microcode_run.h"
#include "battle/control/world_clock.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "core/game_clock.h"
#include "core/message_ticker.h"

int mapTickRow = 0;
uint16_t burntColour = 0;

namespace {

constexpr uint8_t kEventObject = 5;
constexpr uint8_t kEventObject2 = 16;
constexpr uint8_t kCorpseMark = 10;
constexpr uint8_t kHideOpcode = 40;  // EINHEIT_VERSTECKEN
constexpr int kDyingFrom = -9, kDyingTo = -2, kDeadBelow = -101;
constexpr int kMapTickKiller = -2;  // applied here without a message to the peers

bool map_running() { return mapCells != nullptr && !(controlFlags.load() & CF_STOP_BATTLE); }

bool alarm_event(const MapObject& o) {
  if (o.type != kEventObject && o.type != kEventObject2) return false;
  const EventScript* e = event_script(o.graphicId);
  return e != nullptr && e->code[0] == kHideOpcode;
}

// Whether the cell lies outside the window around the view's top-left cell; the view's scroll is
// in pixels and is turned into cells first.
bool outside_view_window(int col, int row) {
  int32_t x = 0, y = 0;
  controlHooks.viewScroll(&x, &y);
  const int viewCol = x / kCellPixelWidth, viewRow = y / kRowPixelHeight;
  return col < viewCol - kCorpseWindowBefore || col > viewCol + kCorpseWindowBeyond ||
         row < viewRow - kCorpseWindowBefore || row > viewRow + kCorpseWindowBeyond;
}

// One corpse mark's visit; true when it was removed.
bool age_corpse(int object, int col, int row, int now) {
  MapObject& o = mapObjects[object];
  const int age = now - o.extra;
  if (age < kCorpseFadeSeconds) {
    o.params[0] = static_cast<uint8_t>(kCorpseFadeSeconds - age);
    return false;
  }
  if (!controlHooks.fadeOldCorpses()) {
    o.extra = static_cast<int16_t>(now);
    return false;
  }
  o.params[0] = 0;
  if (!outside_view_window(col, row)) return false;
  remove_map_object(col, row, object, kRemoveByIndex);
  return true;
}

struct Weather {
  int now, precipitation, windDirection, windStrength;
};

// Walks the cell's object chain; starts again from the chain's head whenever an object leaves it.
void age_objects(int col, int row, const Weather& w) {
  MapCell& cell = mapCells[row * mapWidth + col];
  const int slots = map_object_slots();
  int steps = 0;
  for (int i = cell.firstObject; i > 0 && i < slots && i < mapObjectCapacity && steps < 4 * slots; ++steps) {
    const MapObject& o = mapObjects[i];
    const int next = o.next;
    bool removed = false;
    if (alarm_event(o) && controlHooks.alarmRaised()) {
      run_microcode(~(row * mapWidth + col), i);
      remove_map_object(col, row, i, kRemoveByIndex);
      removed = true;
    } else if (o.type == kCorpseMark) {
      removed = age_corpse(i, col, row, w.now);
    } else if (o.type == kObjFire && w.now - o.extra > kFireVisitSeconds) {
      removed = burn_fire(i, col, row, w.now, w.precipitation, w.windDirection, w.windStrength);
    }
    if (!map_running()) return;
    i = removed ? static_cast<int>(cell.firstObject) : next;
  }
}

// A figure slot that names no figure, or a figure that its troop does not list, is emptied and the
// figure booked as lost; dying figures count down and die (but for one that waits for its owner's
// heal in a network game).
void check_figure_slots(MapCell& cell) {
  for (auto& slot : cell.figureSlots) {
    const int f = slot;
    if (f == 0) continue;
    Figure* fig = f < kFigureSlots ? figures[f] : nullptr;
    if (fig == nullptr) {
      slot = 0;
      continue;
    }
    const int troop = fig->troop;
    // A figure of another machine that its owner may still heal waits for the owner's word: counted
    // down, it would die here (the countdown tells no peer) while the owner heals it.
    if (fig->hp < 1 && owner_may_heal(f)) continue;
    if (fig->hp < 1) {
      fig->hp = static_cast<int16_t>(fig->hp - 1);
      const int hp = fig->hp;
      if (((hp >= kDyingFrom && hp <= kDyingTo) || hp < kDeadBelow) && kill_figure(kMapTickKiller, f, -1) == 0) {
        slot = 0;
        referee.CountLoss(-1, troop, f);
      }
      continue;
    }
    const Troop* t = troop >= 0 && troop < kTroopSlots ? troops[troop] : nullptr;
    bool listed = false;
    for (int m = 0; t != nullptr && m < t->figureCount && m < kMaxTroopFigures && !listed; ++m) {
      listed = t->figureList[m] == f;
    }
    if (!listed) {
      slot = 0;
      referee.CountLoss(-1, troop, f);
    }
  }
}

}  // namespace

void tick_map_row() {
  // The row's cells and the world clock's weather change on other threads too.
  WorldLockGuard guard(worldLock);
  const uint16_t goalAreas = referee.GetPlayerWord(0);
  Weather w{};
  w.windDirection = worldClock.GetWindDirection();
  w.windStrength = worldClock.GetWindStrength();
  w.precipitation = (worldClock.GetWeatherFlags() & WF_RAIN) ? worldClock.GetPrecipitation() : 0;
  w.now = gameClock.GetSeconds();
  messageTicker.Expire(w.now);
  if (!map_running() || mapWidth <= 0) return;
  if (mapTickRow < 0 || mapTickRow >= mapHeight) mapTickRow = 0;
  const int row = mapTickRow;
  const bool showGoals = (uiFlags.load() & kShowGoalAreas) != 0;
  for (int col = 0; col < mapWidth; ++col) {
    if (!map_running()) return;
    const int cell = row * mapWidth + col;
    if (showGoals && (cellAreas[cell].areaBits & goalAreas) != 0 && visibilityMaps[0] != nullptr) {
      visibilityMaps[0][cell] = kGoalAreaSeen;
    }
    age_objects(col, row, w);
    if (!map_running()) return;
    check_figure_slots(mapCells[cell]);
  }
  ++mapTickRow;
}

void reset_map_tick() {
  mapTickRow = 0;
  burntColour = 0;
}
