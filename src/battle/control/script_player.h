// Player numbers in event code count from 1; the interpreter lowers them by 1 and maps them to
// player-table indexes here.
#pragma once

// In a network game the realm of this machine's seat gives 0, that of the first connection's seat
// 1 and that of the second connection's seat 2; any other number, and every number outside a
// network game, is returned unchanged.
int map_script_player(int number);
