// The player's own army in a level: the units bought in the army camp for a single battle, or the
// active army of a campaign, made into troops that wait off the map for deployment. Each gets a
// random free cell as its deployment cell: a bounded number of random tries, then the first cell
// that a scan of the map finds (reported when the map has none).
#pragma once

struct ArmyUnit;
struct Troop;

constexpr int kRandomPlacementTries = 1000;
constexpr int kArmyTroopBase = 1000;  // a campaign troop's armyUnitRef is its unit index + 1000

// Adds the army's troops (step of the level load after the unit graphics).
void add_player_army();

// The magic points of a single-figure spellcaster by its magic level (25, 35, 50), else 0.
int get_hero_magic_points(int troop);

// Finds a cell where the troop can stand and stores it as its deployment cell; false when the map
// has none.
bool place_army_troop(int troop);

// A new unit's record from its troop: figures alive and full strength, melee and ranged values with
// their bonuses, initiative and level.
void fill_new_unit(ArmyUnit& u, const Troop& t);
