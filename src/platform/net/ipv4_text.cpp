// Address texts: the inet_addr forms (one to four parts, decimal, octal or hexadecimal) and the
// dotted text of an address.
#include <cstdio>

#include "platform/net/resolve.h"

namespace plat {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

int digit_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// One part at text[i]: a number in C notation of at most 32 bits. Advances i past it.
bool parse_part(std::string_view text, size_t& i, uint32_t* value) {
  if (i >= text.size() || !is_digit(text[i])) return false;
  uint32_t base = 10;
  if (text[i] == '0') {
    base = 8;
    ++i;
    if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
      base = 16;
      ++i;
    }
  }
  uint64_t v = 0;
  for (; i < text.size(); ++i) {
    const int d = digit_value(text[i]);
    if (d >= static_cast<int>(base)) {
      if (d < 10) return false;  // 8 or 9 in an octal part
      break;
    }
    v = v * base + static_cast<uint64_t>(d);
    if (v > 0xFFFFFFFFu) return false;
  }
  *value = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

bool parse_ipv4(std::string_view text, uint32_t* address) {
  uint32_t parts[4];
  size_t count = 0, i = 0;
  for (;;) {
    if (count == 4 || !parse_part(text, i, &parts[count])) return false;
    ++count;
    if (i < text.size() && text[i] == '.') {
      ++i;
      continue;
    }
    if (i < text.size() && !is_space(text[i])) return false;
    break;
  }
  // The last part fills the bytes that the others leave.
  const uint32_t lastMax = count == 1 ? 0xFFFFFFFFu : (0xFFFFFFFFu >> (8 * (count - 1)));
  for (size_t p = 0; p + 1 < count; ++p)
    if (parts[p] > 0xFF) return false;
  if (parts[count - 1] > lastMax) return false;
  uint32_t host = parts[count - 1];
  for (size_t p = 0; p + 1 < count; ++p) host |= parts[p] << (24 - 8 * p);
  *address = htonl(host);
  return true;
}

uint32_t inet_addr(const char* text) {
  uint32_t address;
  return text && parse_ipv4(text, &address) ? address : INADDR_NONE;
}

char* inet_ntoa(in_addr address) {
  thread_local char text[16];
  const uint32_t a = ntohl(address.s_addr);
  std::snprintf(text, sizeof(text), "%u.%u.%u.%u", a >> 24, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
  return text;
}

}  // namespace plat
