// The troop and figure bytes that attack orders and the troop AI read and keep, under the names
// the rules use. The record layouts stay those of the troop library; this only names bytes.
#pragma once

#include <cstdint>

#include "battle/troops/troop_records.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

constexpr int kMageClass = 36;
constexpr int kFlyingMonsterClass = 19;
constexpr int kMageUnitKind = 34;
constexpr int kRamClass = 111;
constexpr int kSiegeTroopClass = 112;
constexpr uint8_t kFireSetterFlag = 0x04;  // troopFlags: may lay fire
constexpr uint8_t kRaisedFlags = 0x0c;     // figureFlags: on a wall or in the air
constexpr int kOrderStateShooting = 4;     // fightMode written by attack orders
constexpr int kOrderStateCasting = 5;
constexpr int kNoAbilityTarget = -1;

// The troop record of a slot 0..809, null when empty or out of range.
inline Troop* troop_record(int troop) { return troop >= 0 && troop < kTroopSlots ? troops[troop] : nullptr; }
// Figure record 1..4099, null when empty or out of range.
inline Figure* figure_record(int figure) { return figure >= 1 && figure < kFigureSlots ? figures[figure] : nullptr; }
// The troop's first figure (its leader), null when it has none.
inline Figure* leader_of(const Troop& t) { return t.figureCount > 0 ? figure_record(t.figureList[0]) : nullptr; }
inline int leader_index(const Troop& t) { return t.figureList[0]; }

// Whether an animation slot 0..9 of a figure holds a table (values below 10000 are none).
inline bool animation_loaded(const Figure& f, int slot) { return f.anims[slot].value() >= 10000; }

// The ability being cast: its number + 1 in the high four bits of `attackFlags`.
inline void set_ability_slot(Troop& t, int ability) {
  t.attackFlags = static_cast<uint8_t>((t.attackFlags & 0x0f) | ((ability + 1) << 4));
}
// A figure's casting phase (bit 0 first phase, bit 1 second) and its busy bits.
inline int casting_byte(const Figure& f) { return f.figureMarks & 0x03; }
inline bool figure_busy(const Figure& f) { return (f.figureFlags & 0x03) != 0; }

// The AI mark (the ambush's hidden flag, the siege decisions' 1 and 2) and the siege flag word.
inline uint8_t& ai_mark(Troop& t) { return t.aiValue224; }
inline le16& siege_flags(Troop& t) { return t.aiValue501; }
// How often the support casting has cast for this troop (16 bits in carried bytes +407).
inline int ai_cast_count(const Troop& t) { return load_le<int16_t>(t.reserved407); }
inline void set_ai_cast_count(Troop& t, int n) { store_le<int16_t>(t.reserved407, static_cast<int16_t>(n)); }
// The AI action counter, reset by each AI step.
inline uint8_t& ai_action_count(Troop& t) { return t.aiValue480; }

inline bool can_fight(const Troop& t) { return t.melee != 0 || t.rangedKind != 0; }
inline bool moves_as_block(const Troop& t) { return t.moveFlags != 0; }
inline bool is_artillery_kind(int kind) { return kind == 27 || kind == 28 || kind == 29; }
