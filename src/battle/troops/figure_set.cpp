#include "battle/troops/figure_set.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/world_lock.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr uint8_t kSecondSetMark = 8;  // figure marks bit 3: the record carries a second set
constexpr int kPlainAnimSlots = 10;

// The speeds a troop had before its last switch and the ones the switch gave it; the first pair
// comes back only while the troop still has the second.
struct KeptSpeeds {
  bool kept = false;
  uint8_t before[2] = {};
  uint8_t after[2] = {};
};
KeptSpeeds keptSpeeds[kTroopSlots];

uint8_t doubled(uint8_t v) { return static_cast<uint8_t>(std::min(2 * v, 255)); }
uint8_t halved(uint8_t v) { return static_cast<uint8_t>(v / 2); }

void switch_speeds(int slot, Troop& t, bool on) {
  KeptSpeeds& k = keptSpeeds[slot];
  const uint8_t now[2] = {t.speed, t.speed2};
  uint8_t next[2];
  if (k.kept && k.after[0] == now[0] && k.after[1] == now[1]) {
    next[0] = k.before[0];
    next[1] = k.before[1];
  } else {
    next[0] = on ? doubled(now[0]) : halved(now[0]);
    next[1] = on ? doubled(now[1]) : halved(now[1]);
  }
  k = {true, {now[0], now[1]}, {next[0], next[1]}};
  t.speed = next[0];
  t.speed2 = next[1];
}

}  // namespace

bool switch_figure_set(int troop, int on) {
  WorldLockGuard lock(worldLock);
  Troop* t = troop_at(troop);
  if (t == nullptr) return false;
  HeroFigure* first = hero_figure(t->figureList[0]);
  if (first == nullptr || (first->base.figureMarks & kSecondSetMark) == 0) return false;
  const bool inSecond = t->groupClass == kSecondSetGroupClass;
  if ((on != 0) == inSecond) return false;
  for (int s = 0; s < kPlainAnimSlots; ++s) std::swap(first->base.anims[s], first->anims2[s]);
  switch_speeds(troop, *t, on != 0);
  if (on != 0) {
    t->groupClass = kSecondSetGroupClass;
    t->unitTypeId = static_cast<uint16_t>(t->unitTypeId + 1);
  } else {
    t->groupClass = 0;
    if (t->unitTypeId != 0) t->unitTypeId = static_cast<uint16_t>(t->unitTypeId - 1);
  }
  return true;
}

void reset_figure_set_speeds() { std::fill(std::begin(keptSpeeds), std::end(keptSpeeds), KeptSpeeds{}); }
