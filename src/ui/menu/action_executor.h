// The action executor: carries out a compiled action list of a menu element (a click, an edit
// field's Return, a function area's event, a menu entered or drawn). It moves the menu stack, starts
// battles, campaigns, the troop management screen and other programs, turns book pages, changes
// settings and calls the named actions and callbacks. GOSUBMENU keeps the rest of its list in its
// record, chained through the calling menu's pendingGosub; RETURN in the sub-menu resumes it.
// Timer thread only.
#pragma once

#include <cstdint>
#include <string>

// Runs the records from the start while the next one begins below `length`; always 0. A record
// that leaves the menu (GOSUBMENU), an unknown opcode or a failed step ends the run early; a list
// run 32 lists deep (menus whose entry lists enter each other) runs nothing.
int run_menu_action(const uint8_t* actions, int32_t length);

// The game's program folder (a host path): the only place CALL starts programs from. Empty: the
// folder of the running program.
std::string call_program_folder();
void set_call_program_folder(const std::string& folder);

// The executor's text buffer (the help text set by RETURN, the chosen model file) and the program
// folder back to their start values.
void reset_action_executor();
