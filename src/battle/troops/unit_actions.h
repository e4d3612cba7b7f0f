// The computer player's choice of a special ability, and a segment test of the AI's geometry.
//
// `choose_unit_action` answers an ability number 0..4 for `use_ability`, or -1, by the troop's
// unit kind and the situation: 0 an attack order (with a target troop or without, target -1), 1
// and 2 the AI's own states. Where a kind offers several abilities one is drawn uniformly (kind 33
// in situation 2: ability 2 five times in six, else 4).
#pragma once

constexpr int kActionAttack = 0;
constexpr int kActionAiFirst = 1;
constexpr int kActionAiSecond = 2;

int choose_unit_action(int troop, int target, int situation);

// True when segment 1 meets segment 2 well inside segment 1: with u = p2 - p1, v = p4 - p3 and
// t = ((x1 - x3) vy - (y1 - y3) vx) / (uy vx - ux vy) in single precision, 0.1 < t < 0.9.
// Parallel segments never cross.
bool segments_cross(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
