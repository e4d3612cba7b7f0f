// The global troop and figure tables of a battle. The records live on the level heap and are
// reached by index; nothing is freed singly (the level unload destroys the heap at once).
#pragma once

#include "battle/troops/map_records.h"
#include "battle/troops/troop_records.h"
#include "platform/sys/addrwin.h"

constexpr int kTroopSlots = 810;  // 0..799 regiments, 800..809 special slots
constexpr int kRegimentSlots = 800;
constexpr int kPlanningTroop = 800;  // formation planning copy
constexpr int kWheelTroop = 801;     // wheeling copy of a block mover
constexpr int kScratchTroop = 809;   // scratch troop of the formation table builder
constexpr int kFigureSlots = 4100;   // index 0 is never a figure
constexpr int kLastAccessibleFigure = 4090;
constexpr int kCopyFigureBase = 4000;  // figures of the copies in slots 800 and 801
constexpr int kFigureBytes = 68;
constexpr int kHeroFigureBytes = 108;
constexpr int kTroopEffectSlots = 300;

// The private heap of the current level (null while no level is loaded).
extern plat::Heap* levelHeap;

extern Troop* troops[kTroopSlots];
extern TroopPath* troopPaths[kTroopSlots];
extern Figure* figures[kFigureSlots];
extern FigureMotion* figureMotions[kFigureSlots];
extern SpellEffect troopEffects[kTroopEffectSlots];

// Checked accessors: null for an index outside its table or an empty slot.
inline Troop* troop_at(int troop) { return troop >= 0 && troop < kTroopSlots ? troops[troop] : nullptr; }
inline Figure* figure_at(int figure) { return figure >= 1 && figure < kFigureSlots ? figures[figure] : nullptr; }
// The figure of living member i (0 .. figureCount - 1); null outside.
inline Figure* member_figure(const Troop& t, int i) {
  return figure_at(i >= 0 && i < t.figureCount ? t.figureList[i].get() : 0);
}
// The figure of entry i (0..19) of the figure list, whatever the living count says.
inline Figure* list_figure(const Troop& t, int i) { return figure_at(troop_member(t, i)); }

// A zeroed Troop and TroopPath in the slot (0..809); 1, or 0 for a bad slot or no memory.
int alloc_troop(int slot);
// A zeroed Figure (108 bytes with hero set, else 68) and a zeroed FigureMotion with no path in
// the slot (1..4099); 1, or 0 for a bad number or no memory. A record already in the slot is
// reused when it is large enough; a new one is made right behind a new motion record.
int alloc_figure(int number, int hero);

// Bytes of the figure record in the slot: 0 empty, 68, or 108 for a hero record.
int figure_record_size(int figure);
// The slot's record as a hero record, null unless it is one.
HeroFigure* hero_figure(int figure);

// Empties the troop and figure tables (the records themselves belong to the level heap).
void reset_troop_tables();
// Clears every timed troop effect.
void reset_troop_effects();
