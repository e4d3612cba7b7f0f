// The network game's chat log (`gameSession.chat`): lines from the players and the system, ageing
// in battle, drawn over the battle view and in the multiplayer screen's history element.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

constexpr int kBattleChatLines = 4;

// Appends a line from a seat (-1: the system, "GameCom"); the oldest line goes first when the log
// is full (4 lines in battle, else 20). The text keeps at most 499 characters. Outside the states
// 3, 5, 6 and 8 the multiplayer screen's history is refreshed.
void add_chat_line(int32_t sender, int32_t colour, const char* text);
// Removes the oldest line: the new count (0 when the log was empty).
int drop_oldest_chat_line();
// Empties the log.
void clear_chat_log();
// The world clock's ticks: in a network game, every 15 s of game clock the oldest line goes.
void age_chat_log(int ticks);

// The lines over the battle view: "sender: " in blue, then the text in the line's colour.
void draw_battle_chat(plat::gdi::HDC hdc);
// The multiplayer screen's history: from the newest line upwards, each wrapped to the width, in
// black with the sender again in red; lines that do not fit above the rectangle are left out.
void draw_mp_chat_history(plat::gdi::HDC hdc, const plat::RECT& rect);

// Marks the current menu's chat history (edit field 2) or player list (field 0) for redrawing.
void refresh_mp_chat();
void refresh_mp_player_list();
