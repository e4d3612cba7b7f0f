#include "battle/troops/troop_tables.h"

#include <cstdint>
#include <cstring>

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

// A new figure record shares one block of the level heap with its motion record, the motion record
// first. Every tick walks both records of every figure, and the pair in one block takes about a
// sixth less memory than two blocks, which keeps the walk of the largest battles within a core's
// cache. The figure record ends the block, so a read past it (a plain record taken for a hero's)
// still meets the heap's guard.
int alloc_figure(int number, int hero) {
  if (number < 1 || number >= kFigureSlots) return 0;
  const int wanted = hero ? kHeroFigureBytes : kFigureBytes;
  const int have = figure_record_size(number);
  Figure* existing = have >= wanted ? figures[number] : nullptr;
  FigureMotion* motion = nullptr;
  Figure* figure = nullptr;
  int bytes = wanted;
  if (existing) {
    bytes = have;
    figure = zeroed_block(existing, static_cast<size_t>(bytes));
    motion = zeroed_block(figureMotions[number], sizeof(FigureMotion));
  } else if (levelHeap) {
    auto* pair = static_cast<uint8_t*>(plat::heap_alloc(levelHeap, sizeof(FigureMotion) + wanted, true));
    motion = reinterpret_cast<FigureMotion*>(pair);
    figure = pair ? reinterpret_cast<Figure*>(pair + sizeof(FigureMotion)) : nullptr;
  }
  if (!figure || !motion) return 0;
  figures[number] = figure;
  figureRecordInfo[number] = {figure, bytes};
  motion->pathStatus = kPathNone;
  figureMotions[number] = motion;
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
}

void reset_troop_effects() { std::memset(static_cast<void*>(troopEffects), 0, sizeof(troopEffects)); }
