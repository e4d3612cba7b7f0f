/*
 * Tests a line's start against a keyword, ignoring case; keyword "SIZE" with separator ':' turns
 * "size: 40" into " 40".
 */
#include "data/match_keyword.h"

#include <strings.h>

#include <cstring>

const char* match_keyword(const char* line, const char* keyword, char separator) {
  if (!line || !keyword) return nullptr;
  if (strncasecmp(line, keyword, std::strlen(keyword)) != 0) return nullptr;
  if (separator == 0) return line;
  const char* at = std::strchr(line, separator);
  return at ? at + 1 : nullptr;
}
