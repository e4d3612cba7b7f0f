// A developer's check of a run-length encoded sprite: walks the rows and reports the first fault in
// a message box. The header is eight 16-bit words (width first, rows second); each row is one
// 16-bit word and then runs until the row holds width pixels:
//   copy run:   a byte with bit 7 set (count = low 7 bits), an alpha byte, count pixel bytes;
//   repeat run: a count byte below 0x80, one pixel byte, an alpha byte.
// Alpha bytes must be below 64 and a row's runs must not add up to more than the width. Nothing in
// the game calls it.
#pragma once

#include <cstddef>
#include <cstdint>

enum : int {
  SPRITE_OK = 0,
  SPRITE_COPY_ROW = 1,    // "Zeilen Fehler" / "Copy"
  SPRITE_COPY_ALPHA = 2,  // "Alpha Fehler" / "Copy"
  SPRITE_DUP_ROW = 3,     // "Zeilen Fehler" / "Dup"
  SPRITE_DUP_ALPHA = 4,   // "Alpha Fehler" / "Dup"
};

// 0 for a well-formed sprite of `size` bytes, else the fault's number after its message box. A run
// or header that reaches past the end of the data counts as a row fault of its run kind (a header
// or row word cut off as one of a repeat run).
int check_rle_sprite(const uint8_t* sprite, size_t size);
