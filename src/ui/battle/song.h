// The frightening song of the singing unit kind: every troop around the singer tests its morale
// against it. Sung from the command bar's "Singen" row and by the computer players.
#pragma once

constexpr int kSongReload = 200;  // the singer's leader waits this long before it sings again
constexpr int kSongRadius = 8;

// The singer's leader gets its reload countdown; then, for each radius 1..8 and each of the six
// directions, every cell on the walk out from the singer and on the side walk from each step is
// tested (cells are tested as often as the walks reach them): the troop of a figure in a cell's
// first slot, unless its side is 4, flees from the singer when a morale test with modifier -2
// fails. Nothing for a troop without a leader figure.
void provoke_troops_in_range(int troop);
