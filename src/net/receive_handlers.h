// The handlers behind `gamecom_receive`, by group. Each is given a message whose length and sender
// have been checked; each answers false when a value of the payload is refused (nothing changed).
#pragma once

#include <cstdint>

#include "net/message_payloads.h"

// Any machine: NEW_STATUS, CHAT_LINE, BIN_WEG, BIN_WEG_MENU.
bool receive_seat_message(int type, const uint8_t* payload);
// The host's handshake and setup: WILL_MITSPIELEN, NEW_REICH, GEKAUFTE_EINHEITEN, LEVEL_CHECK.
bool receive_host_setup(int type, int32_t connection, const uint8_t* payload);
// A joiner's handshake and setup: REJECTED, GAME_INFO, NEW_REICH, ADD_PLAYER, BRAUCHE_STATUS,
// BRAUCHE_EINHEITEN, GEKAUFTE_EINHEITEN, AKT_LEVEL, SPIEL_BEENDET, JOIN_BUSY.
bool receive_joiner_setup(int type, int32_t connection, const uint8_t* payload);
// While battle messages flow: START_GAME and DO_TOGGLE_PAUSE on a joiner, WILL_TOGGLE_PAUSE on the
// host. The pause waits for the control thread's acknowledgements without the world lock.
bool receive_start_or_pause(int type, int32_t connection, const uint8_t* payload);
// The battle messages; called under the world lock after `battle_message_in_bounds`, at a pass
// boundary. `ownState` is this machine's PlayerState when the message came: a placement counts
// only when it came during the deployment, a formation only when it came in battle.
bool receive_battle_message(int type, int32_t connection, const uint8_t* payload, uint32_t length, int ownState);

// The unit exchange: a joiner's own list to the host; a list received on the host (merged) or on a
// joiner (taken whole), only while this machine's state is 4.
void send_unit_list();
bool receive_unit_list(bool host, const msg::BoughtUnits& list);
// SPIEL_BEENDET on a joiner: the result block kept, the battle closed; the other joiner's battle
// messages still count until its SPIEL_ENDE_GEHOERT (battle_end.h).
void receive_game_end(int32_t connection, const uint8_t* payload);

// Whether a type belongs to a group on this machine (the host or a joiner).
bool is_seat_message(int type);
bool is_setup_message(int type, bool host);
bool is_start_or_pause(int type, bool host);

// The join fails on a joiner: an aborted result in a lobby game, "Netzwerk unterbrochen!\nSpiel wird
// abgebrochen" as the message, `joinReply` 0 and the lobby's status 13.
void fail_join();
// Unless this machine's state is 3, 5 or 6: the multiplayer screen's player list redraws.
void refresh_seats();
// A handshake answer straight over a connection whose seat is not taken yet: recorded and counted
// as `gamecom_send` does.
int send_handshake(int32_t connection, int type, const void* payload, int size);
