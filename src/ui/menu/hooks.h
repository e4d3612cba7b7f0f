// What the menu system calls in the libraries above it. The game program wires every hook at
// start-up; until then each does nothing and answers "none".
#pragma once

struct MenuHooks {
  // Named actions of "CALLBACK:": runs the function behind namedActions[index] (the lobby client's
  // and the multiplayer setup's operations) and gives its truth value (default: false).
  bool (*namedAction)(int index);
};
extern MenuHooks menuHooks;

// Every hook back to its do-nothing default.
void reset_menu_hooks();
