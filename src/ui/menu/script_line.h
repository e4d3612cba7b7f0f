// The menu script's lines and values: read_script_line reads one line and puts in the language
// text of its first "<KEY>" marker; numbers and comma lists as the script writes them.
#pragma once

#include <cstdint>

class CScriptStream;

constexpr int kScriptLineSize = 256;  // 255 characters and the NUL

// The next line of the stream (at most 255 characters) with its first marker "<KEY>" replaced by
// lngTable's text of KEY, the result cut at 255 characters; false at the end of the script.
bool read_script_line(CScriptStream& stream, char line[kScriptLineSize]);

// A decimal integer: blanks, an optional sign, digits up to the first other character; 0 without
// digits, held to the 32-bit range.
int32_t script_int(const char* text);
// The values of a comma list, at most `max`: each field's number. Returns the number of fields
// (commas + 1), at most `max`.
int script_list(const char* text, int32_t* values, int max);
// The four values x,y,w,h when all three commas are there; false (values untouched) otherwise.
bool script_rect(const char* text, int32_t values[4]);
// True when the text begins with the word (without regard to case).
bool begins_with(const char* text, const char* word);
