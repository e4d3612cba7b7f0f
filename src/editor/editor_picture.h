// A software picture of the editor: unsigned 16-bit 5-5-5 pixels, rows from the top down, each row
// directly after the previous one. The whole-map image, the overview and the level preview hand
// one to their caller, who owns it. Making a picture can fail (a 500 x 500 map's full image is some
// 680 MB): make_editor_picture then gives null and the caller reports or skips.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct EditorPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::unique_ptr<uint16_t[]> pixels;

  size_t pixel_count() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
  uint16_t& at(int32_t x, int32_t y) {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  uint16_t at(int32_t x, int32_t y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  // Points the drawers' render target at the whole picture.
  void make_render_target();
};

using EditorPicturePtr = std::unique_ptr<EditorPicture>;

// The largest block of memory, in bytes, that the editor's pictures may take; a request above it
// fails as an exhausted heap would. No limit unless tests set one (reset_editor_state clears it).
extern size_t editorPictureByteLimit;

// A black picture of width x height (each at least 1); null when the memory cannot be had.
EditorPicturePtr make_editor_picture(int32_t width, int32_t height);
// Raw zeroed memory under the same limit, for pictures of another pixel size; null on failure.
std::unique_ptr<uint8_t[]> alloc_picture_bytes(size_t bytes);
