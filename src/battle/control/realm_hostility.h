// Which realms (side codes 0..13) are enemies: 1 hostile, 0 not. It drives door access, the
// mission program's alliance opcodes and the player relations of a battle; the save game keeps it.
#pragma once

constexpr int kSideCodes = 14;
constexpr int kSideHostileToAll = 13;

extern int realmHostility[kSideCodes][kSideCodes];

// Whether realm `a` is hostile to realm `b`; false for a side code outside 0..13.
bool realms_hostile(int a, int b);

// The start table: 0 on the diagonal and between realms 1 and 3, 1 everywhere else.
void reset_realm_hostility();
