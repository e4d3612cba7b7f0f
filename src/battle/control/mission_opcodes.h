// The instructions that set up a battle: weather and time of day, deployment rules, victory goals
// with their info texts, alliances, the AI mode of each computer player, the duel, the scroll
// bounds, and a few scripted effects (doors, a missile, the energy barrier, vultures). The editor
// writes them into the mission program, which the battle start runs once; they work in any script.
// Each moves on by its length. A player, area or side number outside its range makes the
// instruction do nothing.
#pragma once

#include <cstdint>

#include "battle/control/microcode_types.h"
#include "battle/control/script_player.h"

// The side code (0..13) each player commands, -1 while unset; set by SIEG_START_PRIM\304R.
extern int playerSide[4];
// DUELL's two chances as first * 65536 + second; cleared by every mission-program run and read
// by the battle start after deployment.
extern uint32_t duelWord;

// Whether the opcode is one of these instructions.
bool is_mission_opcode(uint8_t op);
MicrocodeStep run_mission_opcode(MicrocodeRun& run);

// The goal instructions (mission_goals.cpp).
bool is_goal_opcode(uint8_t op);
MicrocodeStep run_goal_opcode(MicrocodeRun& run);

// The area bit 1 << (a - 1) of an area number 1..16, or 0 for any other number.
int area_bit(int a);

void reset_mission_state();
