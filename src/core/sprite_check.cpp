/*
 * Walks a run-length encoded sprite with one read position that never passes the end of the data,
 * and leaves at the first fault through a helper that shows the box and returns the same code.
 */
#include "core/sprite_check.h"

#include "platform/sys/byte_order.h"
#include "platform/sys/dialog.h"

namespace {

constexpr size_t kHeaderBytes = 16;
constexpr uint8_t kAlphaLimit = 64;

int fault(int result) {
  const bool alpha = result == SPRITE_COPY_ALPHA || result == SPRITE_DUP_ALPHA;
  const bool copy = result == SPRITE_COPY_ROW || result == SPRITE_COPY_ALPHA;
  plat::MessageBox(alpha ? "Alpha Fehler" : "Zeilen Fehler", copy ? "Copy" : "Dup", plat::MB_OK);
  return result;
}

}  // namespace

int check_rle_sprite(const uint8_t* sprite, size_t size) {
  if (sprite == nullptr || size < kHeaderBytes) return fault(SPRITE_DUP_ROW);
  const int width = load_le<uint16_t>(sprite);
  const int rows = load_le<uint16_t>(sprite + 2);
  size_t at = kHeaderBytes;
  for (int row = 0; row < rows; ++row) {
    if (size - at < 2) return fault(SPRITE_DUP_ROW);
    at += 2;
    int filled = 0;
    while (filled < width) {
      if (at >= size) return fault(SPRITE_DUP_ROW);
      const uint8_t code = sprite[at];
      if ((code & 0x80) != 0) {
        const int count = code & 0x7F;
        // The code byte 0x85 is a copy run of 5 pixels and takes 7 bytes. The subtraction cannot
        // wrap, since `at` was found to be below size.
        if (filled + count > width || size - at < 2 + static_cast<size_t>(count)) return fault(SPRITE_COPY_ROW);
        if (sprite[at + 1] >= kAlphaLimit) return fault(SPRITE_COPY_ALPHA);
        at += 2 + static_cast<size_t>(count);
        filled += count;
      } else {
        const int count = code;
        // A count of 0 is accepted: it fills nothing, but the position still moves on by 3 bytes,
        // so the loop ends with the data at the latest.
        if (filled + count > width || size - at < 3) return fault(SPRITE_DUP_ROW);
        if (sprite[at + 2] >= kAlphaLimit) return fault(SPRITE_DUP_ALPHA);
        at += 3;
        filled += count;
      }
    }
  }
  return SPRITE_OK;
}
