// A party's victory conditions as the page "Siegbedingungen" shows and edits them: the shown text
// of each condition, and appending (">") and removing ("<") conditions of the primary list.
// Kinds 0..14 in the order of the page's list ("Töte alle Gegner aus" .. "Betrete Gebiet").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kVictoryConditionKinds = 15;

// The shown text of each condition of a party (0..3) in a list (0 primary, 1 secondary), in slot
// order. A troop shows as its unit type name, an area as "leer" or "Gebiet n", an object as
// "Obj auf c,r", an item as its sfxInfos name, a number as decimal; -1 shows as "x". A kind outside
// 0..14 shows as an empty line.
std::vector<std::string> describe_victory_condition(int list, int party);

// Appends a condition of that kind to the party's primary list with the values its slot holds;
// false (nothing changed) when the party has 8 or the kind is none of the 15.
bool add_victory_condition(int party, int kind);
// Removes the primary condition in that slot: later conditions move up one slot with their kinds
// and values, the freed last slot's values become -1. False when the slot holds no condition.
bool remove_victory_condition(int party, int slot);
