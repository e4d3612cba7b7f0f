// Small text helpers used all over the game, and the joining of a folder and a file name.
#pragma once

#include <cstddef>

// The first occurrence of `c` in `text`, or null (a search for the zero character finds nothing).
const char* find_char(const char* text, char c);
char* find_char(char* text, char c);
// The last occurrence of `c` in `text`, or null (also for an empty text).
const char* find_last_char(const char* text, char c);
char* find_last_char(char* text, char c);
// The first place in `text` where `pattern` follows, compared case-sensitively, or null. An empty
// text never matches; an empty pattern matches at the start of a non-empty text.
const char* find_text(const char* text, const char* pattern);
// 0 when the first n characters of a and b are equal, else 1.
int text_differs(const char* a, const char* b, int n);

// Writes folder, a backslash when the folder is not empty and does not end in a separator, and
// name into `out` (`size` bytes). A result that does not fit is cut at size - 1 characters and
// the function returns false.
bool join_path_into(char* out, size_t size, const char* folder, const char* name);
