// The control thread's slow ageing of the map, one row per call of `tick_map_row`: the hidden-troop
// events once the alarm is raised, fading corpse marks, fires that burn down and spread, and the
// figure slots of the cells (dying figures count down and die, stray figures leave).
//
// Fires act at most once per 10 game seconds. A new fire (negative strength) is lit with at most 4;
// a burning one damages the structure and the objects of its cell, scorches the ground, burns down
// by 1 (by 2 in rain above 700) and, in single play or on the host and with precipitation below
// 800, may catch the burnable neighbours: with a wind above 30 only those within one step of the
// wind's direction, else all. A fire of strength 0 goes out and leaves the cell burnt.
//
// Old corpse marks (100 s) stay unless the option to fade them is on; then they are removed once
// their cell lies more than 15 cells before or 40 cells beyond the view's top-left cell.
//
// The map tables are shared with the timer thread without a lock; every loop stops at once when the
// map goes or the battle stops (`controlFlags` 0x20).
#pragma once

#include <cstdint>

constexpr int kFireVisitSeconds = 10;
constexpr int kNewFireMaxStrength = 4;
constexpr int kCorpseFadeSeconds = 100;
constexpr int kCorpseWindowBefore = 15;
constexpr int kCorpseWindowBeyond = 40;
constexpr uint8_t kGoalAreaSeen = 99;
constexpr uint32_t kShowGoalAreas = 0x200;  // uiFlags: player 0's goal areas stay seen

extern int mapTickRow;        // the next row to age, 0..map height - 1
extern uint16_t burntColour;  // minimap colour of a burnt-out cell; computed on first use

// Ages one map row and advances the row counter.
void tick_map_row();

// Row counter and burnt colour back to 0.
void reset_map_tick();

// One visit of the fire object `object` in cell (col, row) (used by `tick_map_row`). True when the
// fire went out and was removed, so the cell's chain has changed.
bool burn_fire(int object, int col, int row, int now, int precipitation, int windDirection, int windStrength);
