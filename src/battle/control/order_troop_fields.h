// The troop bytes that the troop, map-event and worker instructions and the control steps read and
// keep, under the names the rules use. The record layout stays the troop library's; this only names
// bytes, some of them carried bytes that nothing else uses.
#pragma once

#include <cstdint>

#include "battle/control/realm_hostility.h"
#include "battle/troops/troop_records.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

constexpr int kSummonedClass = 150;              // `troopClass` of a summoned troop
constexpr uint8_t kAppearPending = 0x80;         // `mapFlags`: waits for its clock time to appear
constexpr uint8_t kKeepAttackingNearest = 0x40;  // behaviour bit: attacks the nearest hostile troop
constexpr uint8_t kEngageOnTheWay = 0x01;        // `move_flags`: attacks enemies met on the way
constexpr uint8_t kFireAmmunition = 0x01;        // `missileFlags`
constexpr uint8_t kFigureWorking = 0x10;         // `figureFlags`: carrying or working
constexpr int kNoCategory = 255;

// The running instruction's timer or counter (BESCHUSS ticks, WARTEN's start second, a
// reinforcement's clock time); shared with the time tests.
inline les32& instruction_timer(Troop& t) { return t.timeTestStart; }

// Where a reinforcement or hidden troop appears (carried bytes +393..+396).
inline int appear_col(const Troop& t) { return load_le<uint16_t>(t.reserved393); }
inline int appear_row(const Troop& t) { return load_le<uint16_t>(t.reserved393 + 2); }
inline void set_appear_cell(Troop& t, int col, int row) {
  store_le<uint16_t>(t.reserved393, static_cast<uint16_t>(col));
  store_le<uint16_t>(t.reserved393 + 2, static_cast<uint16_t>(row));
}
inline uint8_t& behaviour_flags(Troop& t) { return t.reserved393[4]; }  // +397
inline uint8_t& reform_delay(Troop& t) { return t.reserved393[5]; }     // +398
inline uint8_t& troop_category(Troop& t) { return t.reserved393[6]; }   // +399, 255 none
// The order bits of a move (the record's `moveFlags` is the block-move byte).
inline uint8_t& move_flags(Troop& t) { return t.reserved393[7]; }  // +400

// The attack phase of a shooting or casting troop (carried bytes +487..+490).
inline int attack_phase(const Troop& t) { return load_le<int32_t>(t.reserved487); }
inline void set_attack_phase(Troop& t, int phase) { store_le<int32_t>(t.reserved487, phase); }

// The worker's task (1, 2 bridge, 4 wall, 10, 11 tower, 126 structure, 0 none) and the cell it
// began at.
inline uint8_t& work_task(Troop& t) { return t.buildKind; }
inline les32& work_origin(Troop& t) { return t.buildSite; }

inline int summoner_of(const Troop& t) { return static_cast<int16_t>(static_cast<uint16_t>(t.summoner)); }
