// What the setup actions share: the screens' texts, the own seat's state sent to the peers, and the
// session's texts written under its lock.
#pragma once

#include <cstddef>

inline constexpr char kNotAllThere[] = "Es sind noch nicht alle Spieler da!";
inline constexpr char kNotAllReady[] = "Es sind noch nicht alle Spieler fertig!";
// A level folder and file name whose path does not fit the level path.
inline constexpr char kPathTooLong[] = "Der Pfad des Levels ist zu lang!";

// The own seat (`ownPlayer`) takes the state and NEW_STATUS {seat, state} goes to both connections.
void set_own_seat_state(int state);
// Whether every expected player is there.
bool all_players_present();
// The level slot of a seat (0..2), -1 for a seat or slot outside the tables.
int seat_slot_of(int seat);
// The level's realm id of a slot (0 for a slot outside 0..2).
int slot_realm(int slot);
// The host's start values: seat 0 of a custom game waiting for its joiners, realm slots in seat
// order, chat and statistics cleared.
void start_hosting();
// Empties the three seat names and addresses.
void clear_seat_texts();
// The level path the menus' lists last named (the level list's choice; the campaign's level).
const char* menus_level_choice();
// Bounded copy: `text` cut to `size` - 1 characters and ended.
void copy_text(char* out, size_t size, const char* text);
