// Bounded reading of a block held in memory: every read checks the bytes left first, and a failed
// read leaves the reader failed for good, so a parser tests once at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/sys/byte_order.h"

class ByteReader {
 public:
  ByteReader(const uint8_t* bytes, int64_t size) : data(bytes), left(size > 0 ? size : 0) {}

  bool Read(void* out, int64_t n) {
    if (failed || n < 0 || n > left) {
      failed = true;
      return false;
    }
    if (n > 0) std::memcpy(out, data + taken, static_cast<size_t>(n));
    taken += n;
    left -= n;
    return true;
  }
  int32_t ReadInt32() {
    uint8_t b[4] = {};
    Read(b, 4);
    return load_le<int32_t>(b);
  }
  // A count of records of `recordBytes` each: refused (reader failed) when negative or when the
  // records cannot fit in the bytes left.
  bool Count(int32_t n, int64_t recordBytes) {
    if (failed || n < 0 || static_cast<int64_t>(n) * recordBytes > left) failed = true;
    return !failed;
  }
  void Fail() { failed = true; }

  bool ok() const { return !failed; }
  int64_t Taken() const { return taken; }
  int64_t Left() const { return left; }

 private:
  const uint8_t* data;
  int64_t taken = 0;
  int64_t left;
  bool failed = false;
};

inline void append_bytes(std::vector<uint8_t>* out, const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  out->insert(out->end(), b, b + n);
}
inline void append_int32(std::vector<uint8_t>* out, int32_t v) {
  uint8_t b[4];
  store_le(b, v);
  append_bytes(out, b, 4);
}
