// The menu system's state back to its start: the pool emptied, the heap destroyed, the table, stack
// and entry name dropped, the callback table's rows, the action executor's words and the hooks back
// to their defaults.
#pragma once

void reset_menu_state();
