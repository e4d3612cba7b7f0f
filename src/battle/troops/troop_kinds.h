// What kind of troop a slot holds: a regiment that fights hand to hand, a hero, a spellcaster or a
// siege engine. Each answers false for a slot outside 0..809 or an empty one; they only read.
#pragma once

// More than one figure, no ranged weapon, not moving as one block, and no workers (group class 162).
bool is_melee_regiment(int troop);
// One figure of class 20, 21 or 100.
bool is_hero_troop(int troop);
// One figure with magic, of class 36 or unit kind 34.
bool is_mage_troop(int troop);
// One figure whose unit byte +162 is 31 or whose class is 27..30, 32, 111 or 112.
bool is_engine_troop(int troop);
