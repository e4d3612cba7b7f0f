// The one road from the menus into a battle and back. Runs on the timer thread; the deployment
// loop, the duel and the battle loop all run inside it, and when it returns the battle is over and
// the level unloaded.
#pragma once

// `path`: a level (".gh2") or a saved single battle (".ghs"), in a writable buffer of at least 256
// characters, rewritten in place when the file is found in another folder. 1 after a battle, after
// the player left the deployment for the menus, or when a battle archive failed to open; 0 when the
// file is missing, the level or saved game fails to load, or the network game broke off.
int start_battle(char* path);

// The module's words back to their start (tests).
void reset_battle_start();
