// The menu script loader: reads the whole script ("gh2_1024.srp" at start-up; a file of the search
// folders overrides the built-in copy) into the menu table, compiling every action block.
#pragma once

constexpr int kMenuLimit = 64;        // more menus are reported ("Maximale Menuanzahl erreicht")
constexpr int kMenuTableLimit = 312;  // the table's working area; further menus are refused

// Recreates menuHeap, empties the pool and reads the script. False when the heap cannot be made
// (no message), when the script is missing (box "Script nicht gefunden" with the name), or when the
// pool or heap runs out (reported; the table is then empty).
bool load_menu_script(const char* name);
