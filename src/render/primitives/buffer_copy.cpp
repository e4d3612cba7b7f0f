#include "render/primitives/buffer_copy.h"

#include <cstring>

#include "render/primitives/render_target.h"

void scroll_render_buffer(int direction, int32_t xDelta, int32_t yDelta) {
  const RenderTarget& t = renderTarget;
  if (t.renderPixels == nullptr || t.pitch <= 0 || t.height <= 0) return;
  if (xDelta < 0 || yDelta < 0) return;
  const int64_t xBytes = 2 * static_cast<int64_t>(xDelta);
  if (xBytes >= t.pitch || yDelta >= t.height) return;

  const size_t rowBytes = static_cast<size_t>(t.pitch - xBytes);
  const int32_t rows = t.height - yDelta;
  const bool down = (direction & SCROLL_DOWN) != 0;
  const bool right = (direction & SCROLL_RIGHT) != 0;
  const intptr_t pitch = t.pitch;
  // Byte offsets inside a row of the moved part: where it comes from and where it goes.
  const intptr_t srcX = right ? 0 : xBytes;
  const intptr_t dstX = right ? xBytes : 0;

  // Rows are visited so that no source row is overwritten before it is read: top-down when the
  // contents move up, bottom-up when they move down. memmove handles the overlap inside a row.
  for (int32_t i = 0; i < rows; ++i) {
    const int32_t dstRow = down ? t.height - 1 - i : i;
    const int32_t srcRow = down ? dstRow - yDelta : dstRow + yDelta;
    std::memmove(t.renderPixels + dstRow * pitch + dstX, t.renderPixels + srcRow * pitch + srcX, rowBytes);
  }
}

void copy_render_buffer(uint8_t* dst, int32_t dstPitch, uint32_t totalBytes) {
  const RenderTarget& t = renderTarget;
  if (dst == nullptr || t.renderPixels == nullptr) return;
  if (t.pitch <= 0 || t.height <= 0 || t.clipRight <= 0) return;
  const int64_t rowBytes = 2 * static_cast<int64_t>(t.clipRight);
  if (dstPitch < rowBytes) return;

  const int64_t sourceBytes = static_cast<int64_t>(t.pitch) * t.height;
  uint8_t* out = dst + static_cast<intptr_t>(dstPitch) * t.clipTop;
  if (dstPitch == rowBytes) {
    const int64_t n = totalBytes < sourceBytes ? static_cast<int64_t>(totalBytes) : sourceBytes;
    std::memcpy(out, t.renderPixels, static_cast<size_t>(n));
    return;
  }
  const uint8_t* in = t.renderPixels;
  for (int32_t r = 0; r < t.height && (r + 1) * rowBytes <= sourceBytes; ++r) {
    std::memcpy(out, in, static_cast<size_t>(rowBytes));
    in += rowBytes;
    out += dstPitch;
  }
}
