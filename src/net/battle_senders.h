// The senders of the battle messages: each packs its arguments (and what it reads of the troop)
// into its payload record and sends it to every seat. Game functions call them in a network game
// for changes made by this machine's own troops. The senders of the other battle types live beside
// the game functions that use them (the troops and control libraries).
#pragma once

#include <cstdint>

struct ClockMessage;

void send_unit_goto(int troop, int formation, int facing, int state, int groupFormation);
void send_unit_goto_cont(int troop, int state);
void send_unit_placeunitto(int troop, int col, int row, int takeOff);
void send_init_schuss(int troop, int member, int target, int kind, int targetCell);
void send_find_nachrueck(int figure);
void send_force_unitto(int troop);
// A resting own troop that lost figures since its last FORCE_UNITTO (a peer's kill the copies
// took in at different times) sends its cells again: a peer applies cells by list position only
// when its list holds as many figures.
void resend_rest_cells_after_losses();
void forget_sent_rest_cells();  // a new battle
// Both troops save their order unless fighting already, fight each other, their groups attack;
// then START_FIGHT.
void send_start_fight(int a, int b);
void send_sync_uhrzeit(const ClockMessage& clock);
void send_runter_nehmen(int troop);
void send_multibas_move(int troop, int state);
void send_multibas_move_cont(int troop, int state);
void send_launch_birds(int troop, int col, int row, int count, int fromCol, int fromRow);
void send_launch_bats(int troop, int col, int row, int count);
void send_clear_event(int troop);
void send_switch_figure_set(int troop, int on);
void send_item_found(int troop, int item);
void send_drop_item(int troop, int item);
void send_update_wall(int col, int row, int progress, int terrain, int troop);
void send_update_building(int type, int col, int row, int progress, int troop);
