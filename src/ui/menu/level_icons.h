// The icons of the level choice and the mission briefing (menu archive entries), the coat of arms
// of a level's opponent, and the seven info lines of a level with their icons.
#pragma once

#include <cstdint>

#include "ui/menu/menu_records.h"

// The size class of a map: 0 below 100 cells on its larger side, 1 below 175, 2 below 250, else 3.
int32_t map_size_class(int32_t width, int32_t height);

// 7123 realm 1, 7124 realm 4, 7125 realm 3, 7126 any other realm.
int32_t realm_arms_icon(int32_t realm);
// Victory condition 0..5: 7116, 7117, 7113, 7114, 7115, 7118; any other: 7113.
int32_t victory_icon(int32_t condition);
// 7119 + the size class.
int32_t size_class_icon(int32_t sizeClass);
// 7111 two players, 7112 three (the info word's 1 and 2).
int32_t players_icon(int32_t players);
// The time-of-day icon of a start time: 7129 + ((time + 1600) mod 2400) / 450.
int32_t time_of_day_icon(int32_t startTime);
// The weather icon of a weather byte: {7138, 7137, 7136, 7135, 7136, 7137, 7138}[weather mod 7].
int32_t weather_icon(int32_t weather);

void DrawWappen(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void Missioninfo(int32_t type, MenuElement* element, intptr_t a, int32_t b);

// The info labels are fetched again at their next use.
void reset_level_icons();
