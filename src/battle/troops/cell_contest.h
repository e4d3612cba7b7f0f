// May a moving figure enter a cell, and the overrun with which a troop that has an overrun value
// pushes through enemy figures in its way. Used by the block mover before every step.
#pragma once

constexpr int kEnterBlocked = 0;
constexpr int kEnterFree = 1;
constexpr int kEnterWait = -1;

// 1 the figure of `troop` may enter `cell`, 0 blocked, -1 wait (the cell is full of figures that
// are on their way, or the cell index lies outside the map). Figures of the troop itself never
// block. A troop without an overrun value may make a diving attack on a hostile block troop in the
// cell; a troop with one tries to overrun each foreign figure there, and a slot given up counts as
// free. An airborne figure flies over grounded figures.
int can_enter_cell(int troop, int figure, int cell);

// The moving troop pushes through enemy figure `figure` of `enemy`: 1 when the figure gave way or
// died; 0 when the overrun does not apply (no overrun value, an airborne mover, an enemy that has
// an overrun value itself, not hostile) or failed, in which case both troops start to fight.
int try_overrun(int mover, int enemy, int figure);
