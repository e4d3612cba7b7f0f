// Little-endian integer fields for records with fixed byte layouts. A field is a plain byte array,
// so records built from them have alignment 1, no padding, and may sit at any address; reads and
// writes assemble the value byte by byte, independent of the host's byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/sys/addrwin.h"

template <class T>
struct LE {
  static_assert(std::is_integral_v<T>, "little-endian fields hold integers");
  using U = std::make_unsigned_t<T>;

  uint8_t bytes[sizeof(T)];

  constexpr T get() const {
    U v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v = static_cast<U>(v | static_cast<U>(static_cast<U>(bytes[i]) << (8 * i)));
    return static_cast<T>(v);
  }
  constexpr void set(T value) {
    const U v = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(v >> (8 * i));
  }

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

// A pointer slot: the 32-bit address-window address of a block (0 = null).
struct Addr32 {
  le32 raw;

  uint32_t value() const { return raw; }
  template <class T>
  T* get() const {
    return plat::from_addr32<T>(raw);
  }
  void set(const void* p) { raw = plat::to_addr32(p); }
};
static_assert(sizeof(Addr32) == 4 && alignof(Addr32) == 1);
