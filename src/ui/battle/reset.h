// The battle interface's global state back to its start values, for tests: the command bar's
// buttons, selection, groups and caches, the interface words, the battle window's words, the
// deployment map's words and the hooks.
#pragma once

void reset_battle_ui_state();
