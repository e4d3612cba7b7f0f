// The functions behind the menus' named actions (ui/menu's `namedActions`): one per entry, bound
// by the entry's name. The multiplayer setup binds its own here; the lobby client binds its own the
// same way. `run_named_action` is what the menus' hook calls.
#pragma once

using NamedActionFunction = int (*)();

// Binds the function to the entry of exactly that name (any case); false when there is none.
bool bind_named_action(const char* name, NamedActionFunction function);
// Runs the function bound to entry `index`: its result is true unless it returns 0. An entry
// without a function (or an index outside the table) does nothing and gives false.
bool run_named_action(int index);
// Every entry unbound, then the multiplayer setup's, the settings screen's and the lobby's actions bound.
void reset_named_action_table();
