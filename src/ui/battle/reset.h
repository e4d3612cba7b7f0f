// The battle interface's global state back to its start values, for tests: the command bar's
// buttons, selection, groups and caches, the interface words and the hooks.
#pragma once

void reset_battle_ui_state();
