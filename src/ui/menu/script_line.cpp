/*
 * Turns the menu script's text into lines with their language texts put in, and into numbers. A
 * missing or malformed number reads as 0 rather than stopping the script.
 */
#include "ui/menu/script_line.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "core/text_table.h"
#include "data/script_stream.h"

bool read_script_line(CScriptStream& stream, char line[kScriptLineSize]) {
  if (!stream.ReadLine(line, kScriptLineSize - 1)) return false;
  char* open = std::strchr(line, '<');
  char* close = open ? std::strchr(open + 1, '>') : nullptr;
  // A '<' with no '>' after it is ordinary text, so the line is kept unchanged.
  if (!close) return true;
  char key[kScriptLineSize];
  const size_t keyLength = static_cast<size_t>(close - open - 1);
  std::memcpy(key, open + 1, keyLength);
  key[keyLength] = '\0';
  char result[kScriptLineSize];
  *open = '\0';
  // The parts are joined in a second buffer because line is itself a source here.
  std::snprintf(result, sizeof result, "%s%s%s", line, lngTable.LookupText(key), close + 1);
  std::memcpy(line, result, sizeof result);
  return true;
}

int32_t script_int(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Holding the value at INT32_MAX + 1 stops 64-bit overflow and still lets the lowest number
    // through: -9999999999 gives -2147483648, 9999999999 gives 2147483647.
    if (value > INT32_MAX) value = static_cast<int64_t>(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

int script_list(const char* text, int32_t* values, int max) {
  int fields = 0;
  while (fields < max) {
    // "1,,3" gives 1, 0, 3: an empty field counts and reads as 0.
    values[fields++] = script_int(text);
    text = std::strchr(text, ',');
    if (!text) break;
    ++text;
  }
  return fields;
}

bool script_rect(const char* text, int32_t values[4]) {
  int32_t read[4];
  if (script_list(text, read, 4) < 4) return false;
  std::memcpy(values, read, sizeof read);
  return true;
}

bool begins_with(const char* text, const char* word) { return strncasecmp(text, word, std::strlen(word)) == 0; }
