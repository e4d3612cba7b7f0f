// The callbacks of the mission screens: the briefing's level texts and preview, the evaluation of
// the last battle in points or percent, the campaign statistics, and the forced result buttons.
#pragma once

#include <cstdint>

#include "ui/menu/menu_records.h"

// 0 points, 1 percent; back to points whenever the evaluation is entered.
extern int32_t evaluationPercent;

void Mission(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void MissionAus(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void Statistic(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void SetSieg(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void SetMiss(int32_t type, MenuElement* element, intptr_t a, int32_t b);

// The level the briefing shows: the campaign's or the level list's `selectedLevelPath`.
const char* briefing_level_path();

void reset_mission_screens();
