/*
 * Sets up a repeatable battle between two sides and reduces its state to one number, so that two
 * runs can be compared. make_sim_battle() clears the global troop and referee state, builds a map,
 * connects the hooks and places the troops, with fixed seeds throughout. world_digest() then reads
 * the same global state, whatever battle is active, and feeds it to an FNV-1a hash in a fixed
 * order. Addresses are flattened first, because they may differ between runs.
 */
#include "support/sim_battle.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "battle/control/effect_dispatch.h"
#include "battle/control/gh2_schiri.h"
#include "battle/troops/battle_dice.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "battle/troops/troop_tick.h"

namespace gh2test {

namespace {

constexpr int kObjects = 2048;
constexpr int kPerRow = 20;               // troops in a line
constexpr int kLineRows = 5;              // rows from one line to the next
constexpr int kRanks = 4;                 // rows of a line's largest troops (20 figures in ranks of five)
constexpr uint32_t kNoAnimTable = 10000;  // anims values below this are plain numbers

// Part of the digest, so a run that throws the die more or less often differs even if the troops
// look alike.
uint64_t dieThrows = 0;

int counted_die() {
  ++dieThrows;
  BattleWorld* world = BattleWorld::active();
  return world ? static_cast<int>(world->next_random() & 0x7fff) : 0;
}

std::vector<std::string> generated_map() {
  std::vector<std::string> rows(kSimMapSize, std::string(kSimMapSize, '.'));
  std::mt19937 rng(11);
  for (int patch = 0; patch < 60; ++patch) {
    // Centres lie from row 30 to kSimMapSize - 31 and the radius is at most 3, so the rows at both
    // edges, where the lines start, stay open.
    const int col = static_cast<int>(rng() % kSimMapSize), row = 30 + static_cast<int>(rng() % (kSimMapSize - 60));
    const int radius = 1 + static_cast<int>(rng() % 3);
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (dx * dx + dy * dy <= radius * radius && col + dx >= 0 && col + dx < kSimMapSize && row + dy >= 0 &&
            row + dy < kSimMapSize)
          rows[static_cast<size_t>(row + dy)][static_cast<size_t>(col + dx)] = 'F';
  }
  return rows;
}

// FNV-1a over 64 bits.
class Digest {
 public:
  void bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
  }
  // Hashes the raw bytes of the object, so callers normalise address slots first.
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
  uint64_t result() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

// An address slot counts as 0, a plain number, or "some table".
void normalise(Addr32& a) {
  // 9999 stays as it is, while 10000 and everything above become 10000.
  if (a.value() >= kNoAnimTable) a.raw = kNoAnimTable;
}

void digest_troops(Digest& d) {
  for (int i = 0; i < kTroopSlots; ++i) {
    if (!troops[i]) continue;
    // A copy, so that normalising does not touch the live troop.
    Troop t = *troops[i];
    normalise(t.eventCode);
    d.value(i);
    d.value(t);
    if (troopPaths[i]) d.value(*troopPaths[i]);
  }
}

void digest_figures(Digest& d) {
  for (int i = 1; i < kFigureSlots; ++i) {
    const int size = figure_record_size(i);
    if (size == 0) continue;
    d.value(i);
    // The size goes in too, so records of different lengths are told apart.
    d.value(size);
    Figure f = *figures[i];
    for (Addr32& a : f.anims) normalise(a);
    d.value(f);
    if (const HeroFigure* hero = hero_figure(i)) {
      HeroFigure h = *hero;
      for (Addr32& a : h.anims2) normalise(a);
      d.value(h.anims2);
    }
    if (figureMotions[i]) d.value(*figureMotions[i]);
  }
}

void digest_map(Digest& d) {
  if (mapCells) d.bytes(mapCells, sizeof(MapCell) * static_cast<size_t>(mapCellCount));
  for (const uint8_t* view : visibilityMaps)
    if (view) d.bytes(view, static_cast<size_t>(mapCellCount));
  d.value(sightCursor);
  d.value(sightDecayIndex);
}

}  // namespace

std::unique_ptr<BattleWorld> make_sim_battle(int perSide, int* figureCount, int frontGap) {
  // The state is global, so whatever an earlier battle left has to go before the new world is
  // built.
  reset_troops_state();
  reset_referee();
  seed_battle_dice(1);  // the battle's dice (route lengths, sight countdowns) start alike in every run
  dieThrows = 0;
  auto world = std::make_unique<BattleWorld>(generated_map(), kObjects);
  troopsHooks.tickEffectSlots = tick_effect_slots;
  troopsHooks.random = counted_die;
  troopsHooks.countLoss = [](int killer, int troop, int figure) { referee.CountLoss(killer, troop, figure); };
  troopsHooks.addAreaCount = [](int troop, int counter, int delta) { referee.AddAreaCount(troop, counter, delta); };

  std::vector<int> sizes;
  int total = 0;
  for (int i = 0; i < 2 * perSide; ++i) {
    // Gives 5, 12, 19, 10 and so on; 16 troops in a row cover each size from 5 to 20 once.
    sizes.push_back(5 + (i * 7) % 16);
    total += sizes.back();
  }
  // If the total is twice the budget, scale is 0.5 and a troop of 19 gets 9 figures. Rounding is
  // downwards, but no troop falls below 1.
  const double scale = total > kSimFigureBudget ? static_cast<double>(kSimFigureBudget) / total : 1.0;
  // Lines of troops from the map's edges inwards; each line is kRanks deep.
  const int lines = (perSide + kPerRow - 1) / kPerRow;
  // The free rows between the front lines when both sides start at the edges: for 40 troops a side
  // there are 2 lines, which leaves kSimMapSize - 26. Each side advances by half of what exceeds
  // frontGap; a frontGap of 0, or one too wide, leaves them at the edges.
  const int apartGap = (kSimMapSize - 8 - kLineRows * (lines - 1)) - (4 + kLineRows * (lines - 1) + kRanks);
  const int advance = frontGap > 0 && frontGap < apartGap ? (apartGap - frontGap) / 2 : 0;
  *figureCount = 0;
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < perSide; ++i) {
      const int index = side * perSide + i;
      const int figures = std::max(1, static_cast<int>(sizes[static_cast<size_t>(index)] * scale));
      const int line = i / kPerRow;
      const int row = side == 0 ? 4 + advance + kLineRows * line : kSimMapSize - 8 - advance - kLineRows * line;
      const bool shooter = i % 3 == 0;
      TroopSetup s{.slot = index,
                   .col = 2 + (i % kPerRow) * 6,
                   .row = row,
                   .figures = figures,
                   .controller = side == 0 ? 1 : 2,
                   .owner = side,
                   .hp = 8,
                   .melee = 5,
                   .facing = side == 0 ? 3 : 0,
                   .shots = shooter ? 12 : 0,
                   .range = shooter ? 8 : 0};
      world->add_troop(s);
      *figureCount += figures;
    }
  world->command = true;
  world->seed(5);
  return world;
}

// The order of the calls is part of the result, so digests compare only between runs of the same
// code.
uint64_t world_digest() {
  Digest d;
  d.value(dieThrows);
  d.value(troopPassCount);
  d.value(upkeepTicks);
  digest_troops(d);
  digest_figures(d);
  digest_map(d);
  d.bytes(troopEffects, sizeof troopEffects);
  d.bytes(effectSlots, sizeof effectSlots);
  d.value(referee.data);
  d.bytes(referee.figureCounted, sizeof referee.figureCounted);
  return d.result();
}

}  // namespace gh2test
