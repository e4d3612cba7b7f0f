// What a resolved ability does, by unit kind and ability number, and the item uses under ability
// numbers 6, 7 and 11. Effects are started through the effect creators of battle control; timed
// effects go onto the target troop. Used by `use_ability` only.
#pragma once

#include <initializer_list>

struct AbilityCast {
  int troop;     // the caster
  int ability;   // 0..5
  int level;     // magic level 1..3
  int target;    // spell target troop, -1 none
  int col, row;  // spell target cell
  bool remote;   // a peer's call: state changes are not sent again
};

// Applies ability 0..4 of the caster's kind (ability 0 of most kinds is the magic attack).
void apply_ability(const AbilityCast& c);

// Item uses: 6 a fire potion, 7 the place-changing stone, 11 item 9's spell at the target. 1 when
// the item acted.
int use_item_ability(int ability, int troop);

// Starts effect `kind` with these arguments; its slot or -1.
int create_effect(int kind, std::initializer_list<int> args);
