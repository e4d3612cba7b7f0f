// The network game's own messages and its course: chat lines, leaving, the battle's end, the
// network pause, the end of the session and the transport's callbacks.
#pragma once

#include <cstdint>

// CHAT_LINE with `ownPlayer` and at most 499 characters, and the same line in the own log.
void send_chat_line(const char* text);
// This machine leaves the battle (BIN_WEG) or the setup (BIN_WEG_MENU); battle messages stop, and
// a lobby game reports an aborted result.
void send_bin_weg();
void send_bin_weg_menu();
// The referee's result block (1869 bytes) on the host: its four realm bytes at 1797..1800 are put
// in realm order (1, 4, 3, other), the block is kept in `mpGameResult` and sent as SPIEL_BEENDET;
// a lobby game reports the ordinary end. A block of another size, or a second one, is not sent.
void send_spiel_beendet(const void* block, int size);
// The pause key in a network battle: a joiner asks the host; the host pauses (waiting for the
// control thread's acknowledgements) or resumes a pause it started itself, and tells every seat.
void toggle_pause_networked();

// Ends the network game: the seats empty, `multiplayerOn` kept in `wasMultiplayer` and cleared,
// the transport deleted.
void end_gamecom_session();
// The multiplayer screens' "leave" action: asks first; 1 after naming "MULTI" as the next menu,
// else 0.
int QuitSetupMenu();

// The transport's callbacks.
void on_gamecom_connect(uint16_t peer);
void on_gamecom_error(int32_t peer, int32_t code, const char* text, const char* location);
// What a lost connection means for the game (after the changes that came before it): the end of
// that peer's stream in a decided battle, else the game aborted.
void take_connection_loss(int32_t peer);

// The join answer for the menu dispatcher: -1 while it is pending (255), else the answer.
int session_state();
// Shows `netMessage` in the game's message box.
void show_session_message();
