#include "battle/troops/troop_tables.h"

#include <cstdint>
#include <cstring>

#include "platform/sys/sanitizer.h"

#if GH2_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

plat::Heap* levelHeap = nullptr;

Troop* troops[kTroopSlots];
TroopPath* troopPaths[kTroopSlots];
Figure* figures[kFigureSlots];
FigureMotion* figureMotions[kFigureSlots];
SpellEffect troopEffects[kTroopEffectSlots];

namespace {

// Size of each figure record as allocated here. It counts only while the slot still holds that
// record, so a record put into the table by other means is taken as a plain 68-byte one.
struct FigureRecordInfo {
  const Figure* record;
  int bytes;
};
FigureRecordInfo figureRecordInfo[kFigureSlots];

template <class T>
T* zeroed_block(T* existing, size_t bytes) {
  if (existing) {
    std::memset(static_cast<void*>(existing), 0, bytes);
    return existing;
  }
  if (!levelHeap) return nullptr;
  return static_cast<T*>(plat::heap_alloc(levelHeap, bytes, true));
}

// New figure records and their motion records are carved from blocks of the level heap a pair at
// a time, the motion record first and the figure record right behind it. Every tick walks both
// records of every figure, and pairs packed in a row take a quarter less memory than two heap
// blocks each, which keeps the walk of the largest battles within a core's cache. Under
// AddressSanitizer a poisoned gap follows every pair, as the heap guards its blocks, so a read past
// a figure record (a plain record taken for a hero's) is still reported.
constexpr size_t kPairBlockBytes = 16384;
#if GH2_ADDRESS_SANITIZER
constexpr size_t kPairGuard = 16;
void guard(const uint8_t* p) { ASAN_POISON_MEMORY_REGION(p, kPairGuard); }
#else
constexpr size_t kPairGuard = 0;
void guard(const uint8_t*) {}
#endif

// The block pairs are carved from. It counts as alive while the last pair carved from it is still
// in the figure table: the table is emptied whenever the level heap goes, and a battle that swaps
// its tables swaps its heap with them.
struct PairBlock {
  uint8_t* next = nullptr;
  size_t left = 0;
  int lastFigure = 0;
  const Figure* lastRecord = nullptr;
};
PairBlock pairBlock;

// A zeroed motion record with `figureBytes` behind it; null without memory.
uint8_t* carve_pair(size_t figureBytes) {
  const size_t bytes = sizeof(FigureMotion) + figureBytes;
  const bool alive = pairBlock.lastRecord && figures[pairBlock.lastFigure] == pairBlock.lastRecord;
  if (!alive || pairBlock.left < bytes + kPairGuard) {
    pairBlock = PairBlock{};
    if (!levelHeap) return nullptr;
    pairBlock.next = static_cast<uint8_t*>(plat::heap_alloc(levelHeap, kPairBlockBytes, true));
    if (!pairBlock.next) return nullptr;
    pairBlock.left = kPairBlockBytes;
  }
  uint8_t* pair = pairBlock.next;
  std::memset(pair, 0, bytes);
  guard(pair + bytes);
  pairBlock.next += bytes + kPairGuard;
  pairBlock.left -= bytes + kPairGuard;
  return pair;
}

}  // namespace

int alloc_troop(int slot) {
  if (slot < 0 || slot >= kTroopSlots) return 0;
  Troop* troop = zeroed_block(troops[slot], sizeof(Troop));
  if (!troop) return 0;
  troops[slot] = troop;
  TroopPath* path = zeroed_block(troopPaths[slot], sizeof(TroopPath));
  if (!path) return 0;
  troopPaths[slot] = path;
  return 1;
}

int alloc_figure(int number, int hero) {
  if (number < 1 || number >= kFigureSlots) return 0;
  const int wanted = hero ? kHeroFigureBytes : kFigureBytes;
  const int have = figure_record_size(number);
  if (have >= wanted) {
    zeroed_block(figures[number], static_cast<size_t>(have));
    FigureMotion* motion = zeroed_block(figureMotions[number], sizeof(FigureMotion));
    if (!motion) return 0;
    motion->pathStatus = kPathNone;
    figureMotions[number] = motion;
    return 1;
  }
  uint8_t* pair = carve_pair(static_cast<size_t>(wanted));
  if (!pair) return 0;
  auto* motion = reinterpret_cast<FigureMotion*>(pair);
  auto* figure = reinterpret_cast<Figure*>(pair + sizeof(FigureMotion));
  motion->pathStatus = kPathNone;
  figures[number] = figure;
  figureMotions[number] = motion;
  figureRecordInfo[number] = {figure, wanted};
  pairBlock.lastFigure = number;
  pairBlock.lastRecord = figure;
  return 1;
}

int figure_record_size(int figure) {
  if (figure < 0 || figure >= kFigureSlots || !figures[figure]) return 0;
  const FigureRecordInfo& info = figureRecordInfo[figure];
  return info.record == figures[figure] ? info.bytes : kFigureBytes;
}

HeroFigure* hero_figure(int figure) {
  if (figure_record_size(figure) != kHeroFigureBytes) return nullptr;
  return reinterpret_cast<HeroFigure*>(figures[figure]);
}

void reset_troop_tables() {
  std::memset(troops, 0, sizeof(troops));
  std::memset(troopPaths, 0, sizeof(troopPaths));
  std::memset(figures, 0, sizeof(figures));
  std::memset(figureMotions, 0, sizeof(figureMotions));
  std::memset(figureRecordInfo, 0, sizeof(figureRecordInfo));
  pairBlock = PairBlock{};
}

void reset_troop_effects() { std::memset(static_cast<void*>(troopEffects), 0, sizeof(troopEffects)); }
