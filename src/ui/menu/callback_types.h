// The calling convention of the named element callbacks: the call types and the signature, for the
// callbacks themselves and for the table that names them.
#pragma once

#include <cstdint>

#include "ui/menu/menu_records.h"

enum : int32_t { CALLBACK_REFRESH = 0, CALLBACK_DRAW = 1, CALLBACK_CLICK = 2, CALLBACK_VALUE = 3 };

// a: the clicked row, or the device context in a draw's text pass (0 in its picture pass); b: a
// draw's position, x in the low 16 bits and y in the high 16 bits.
using MenuCallback = void (*)(int32_t type, MenuElement* element, intptr_t a, int32_t b);
