// The named element callbacks: `menuCallbacks`, 90 rows {function, name}, of which rows 0..82 are
// named and 83..89 empty. A "CALLBACK:" line of an element, and "DIALOG:" of an action list, keep
// the row + 1 of their name (0 none). Every callback takes (type, element, a, b); its result is not
// used.
#pragma once

#include <cstdint>

#include "ui/menu/callback_types.h"
#include "ui/menu/menu_records.h"

constexpr int kMenuCallbackRows = 90;
constexpr int kMenuCallbackNamed = 83;
constexpr int kMenuCallbackNameSize = 36;

struct MenuCallbackRow {
  MenuCallback function;
  char name[kMenuCallbackNameSize];
};

extern MenuCallbackRow menuCallbacks[kMenuCallbackRows];

// The function of the row whose name equals the given one without regard to case; null for none.
MenuCallback find_menu_callback(const char* name);
// The row + 1 of that row (0 when no row with a function answers), as records keep it.
int32_t menu_callback_ref(const char* name);
// The function of a stored row + 1; null for 0, a value outside the table or an empty row.
MenuCallback menu_callback_at(int32_t ref);

// Every row back to its start: the named rows with their functions (a stand-in that does nothing
// until the row's screen lands), the empty rows.
void reset_menu_callbacks();
