/*
 * Decodes JPEG data in memory with libjpeg, accepting a picture only if the library raised neither
 * an error nor a warning. Both decoders first read the header through jpeg_read_info, which bounds
 * the size before pixel buffers are allocated, then run a second pass over the same bytes. Fatal
 * library errors jump back into read_header or decode, which release the decoder and return false.
 */
#include "platform/jpeg/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace plat {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the
// call that set up the decoder. The frames between are the library's own C frames.
struct ErrorManager {
  // Must stay the first member: on_error_exit casts the library's pointer to it back to the whole
  // ErrorManager.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

void on_error_exit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

// Warnings (damaged data the library would paper over) are counted, never printed.
void on_emit_message(j_common_ptr cinfo, int level) {
  // Negative levels are warnings; trace messages are dropped. The count later makes the read fail.
  if (level < 0) cinfo->err->num_warnings++;
}

void on_output_message(j_common_ptr) {}

// Has to run before jpeg_create_decompress, which can already report errors through cinfo->err.
void setup_errors(jpeg_decompress_struct* cinfo, ErrorManager* err) {
  cinfo->err = jpeg_std_error(&err->pub);
  err->pub.error_exit = on_error_exit;
  err->pub.emit_message = on_emit_message;
  err->pub.output_message = on_output_message;
}

// The upper bound keeps the cast to unsigned long lossless where that type has 32 bits.
bool size_ok(size_t size) { return size > 0 && size <= 0x7FFFFFFF; }

bool info_ok(const JpegInfo& info) {
  return info.width > 0 && info.height > 0 && info.width <= kJpegMaxSide && info.height <= kJpegMaxSide &&
         (info.channels == 1 || info.channels == 3);
}

// Header read. Only locals of trivial type live in this frame, so the jump back is well defined.
bool read_header(const void* data, size_t size, JpegInfo* info) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  setup_errors(&cinfo, &err);
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
  const int rc = jpeg_read_header(&cinfo, TRUE);
  const bool ok = rc == JPEG_HEADER_OK && err.pub.num_warnings == 0;
  if (ok) {
    info->width = static_cast<int>(cinfo.image_width);
    info->height = static_cast<int>(cinfo.image_height);
    info->channels = cinfo.num_components;
  }
  jpeg_destroy_decompress(&cinfo);
  return ok;
}

// Full decode into `out` (height rows of outWidth × 3 bytes); `row` holds one full decoded row.
bool decode(const void* data, size_t size, int outWidth, uint8_t* out, uint8_t* row) {
  // The buffers belong to the caller, so a jump out of the library skips no destructor in this
  // frame.
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  setup_errors(&cinfo, &err);
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // The library converts to this order itself; a grey picture comes out as three equal bytes per
  // pixel.
  cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  const size_t rowBytes = static_cast<size_t>(outWidth) * 3;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[1] = {row};
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) break;
    // The library writes the full width into row and only the rounded part is kept: at width 10,
    // 24 of 30 bytes. Pictures under 4 pixels wide keep nothing. output_scanline has already moved
    // on, hence the -1.
    if (rowBytes) {
      std::memcpy(out + static_cast<size_t>(cinfo.output_scanline - 1) * rowBytes, row, rowBytes);
    }
  }
  const bool complete = cinfo.output_scanline == cinfo.output_height;
  // Finishing before all rows are read would itself be a fatal error.
  if (complete) jpeg_finish_decompress(&cinfo);
  // Checked after finishing, which can still add warnings.
  const bool ok = complete && err.pub.num_warnings == 0;
  jpeg_destroy_decompress(&cinfo);
  return ok;
}

}  // namespace

int jpeg_read_info(const void* data, size_t size, JpegInfo* info) {
  if (!data || !info || !size_ok(size)) return 0;
  JpegInfo got;
  if (!read_header(data, size, &got) || !info_ok(got)) return 0;
  *info = got;
  return 1;
}

int jpeg_decode_bgr(const void* data, size_t size, std::vector<uint8_t>& out, JpegInfo* info) {
  JpegInfo got;
  if (!jpeg_read_info(data, size, &got)) return 0;
  const int outWidth = jpeg_output_width(got.width);
  // With both sides capped at 4096 this is at most 50,331,648 bytes.
  std::vector<uint8_t> pixels(static_cast<size_t>(outWidth) * 3 * static_cast<size_t>(got.height));
  std::vector<uint8_t> row(static_cast<size_t>(got.width) * 3);
  if (!decode(data, size, outWidth, pixels.data(), row.data())) return 0;
  out = std::move(pixels);
  if (info) *info = got;
  return 1;
}

int jpeg_decode_bgr(const void* data, size_t size, uint8_t* dst, size_t dstSize, JpegInfo* info) {
  JpegInfo got;
  if (!dst || !jpeg_read_info(data, size, &got)) return 0;
  const size_t need = static_cast<size_t>(jpeg_output_width(got.width)) * 3 * static_cast<size_t>(got.height);
  if (dstSize < need) return 0;
  // Decoding goes through a temporary, so damage found halfway leaves dst untouched.
  std::vector<uint8_t> pixels;
  if (!jpeg_decode_bgr(data, size, pixels, &got)) return 0;
  if (need) std::memcpy(dst, pixels.data(), need);
  if (info) *info = got;
  return 1;
}

}  // namespace plat
