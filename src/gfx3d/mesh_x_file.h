// The binary ".x" input as the readers see it: the file's bytes with a read position. A read that
// would pass the end fails, takes nothing and leaves the position at the end, so a truncated file
// ends every loop at its first short read. Reals are 4 or 8 bytes by the float size word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Binary token codes.
enum : uint16_t {
  XTOKEN_NAME = 1,
  XTOKEN_STRING = 2,
  XTOKEN_INTEGER = 3,
  XTOKEN_GUID = 5,
  XTOKEN_INTEGER_LIST = 6,
  XTOKEN_REALNUM_LIST = 7,
  XTOKEN_OBRACE = 10,
  XTOKEN_CBRACE = 11,
  XTOKEN_OPAREN = 12,
  XTOKEN_CPAREN = 13,
  XTOKEN_OBRACKET = 14,
  XTOKEN_CBRACKET = 15,
  XTOKEN_OANGLE = 16,
  XTOKEN_CANGLE = 17,
  XTOKEN_DOT = 18,
  XTOKEN_COMMA = 19,
  XTOKEN_SEMICOLON = 20,
  XTOKEN_TEMPLATE = 31,
  XTOKEN_WORD = 40,
  XTOKEN_ARRAY = 52,
};

// Names and strings are cut to this many characters.
constexpr size_t kXNameLength = 2048;

class MeshXFile {
 public:
  MeshXFile(std::vector<uint8_t> bytes, size_t start, bool doubles)
      : bytes_(std::move(bytes)), pos_(start), doubles_(doubles) {}

  bool u16(uint16_t& out);
  bool u32(uint32_t& out);
  bool real(float& out);
  bool skip(size_t n);
  // Skips n reals (stops at the end of the file).
  bool skip_reals(uint64_t n) { return skip_units(n, doubles_ ? 8 : 4); }
  bool skip_u32s(uint64_t n) { return skip_units(n, 4); }
  // A name or string body of `length` bytes, cut to kXNameLength characters.
  bool text(uint32_t length, char* out);
  bool at_end() const { return pos_ >= bytes_.size(); }

 private:
  bool skip_units(uint64_t n, size_t unit);
  std::vector<uint8_t> bytes_;
  size_t pos_;
  bool doubles_;
};
