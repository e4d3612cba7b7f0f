/*
 * The number readers note pos_, let skip claim the bytes and decode them only if that succeeded,
 * so pos_ stays within bytes_. The subtraction in skip relies on this: a start beyond the end
 * would make it wrap.
 */
#include "gfx3d/mesh_x_file.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "platform/sys/byte_order.h"

bool MeshXFile::skip(size_t n) {
  if (n > bytes_.size() - pos_) {
    pos_ = bytes_.size();
    return false;
  }
  pos_ += n;
  return true;
}

bool MeshXFile::skip_units(uint64_t n, size_t unit) {
  // Dividing the rest keeps a huge n from overflowing n * unit: with 10 bytes left and unit 4,
  // room is 2, so n = 3 fails.
  const uint64_t room = (bytes_.size() - pos_) / unit;
  if (n > room) {
    pos_ = bytes_.size();
    return false;
  }
  pos_ += static_cast<size_t>(n) * unit;
  return true;
}

bool MeshXFile::u16(uint16_t& out) {
  const size_t at = pos_;
  if (!skip(2)) return false;
  out = read_le16(bytes_.data() + at);
  return true;
}

bool MeshXFile::u32(uint32_t& out) {
  const size_t at = pos_;
  if (!skip(4)) return false;
  out = read_le32(bytes_.data() + at);
  return true;
}

bool MeshXFile::real(float& out) {
  const size_t at = pos_;
  if (!skip(doubles_ ? 8 : 4)) return false;
  if (doubles_) {
    double d = std::bit_cast<double>(load_le<uint64_t>(bytes_.data() + at));
    // Converting a finite double beyond float's range is undefined, so 1e300 becomes infinity
    // first.
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) d = std::copysign(HUGE_VAL, d);
    out = static_cast<float>(d);
  } else {
    out = std::bit_cast<float>(read_le32(bytes_.data() + at));
  }
  return true;
}

bool MeshXFile::text(uint32_t length, char* out) {
  const size_t at = pos_;
  const bool whole = skip(length);
  // After a short read pos_ - at is what the file still held, and that part is copied; out needs
  // room for kXNameLength + 1 bytes.
  const size_t n = std::min<size_t>(std::min<size_t>(length, pos_ - at), kXNameLength);
  std::memcpy(out, bytes_.data() + at, n);
  out[n] = '\0';
  return whole;
}
