// Letter case in code page 1252, which the game's texts use: ASCII, the Latin-1 letters (without the
// multiplication and division signs) and the four pairs at 0x8a..0x9f. Typed characters take the
// case that Shift gives them, whatever the keyboard sent.
#pragma once

#include <cstdint>

inline uint8_t cp1252_upper(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
  if (c >= 0xe0 && c <= 0xfe && c != 0xf7) return static_cast<uint8_t>(c - 32);
  if (c == 0x9a || c == 0x9c || c == 0x9e) return static_cast<uint8_t>(c - 16);
  if (c == 0xff) return 0x9f;
  return c;
}

inline uint8_t cp1252_lower(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 32);
  if (c >= 0xc0 && c <= 0xde && c != 0xd7) return static_cast<uint8_t>(c + 32);
  if (c == 0x8a || c == 0x8c || c == 0x8e) return static_cast<uint8_t>(c + 16);
  if (c == 0x9f) return 0xff;
  return c;
}
