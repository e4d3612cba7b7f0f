/*
 * Matches keywords and reads numbers for the text model readers. text_begins makes the comparison,
 * text_find tries it at successive positions, and text_after returns the place behind the match or
 * passes a null on, so calls can be chained and checked once at the end.
 */
#include "gfx3d/mesh_text.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

bool same(char a, char b) {
  return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

const char* skip_blanks(const char* t) {
  while (*t == ' ' || *t == '\t') ++t;
  return t;
}

}  // namespace

bool text_begins(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (!*text || !same(*text, *prefix)) return false;
  return true;
}

const char* text_find(const char* text, const char* key) {
  for (; *text; ++text)
    if (text_begins(text, key)) return text;
  return *key ? nullptr : text;
}

const char* text_after(const char* from, const char* key) {
  if (!from) return nullptr;
  const char* at = text_find(from, key);
  return at ? at + std::strlen(key) : nullptr;
}

int32_t text_int(const char* text) {
  const char* t = skip_blanks(text);
  bool negative = false;
  if (*t == '-' || *t == '+') negative = *t++ == '-';
  int64_t v = 0;
  // Digits are still passed over once v exceeds INT32_MAX, but no longer added, which keeps v
  // within 64 bits: "99999999999" stops at 9999999999 and returns INT32_MAX.
  for (; std::isdigit(static_cast<unsigned char>(*t)); ++t)
    if (v <= INT32_MAX) v = v * 10 + (*t - '0');
  if (negative) v = -v;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

float text_float(const char* text) { return std::strtof(skip_blanks(text), nullptr); }

const char* text_skip_number(const char* text) {
  const char* t = skip_blanks(text);
  char* end = nullptr;
  std::strtof(t, &end);
  return end && end != t ? end : t;
}
