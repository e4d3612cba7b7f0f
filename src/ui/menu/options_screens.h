// The callbacks of the two options menus, their saved-game buttons, the commands that end the game
// or the campaign, the campaign options picture and the difficulty dialog before a new campaign.
// The twelve option buttons are buttons 0..11 of their menu; each shows its state as its text from
// the first language table and saves the changed word in the registry.
#pragma once

#include <cstdint>

#include "ui/menu/menu_records.h"

// The sample handle that plays the volume preview of the effects slider; -1 none. Forgotten each
// time the options menu is entered.
extern int32_t sfxPreviewSample;
// The difficulty dialog's selection 0..2.
extern int32_t difficultyChoice;

// Puts the playing music and samples into the state that soundFlags asks for: the music paused or
// going, the looping (background) samples and all others stopped or resumed, the background rows'
// restart handlers removed or set again.
void apply_sound_settings();

// Option buttons 0..11: music, effects, speech, grid shadow, deployment areas, hit points, dead
// figures, realm markers, condition, game speed, autosave, difficulty (shown only).
void MUSIK(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void SFX(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void SPRACHE(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void Raster(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void Aufber(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void HPOO(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void HPOOKB(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void REICHOO(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void KONOO(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void TIMOO(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void AUTOO(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void STUFE(int32_t type, MenuElement* element, intptr_t a, int32_t b);

// The saved-game buttons: the game's file chooser over the "GH2_SAVEGAMES" folder, listing the
// campaign saves between battles ("*.gka"), the battles of a campaign ("*.ghk") or single battles
// ("*.ghs") as the game stands. A cancelled chooser, a path beginning with '0' or a refused
// question ends the command without effect.
void MySave(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void MyLoad(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void MyDel(int32_t type, MenuElement* element, intptr_t a, int32_t b);

// After a confirmation: the running battle loop is asked to stop; the campaign ends and the entry
// menu is entered.
void ExitGame(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void KAMPABEENDEN(int32_t type, MenuElement* element, intptr_t a, int32_t b);
// The campaign options picture: two menu pictures chosen by grid shadow, hit points, realm markers
// and condition.
void DrawInfo(int32_t type, MenuElement* element, intptr_t a, int32_t b);
// The difficulty dialog, a dialog procedure run by "DIALOG:" (type: the dialog call type, a: the
// input event): three choices, chosen by a click or Enter; the choice becomes dialogResult and
// bits 7-8 of settingsFlags.
void Spielstufe(int32_t type, MenuElement* element, intptr_t a, int32_t b);

// The preview handle and the dialog's selection back to their start values.
void reset_options_screens();
