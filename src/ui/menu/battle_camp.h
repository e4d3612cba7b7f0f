// The own army bought before a single battle: the army camp opens with the level's realm and gold
// (10000 while Shift is held, none for a level that cannot be opened; a level without an "INFO"
// trailer gives the trailer's default 3500) and runs in game mode 5, fed by its own mouse poll, until
// the player leaves it; gold 0 skips the camp.
#pragma once

void run_army_camp(const char* path);

// The opened camp in game mode 5 on its mouse poll (a move, or a button pressed or released, makes an
// event) until it leaves that mode (or the game stops the timer slot), then its hand-over; the game
// mode it found is restored. The network camp runs it too.
void run_camp_screen();
