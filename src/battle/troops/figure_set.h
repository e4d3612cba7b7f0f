// The second figure set of a troop whose first figure carries one (a mounted hero): switching
// exchanges the first figure's two sets of ten animations, marks the troop with group class 162
// while the second set is in use, doubles or halves its two speed bytes and moves its unit type
// id to the set's graphics (one up for the second set). The deployment screen switches local
// troops and tells the peers; a peer's message applies the same switch, so both machines keep
// equal records.
#pragma once

constexpr int kSecondSetGroupClass = 162;

// Switches the troop to its second set (on != 0) or back to its first. Speeds that a switch
// would double past a byte stay at 255; switching back restores the speeds the troop had before,
// exactly, as long as nothing else changed them in between (otherwise they are halved or doubled).
// False, and nothing changes, for a troop slot outside the table, a first figure without a second
// set, or a troop already in that set. Holds the world lock.
bool switch_figure_set(int troop, int on);

// Forgets the speeds kept for switching back.
void reset_figure_set_speeds();
