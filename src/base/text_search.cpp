/*
 * Searches zero-terminated text byte by byte and joins paths in the caller's buffer. The searches
 * answer null for a null argument; text_differs makes no such check and needs two readable texts.
 * The overloads for writable text run the const search and cast its result back.
 */
#include "base/text_search.h"

#include <cstring>

const char* find_char(const char* text, char c) {
  if (text == nullptr || c == 0) return nullptr;
  for (; *text != 0; ++text) {
    if (*text == c) return text;
  }
  return nullptr;
}

char* find_char(char* text, char c) { return const_cast<char*>(find_char(static_cast<const char*>(text), c)); }

const char* find_last_char(const char* text, char c) {
  if (text == nullptr || c == 0) return nullptr;
  const char* last = nullptr;
  for (; *text != 0; ++text) {
    if (*text == c) last = text;
  }
  return last;
}

char* find_last_char(char* text, char c) {
  return const_cast<char*>(find_last_char(static_cast<const char*>(text), c));
}

const char* find_text(const char* text, const char* pattern) {
  if (text == nullptr || pattern == nullptr || *text == 0) return nullptr;
  for (; *text != 0; ++text) {
    size_t i = 0;
    while (pattern[i] != 0 && text[i] == pattern[i]) ++i;
    // An empty pattern gets here with i still 0, so it matches at the first character.
    if (pattern[i] == 0) return text;
  }
  return nullptr;
}

int text_differs(const char* a, const char* b, int n) {
  for (int i = 0; i < n; ++i) {
    if (a[i] != b[i]) return 1;
    // Both texts ended together before n characters; reading on would pass their terminators.
    if (a[i] == 0) return 0;
  }
  return 0;
}

bool join_path_into(char* out, size_t size, const char* folder, const char* name) {
  if (out == nullptr || size == 0) return false;
  if (folder == nullptr) folder = "";
  if (name == nullptr) name = "";
  const size_t folderLen = std::strlen(folder);
  const bool needSeparator = folderLen != 0 && folder[folderLen - 1] != '\\' && folder[folderLen - 1] != '/';
  size_t pos = 0;
  bool fits = true;
  auto append = [&](const char* s, size_t len) {
    for (size_t i = 0; i < len; ++i) {
      // One byte stays free for the terminator. Once full, pos no longer moves, so later pieces
      // add nothing after a cut: size 4 with "ab" and "cd" keeps "ab" and the backslash and
      // returns false.
      if (pos + 1 >= size) {
        fits = false;
        return;
      }
      out[pos++] = s[i];
    }
  };
  append(folder, folderLen);
  if (needSeparator) append("\\", 1);
  append(name, std::strlen(name));
  out[pos] = 0;
  return fits;
}
