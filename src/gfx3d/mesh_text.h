// What the text model readers share: keyword tests without regard to case and numbers read the way
// the C run time reads them (leading blanks skipped, 0 when no number stands there).
#pragma once

#include <cstdint>

// True when the text begins with the prefix.
bool text_begins(const char* text, const char* prefix);
// The first place of the key in the text, or null.
const char* text_find(const char* text, const char* key);
// The text just behind the first key at or after `from`, or null when `from` is null or the key is
// missing.
const char* text_after(const char* from, const char* key);
// The integer at the start of the text (saturated to the 32-bit range).
int32_t text_int(const char* text);
float text_float(const char* text);
// The position behind the number at the start of the text (blanks, sign, digits, '.', exponent).
const char* text_skip_number(const char* text);
