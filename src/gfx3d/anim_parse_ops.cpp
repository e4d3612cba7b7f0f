/*
 * Turns the operand text of a script line into integers, fractions and file names. The functions
 * keep no state between calls. anim_after_comma finds the start of an operand, and the number
 * readers stop by themselves at the next comma, so no operand has to be cut out first. A path
 * takes two steps in one buffer: anim_file_operand fills it and anim_locate then rewrites it.
 */
#include "gfx3d/anim_parse_ops.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "data/data_location.h"
#include "gfx3d/anim_item.h"

namespace {

const char* skip_blanks(const char* s) {
  while (*s == ' ' || *s == '\t') ++s;
  return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int32_t anim_int(const char* text) {
  const char* s = skip_blanks(text);
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  int64_t value = 0;
  for (; is_digit(*s); ++s) {
    value = value * 10 + (*s - '0');
    // Pinning the value at 2147483648 keeps a long run of digits from overflowing 64 bits, yet
    // leaves enough magnitude for a minus sign to reach INT32_MIN.
    if (value > INT32_MAX) value = int64_t{INT32_MAX} + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

float anim_float(const char* text) {
  // Only the decimal form is taken (no "inf", "nan" or hexadecimal), copied out for strtod.
  const char* s = skip_blanks(text);
  char number[64];
  int n = 0;
  auto take = [&](char c) {
    if (n < static_cast<int>(sizeof number) - 1) number[n++] = c;
  };
  if (*s == '+' || *s == '-') take(*s++);
  bool digits = false;
  for (; is_digit(*s); ++s, digits = true) take(*s);
  if (*s == '.') {
    take(*s++);
    for (; is_digit(*s); ++s, digits = true) take(*s);
  }
  if (!digits) return 0.0f;
  // An exponent counts only with a digit behind it, so "2e" and "2e+" both read as 2.
  if ((*s == 'e' || *s == 'E') && (is_digit(s[1]) || ((s[1] == '+' || s[1] == '-') && is_digit(s[2])))) {
    take(*s++);
    if (*s == '+' || *s == '-') take(*s++);
    for (; is_digit(*s); ++s) take(*s);
  }
  number[n] = 0;
  const double value = std::strtod(number, nullptr);
  if (value > FLT_MAX) return INFINITY;
  if (value < -FLT_MAX) return -INFINITY;
  return static_cast<float>(value);
}

const char* anim_after_comma(const char* text, int n) {
  for (; n > 0; --n) {
    text = std::strchr(text, ',');
    if (!text) return nullptr;
    ++text;
  }
  return text;
}

int32_t anim_thousandths(float value) {
  const double v = std::trunc(static_cast<double>(value) * 1000.0);
  // NaN fails both range tests below and would reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  if (v <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  return static_cast<int32_t>(v);
}

bool anim_file_operand(const char* text, int length, char* out) {
  while (length > 0 && (*text == ' ' || *text == '\t')) ++text, --length;
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t')) --length;
  if (length >= kAnimFileNameSize) return false;
  std::memcpy(out, text, static_cast<size_t>(length));
  out[length] = 0;
  return true;
}

bool anim_file_operand(const char* text, char* out) {
  return anim_file_operand(text, static_cast<int>(std::strlen(text)), out);
}

bool anim_locate(char* path) {
  // The length is checked after locating, because the rewritten path can be longer than the
  // operand was.
  return locate_data_file(path) && std::strlen(path) < static_cast<size_t>(kAnimFileNameSize);
}
