// The special abilities of the unit kinds that have them (single-figure spellcasters and a few
// special units): their cost at magic levels 1..3, their failure chance and the code with which a
// used ability is reported to the referee. Abilities are numbered 0..4; a sixth cost triple
// (ability 5) is the same in every row.
#pragma once

#include <cstdint>

constexpr int kAbilities = 6;  // cost triples a row holds
constexpr int kMagicLevels = 3;

// Whether troops of this unit kind have abilities.
bool has_abilities(int unitKind);

// Points that ability 0..5 costs at magic level 1..3 (a level outside is brought into 1..3); 0 for
// a kind without abilities or an ability outside 0..5.
int ability_cost(int unitKind, int ability, int level);

// Throws the failure dice of the troop's ability: true when its chance in percent (the cost at
// level 1) is at least rand % 100 + 1. False for kinds without abilities and abilities outside
// 0..5.
bool ability_fails(int troop, int ability);

// The kind's part of the referee's event argument for a used ability (0x10 .. 0x90); 0 for a kind
// without abilities.
int ability_referee_code(int unitKind);
