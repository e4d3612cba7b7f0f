// The callbacks of the online lobby's lists and owner-drawn fields and of the network game setup's
// chat and player fields. They keep no state: each turns the element's geometry and the clicked
// row into the arguments of the lobby client's operations (menuHooks) or the setup's painters,
// which draw in the text pass only.
#pragma once

#include <cstdint>

#include "ui/menu/menu_records.h"

void lobbylist(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void mailslist(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void downloadlist(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void DrawSpieleList(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void chatedit(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void chatedit2(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void historyedit(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void statusedit(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void DrawRangliste(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void DrawPortrait(int32_t type, MenuElement* element, intptr_t a, int32_t b);

// The games list's column of a click: 0 left of x 258, else by the click's offset e below the
// clicked row's top (0 below 7, 1 below 31, 2 below 55, 3 below 79, 0 from 79 on).
int32_t game_list_column(int32_t cursorX, int32_t offsetInRow);
