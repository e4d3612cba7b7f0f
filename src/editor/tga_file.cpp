/*
 * Builds the picture file wholly in memory, then hands it to the safe writer; an empty byte vector
 * is the failure sign between the two steps, so bad sizes and write errors end in the same
 * message.
 */
#include "editor/tga_file.h"

#include "editor/editor_message.h"
#include "editor/safe_file.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/dialog.h"

std::vector<uint8_t> tga_file_bytes(const uint16_t* pixels, size_t pixelCount, int32_t width, int32_t height) {
  if (width < 1 || height < 1 || width > 32767 || height > 32767) return {};
  const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  if (pixels == nullptr || pixelCount < w * h) return {};
  std::vector<uint8_t> out(kTgaHeaderBytes + w * h * 2, 0);
  out[2] = 2;
  write_le16(&out[12], static_cast<uint16_t>(width));
  write_le16(&out[14], static_cast<uint16_t>(height));
  out[16] = 16;
  out[17] = 1;
  uint8_t* p = &out[kTgaHeaderBytes];
  // The test reads row before the decrement, so the unsigned counter ends after row 0 without
  // wrapping inside the body: h = 2 writes row 1, then row 0.
  for (size_t row = h; row-- > 0;)
    for (size_t x = 0; x < w; ++x, p += 2) write_le16(p, pixels[row * w + x]);
  return out;
}

bool write_tga_file(const std::string& path, const uint16_t* pixels, size_t pixelCount, int32_t width, int32_t height) {
  const std::vector<uint8_t> bytes = tga_file_bytes(pixels, pixelCount, width, height);
  if (!bytes.empty() && write_file_safely(path, bytes)) return true;
  editor_message("Das Bild " + path + " konnte nicht gespeichert werden.", plat::MB_OK | plat::MB_ICONERROR);
  return false;
}
