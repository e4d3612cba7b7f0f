// Ranged fight and shelling: the per-tick handlers of B_FERNKAMP (shooting at a troop) and
// B_BESCHUSS (shelling a cell), and the order that puts a troop or its whole battle group into one
// of them. Each shooting figure (the first only for a block troop, except kinds 1, 2 and 173 at
// troops) gets one chance per tick to shoot while loaded and armed; a shot spends one missile and
// starts the reload and the shooting animation. A refused shot spends nothing.
#pragma once

#include <cstdint>

constexpr int kHeavyRain = 500;
constexpr uint8_t kAllWeather = 0x10;  // troopFlags: the weapons work in any weather
constexpr int kShootAnim = 8;
constexpr int kAirStandAnim = 9;
constexpr int kWakeOpcode = 106;

void ranged_fight_tick(int troop, int ticks);
void shelling_tick(int troop, int ticks);

// A troop (and every member of its battle group) takes the order: at troop `target` (B_FERNKAMP,
// when within its shot ranges) or, with target -1, at the cell (col, row) or each member's place
// around it (B_BESCHUSS).
void order_group_ranged_attack(int troop, int target, int col, int row);
