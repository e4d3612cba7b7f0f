// The players of a battle started from the menus: the realms before the level's mission program
// runs, the players it leaves (single battle) or the network seats (network game) added to the
// player table with their realms, the relations between them, and the handicap of the lowest
// difficulty. Realm codes index the 14 x 14 realmHostility; any other code counts as no player.
#pragma once

#include <cstdint>

struct NetBattleSeat;

// The realm codes of alliance bits 0..7 of a network seat (the rows of the realm dialog).
extern const int allyRealmByBit[8];

// Players 0 and 1 command Imperium (1) and Orks (4), players 2 and 3 nothing; every realm is
// hostile to every other.
void set_start_realms();
// Single battle: player 2 and 3 dropped when they repeat an earlier player's realm; every realm
// that no player commands and that is hostile to every player joins the last computer side; then
// players 0..3 (controller ids 1..4) are added with their realms and every free realm their realm
// is not hostile to.
void add_single_battle_players();
// Network game: each seat's player with its realm, which the mission program's computer player
// (id 2) gives up; with the custom settings each ally realm of the seat joins it.
void add_network_players(const NetBattleSeat* seats, int count, bool customSettings);
// Every two players of the table with distinct realms: hostile (1) or allied (2) by realmHostility.
void set_player_relations();
// The lowest difficulty's handicap on every troop of slots 0..799 that is not player 0's: hit points
// x 9 / 10, melee values above 4 and ranged values above 3 (first) and 2 (second) one less, the
// ranged pair ordered, every figure of the troop at the new hit points.
void weaken_enemy_troops();
