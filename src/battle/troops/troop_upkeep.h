// The work the troop tick does for every troop after its state handler: the troop's figures on the
// minimap with troops, a sight refresh when the leader's cell has faded, and, once every 20 ticks
// (d = upkeepTicks / 20 steps at once), item cooldowns, figure timers, the deaths of figures without
// hit points and fire damage. Fire damage is decided only in a single-player game or by the host;
// the results travel as damage messages. In passes below 20 ticks, troops of unit kind 157 heal.
#pragma once

#include <cstdint>

constexpr int kUpkeepStep = 20;  // ticks of one upkeep step
constexpr int kRegeneratingKind = 157;
constexpr int kFireProtectionItem = 23;
constexpr uint8_t kFigureMarkAction = 0x04;  // cleared when the action timer runs out

// The minimap colour of a troop's side in the current pixel format (0 black for no side).
uint16_t troop_minimap_colour(int side);
// Upkeep of one troop with the pass's accumulated ticks.
void troop_upkeep(int troop, int upkeepTicks);
