/*
 * Allocates zero-filled pictures and byte buffers under one shared byte limit, returning null for
 * a refused size or when the pixel memory cannot be had.
 */
#include "editor/editor_picture.h"

#include <limits>
#include <new>

#include "render/primitives/render_target.h"

size_t editorPictureByteLimit = std::numeric_limits<size_t>::max();

void EditorPicture::make_render_target() {
  // The row pitch is in bytes, two for each pixel.
  set_render_target(reinterpret_cast<uint8_t*>(pixels.get()), 2 * width, width, height);
}

EditorPicturePtr make_editor_picture(int32_t width, int32_t height) {
  if (width < 1 || height < 1) return nullptr;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Halving the limit instead of doubling the count avoids overflow; a limit of 1,000 bytes admits
  // 500 pixels.
  if (count > editorPictureByteLimit / 2) return nullptr;
  auto picture = std::make_unique<EditorPicture>();
  picture->pixels.reset(new (std::nothrow) uint16_t[count]());
  if (!picture->pixels) return nullptr;
  picture->width = width;
  picture->height = height;
  return picture;
}

std::unique_ptr<uint8_t[]> alloc_picture_bytes(size_t bytes) {
  if (bytes == 0 || bytes > editorPictureByteLimit) return nullptr;
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]());
}
