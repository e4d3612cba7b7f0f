// The address window: a 4 GiB range of address space reserved once, inside which live every block
// whose address may be stored in a 32-bit pointer slot of a fixed record (private heaps, the particle
// pool, mapped archives). A 32-bit address is the offset from the window's base; the first 64 KiB
// of the window are never handed out, so 0 means null and small values stay free for ids.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sys/byte_order.h"

namespace plat {

constexpr uint32_t kWindowReserved = 0x10000;  // addresses below this are never used
constexpr uint32_t kAllocationGranularity = 0x10000;

// The window's base (reserved at first use).
uint8_t* window_base();
bool in_window(const void* p);

// 0 for null. A pointer outside the window is a programming error: it aborts with a message.
uint32_t to_addr32(const void* p);
inline void* from_addr32_raw(uint32_t v) { return v ? window_base() + v : nullptr; }
template <class T>
T* from_addr32(uint32_t v) {
  return static_cast<T*>(from_addr32_raw(v));
}

// Raw ranges of the window, aligned to the allocation granularity, committed read-write and zeroed.
// Used by the heaps and by pools that need one fixed block. Null when the window is full. Ranges are
// found first fit and free neighbours merge. Thread-safe.
void* window_alloc(size_t bytes);
// Decommits a range of window_alloc or window_reserve (a file mapped there goes too) and returns it.
void window_free(void* p);
// A range reserved but not committed, for mapping files into (see mapping.h).
void* window_reserve(size_t bytes);

// Private heaps (HeapCreate and its kin). A heap grows by chunks of the window as needed; blocks
// above 512 KiB get a range of their own. Blocks are 16-byte aligned, freed blocks merge with free
// neighbours; destroying the heap frees all its blocks at once and returns its ranges to the window.
// Each heap is thread-safe. Under AddressSanitizer free blocks and the slack behind each block are
// poisoned.
struct Heap;
Heap* heap_create(size_t initialBytes = 0);
void* heap_alloc(Heap* heap, size_t bytes, bool zero = false);  // null when out of memory
void* heap_realloc(Heap* heap, void* p, size_t bytes);
bool heap_free(Heap* heap, void* p);                // false for a foreign pointer
size_t heap_block_size(Heap* heap, const void* p);  // the size asked for; 0 if foreign
void heap_destroy(Heap* heap);

}  // namespace plat

// A pointer slot of a fixed record: the 32-bit address-window address of a block (0 = null).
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
