// Little-endian integers in byte buffers and fixed records: every file, archive, save block and
// network frame of the game stores its integers this way. Reads and writes are independent of the
// host's byte order and safe at any address: byte by byte in constant evaluation and on big-endian
// hosts, otherwise one unaligned copy (compilers do not always merge the bytes themselves on hot
// paths).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The integer of type T stored little-endian at p.
template <class T>
constexpr T load_le(const void* p) {
  static_assert(std::is_integral_v<T>, "little-endian values are integers");
  using U = std::make_unsigned_t<T>;
  if constexpr (std::endian::native == std::endian::little) {
    if (!std::is_constant_evaluated()) {
      U v;
      std::memcpy(&v, p, sizeof v);
      return static_cast<T>(v);
    }
  }
  const auto* b = static_cast<const uint8_t*>(p);
  U v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v = static_cast<U>(v | static_cast<U>(static_cast<U>(b[i]) << (8 * i)));
  return static_cast<T>(v);
}

// Stores value little-endian at p.
template <class T>
constexpr void store_le(void* p, T value) {
  static_assert(std::is_integral_v<T>, "little-endian values are integers");
  using U = std::make_unsigned_t<T>;
  const U v = static_cast<U>(value);
  if constexpr (std::endian::native == std::endian::little) {
    if (!std::is_constant_evaluated()) {
      std::memcpy(p, &v, sizeof v);
      return;
    }
  }
  auto* b = static_cast<uint8_t*>(p);
  for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint16_t read_le16(const void* p) { return load_le<uint16_t>(p); }
inline int16_t read_le16s(const void* p) { return load_le<int16_t>(p); }
inline uint32_t read_le32(const void* p) { return load_le<uint32_t>(p); }
inline int32_t read_le32s(const void* p) { return load_le<int32_t>(p); }
inline void write_le16(void* p, uint16_t v) { store_le(p, v); }
inline void write_le32(void* p, uint32_t v) { store_le(p, v); }

// A little-endian field of a fixed record: a plain byte array, so records built from such fields
// have alignment 1, no padding, and may sit at any address.
template <class T>
struct LE {
  static_assert(std::is_integral_v<T>, "little-endian fields hold integers");

  uint8_t bytes[sizeof(T)];

  constexpr T get() const { return load_le<T>(bytes); }
  constexpr void set(T value) { store_le(bytes, value); }

  constexpr operator T() const { return get(); }
  constexpr LE& operator=(T value) {
    set(value);
    return *this;
  }
  constexpr LE& operator+=(T d) { return *this = static_cast<T>(get() + d); }
  constexpr LE& operator-=(T d) { return *this = static_cast<T>(get() - d); }
  constexpr LE& operator|=(T m) { return *this = static_cast<T>(get() | m); }
  constexpr LE& operator&=(T m) { return *this = static_cast<T>(get() & m); }
  constexpr LE& operator^=(T m) { return *this = static_cast<T>(get() ^ m); }
  constexpr LE& operator++() { return *this += 1; }
  constexpr LE& operator--() { return *this -= 1; }
};

using le16 = LE<uint16_t>;
using le32 = LE<uint32_t>;
using les16 = LE<int16_t>;
using les32 = LE<int32_t>;

static_assert(sizeof(le32) == 4 && alignof(le32) == 1);
static_assert(std::is_trivially_copyable_v<le32> && std::is_standard_layout_v<le32>);
