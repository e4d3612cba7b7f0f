// The callbacks of the campaign screens: the ways back to the campaign screen, the step on after a
// mission's evaluation, and the story list, which shows the story sequences seen so far chapter by
// chapter and plays one again when it is clicked.
#pragma once

#include <cstdint>

#include "ui/menu/menu_records.h"

constexpr int kStoryChapters = 6;

// The sequence entry under the pointer at the story list's last text pass; -1 none.
extern int32_t videoListChoice;
// Chapters 1..6 (index 0..5) that hold an entry of the list, rebuilt when the list is entered.
extern uint8_t videoChapterFlags[kStoryChapters];

// Back from the briefing (the position's last command runs again), and back from the statistics,
// the story list and the options.
void Kampaback(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void KampabackScreen(int32_t type, MenuElement* element, intptr_t a, int32_t b);
// Leaving the evaluation: to the network screens after a network game, else on with the campaign,
// else to the single battles.
void Kampaturn(int32_t type, MenuElement* element, intptr_t a, int32_t b);
// The campaign's next turn without stops.
void KAMPAVOR(int32_t type, MenuElement* element, intptr_t a, int32_t b);
// The story list: chapter frames and lines (type 1), the chapter flags (type 0), the replay of the
// line under the pointer (type 2).
void VideoListe(int32_t type, MenuElement* element, intptr_t a, int32_t b);
// Rows of the script that do nothing ("KAMPAZUR", "VideoListe1", "test1").
void callback_without_effect(int32_t type, MenuElement* element, intptr_t a, int32_t b);

void reset_campaign_screens();
