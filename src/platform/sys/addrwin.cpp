#include "platform/sys/addrwin.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "platform/sys/sanitizer.h"

#if GH2_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define GH2_HEAP_POISONING 1
#endif

namespace plat {
namespace {

// Under AddressSanitizer the heaps mark free blocks and the slack behind each block as poisoned,
// so overruns and uses after free inside the window are reported like those of malloc.
#if GH2_HEAP_POISONING
void poison(const void* p, size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void unpoison(const void* p, size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
bool poisoned(const void* p, size_t n) { return __asan_region_is_poisoned(const_cast<void*>(p), n) != nullptr; }
#else
void poison(const void*, size_t) {}
void unpoison(const void*, size_t) {}
bool poisoned(const void*, size_t) { return false; }
#endif

constexpr uint64_t kWindowSize = uint64_t{1} << 32;

std::atomic<uint8_t*> g_base{nullptr};
std::once_flag g_baseOnce;

void reserve_window() {
  // PROT_NONE with MAP_NORESERVE takes address space only; pages are committed range by range.
  void* p = mmap(nullptr, kWindowSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) {
    std::fprintf(stderr, "gh2: cannot reserve the 4 GiB address window\n");
    std::abort();
  }
  g_base.store(static_cast<uint8_t*>(p));
}

uint64_t round_up(uint64_t v, uint64_t to) { return (v + to - 1) / to * to; }

// The ranges of the window: free ranges by start (coalesced), ranges in use by start.
class RangeAllocator {
 public:
  RangeAllocator() { free_[kWindowReserved] = kWindowSize - kWindowReserved; }

  // First fit; 0 when no free range is large enough.
  uint64_t take(uint64_t bytes) {
    std::lock_guard<std::mutex> lock(m_);
    for (auto it = free_.begin(); it != free_.end(); ++it) {
      if (it->second < bytes) continue;
      const uint64_t start = it->first;
      const uint64_t rest = it->second - bytes;
      free_.erase(it);
      if (rest) free_[start + bytes] = rest;
      used_[start] = bytes;
      return start;
    }
    return 0;
  }

  // Returns the size of the range that started at `start`, 0 when there is none.
  uint64_t give_back(uint64_t start) {
    std::lock_guard<std::mutex> lock(m_);
    auto u = used_.find(start);
    if (u == used_.end()) return 0;
    const uint64_t freed = u->second;
    uint64_t size = freed;
    used_.erase(u);
    committed_.erase(start);
    uint64_t begin = start;
    auto next = free_.lower_bound(start);
    if (next != free_.end() && next->first == start + size) {
      size += next->second;
      next = free_.erase(next);
    }
    if (next != free_.begin()) {
      auto prev = std::prev(next);
      if (prev->first + prev->second == begin) {
        begin = prev->first;
        size += prev->second;
        free_.erase(prev);
      }
    }
    free_[begin] = size;
    return freed;
  }

  uint64_t size_of(uint64_t start, bool* committed = nullptr) {
    std::lock_guard<std::mutex> lock(m_);
    auto u = used_.find(start);
    if (u == used_.end()) return 0;
    if (committed) *committed = committed_.count(start) != 0;
    return u->second;
  }

  void set_committed(uint64_t start) {
    std::lock_guard<std::mutex> lock(m_);
    committed_.insert(start);
  }

 private:
  std::mutex m_;
  std::map<uint64_t, uint64_t> free_;
  std::map<uint64_t, uint64_t> used_;
  std::set<uint64_t> committed_;  // ranges of window_alloc (the others are bare reservations)
};

RangeAllocator& ranges() {
  static RangeAllocator r;
  return r;
}

void* take_range(size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes > kWindowSize - kWindowReserved) return nullptr;
  const uint64_t size = round_up(bytes, kAllocationGranularity);
  const uint64_t start = ranges().take(size);
  return start ? window_base() + start : nullptr;
}

}  // namespace

uint8_t* window_base() {
  uint8_t* b = g_base.load(std::memory_order_acquire);
  if (b) return b;
  std::call_once(g_baseOnce, reserve_window);
  return g_base.load(std::memory_order_acquire);
}

bool in_window(const void* p) {
  const auto a = reinterpret_cast<uintptr_t>(p);
  const auto b = reinterpret_cast<uintptr_t>(window_base());
  return a >= b && a - b < kWindowSize;
}

uint32_t to_addr32(const void* p) {
  if (!p) return 0;
  if (!in_window(p)) {
    std::fprintf(stderr, "gh2: to_addr32: pointer %p lies outside the address window [%p, +4 GiB)\n", p,
                 static_cast<void*>(window_base()));
    std::abort();
  }
  return static_cast<uint32_t>(static_cast<const uint8_t*>(p) - window_base());
}

void* window_reserve(size_t bytes) { return take_range(bytes); }

void* window_alloc(size_t bytes) {
  void* p = take_range(bytes);
  if (!p) return nullptr;
  const uint64_t size = ranges().size_of(static_cast<uint8_t*>(p) - window_base());
  if (mprotect(p, size, PROT_READ | PROT_WRITE) != 0) {
    ranges().give_back(static_cast<uint8_t*>(p) - window_base());
    return nullptr;
  }
  ranges().set_committed(static_cast<uint8_t*>(p) - window_base());
  return p;  // untouched anonymous pages read as zero
}

void window_free(void* p) {
  if (!p || !in_window(p)) return;
  const uint64_t start = static_cast<uint8_t*>(p) - window_base();
  bool committed = false;
  const uint64_t size = ranges().size_of(start, &committed);
  if (!size) return;
  if (committed) unpoison(p, size);  // only committed ranges hold heap blocks
  // Put a fresh inaccessible reservation over the range: this drops committed pages and replaces a
  // file mapped there alike, so the range reads as zero when it is committed again.
  mmap(p, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
  ranges().give_back(start);
}

// ---------------------------------------------------------------------------------------------
// Private heaps. A heap owns chunks of the window, each a row of blocks with a 16-byte header that
// records the block's size and the size of the block before it, so neighbours merge when freed.
// Free blocks are linked through their first 16 bytes. Blocks too large for a chunk get a range of
// their own.

namespace {

constexpr uint32_t kMagic = 0x48EA0000u;
constexpr uint32_t kMagicMask = 0xFFFF0000u;
constexpr uint32_t kUsed = 1;
constexpr uint32_t kLarge = 2;
constexpr size_t kHeader = 16;
constexpr size_t kMinBlock = 32;
constexpr size_t kLargeThreshold = 512 * 1024;
constexpr size_t kMaxChunkGrowth = 1024 * 1024;
constexpr size_t kMaxRequest = 0xFFF00000u;

struct BlockHeader {
  uint32_t size;       // the whole block with its header; 0 marks the end of a chunk
  uint32_t prevSize;   // the size of the block before it in the chunk; 0 for the first
  uint32_t requested;  // the bytes the caller asked for
  uint32_t tag;        // kMagic | flags
};
static_assert(sizeof(BlockHeader) == kHeader);

struct FreeLinks {
  BlockHeader* next;
  BlockHeader* prev;
};
static_assert(sizeof(FreeLinks) <= kMinBlock - kHeader);

uint8_t* payload(BlockHeader* h) { return reinterpret_cast<uint8_t*>(h) + kHeader; }
FreeLinks* links(BlockHeader* h) { return reinterpret_cast<FreeLinks*>(payload(h)); }
BlockHeader* next_block(BlockHeader* h) {
  return reinterpret_cast<BlockHeader*>(reinterpret_cast<uint8_t*>(h) + h->size);
}
BlockHeader* prev_block(BlockHeader* h) {
  return reinterpret_cast<BlockHeader*>(reinterpret_cast<uint8_t*>(h) - h->prevSize);
}
bool is_free(const BlockHeader* h) { return h->size != 0 && (h->tag & kUsed) == 0; }

size_t block_size_for(size_t bytes) { return std::max(kMinBlock, round_up(bytes, 16) + kHeader); }

}  // namespace

struct Heap {
  std::mutex m;
  std::map<uint8_t*, size_t> chunks;  // base -> size
  std::map<uint8_t*, size_t> large;   // header -> range size
  BlockHeader* freeHead = nullptr;
  size_t growth = kAllocationGranularity;

  void unlink(BlockHeader* h) {
    FreeLinks* l = links(h);
    if (l->prev)
      links(l->prev)->next = l->next;
    else
      freeHead = l->next;
    if (l->next) links(l->next)->prev = l->prev;
  }
  void push(BlockHeader* h) {
    h->tag = kMagic;
    unpoison(payload(h), sizeof(FreeLinks));
    poison(payload(h) + sizeof(FreeLinks), h->size - kHeader - sizeof(FreeLinks));
    links(h)->prev = nullptr;
    links(h)->next = freeHead;
    if (freeHead) links(freeHead)->prev = h;
    freeHead = h;
  }

  bool add_chunk(size_t need) {
    const size_t size = round_up(std::max(need + kHeader, growth), kAllocationGranularity);
    auto* base = static_cast<uint8_t*>(window_alloc(size));
    if (!base) return false;
    chunks[base] = size;
    growth = std::min(growth * 2, kMaxChunkGrowth);
    auto* first = reinterpret_cast<BlockHeader*>(base);
    first->size = static_cast<uint32_t>(size - kHeader);
    first->prevSize = 0;
    first->requested = 0;
    auto* end = next_block(first);
    end->size = 0;
    end->prevSize = first->size;
    end->requested = 0;
    end->tag = kMagic | kUsed;
    push(first);
    return true;
  }

  // Cuts the tail beyond `size` off a used block and frees it.
  void split(BlockHeader* h, size_t size) {
    if (h->size - size < kMinBlock) return;
    auto* rest = reinterpret_cast<BlockHeader*>(reinterpret_cast<uint8_t*>(h) + size);
    unpoison(rest, kHeader);
    rest->size = static_cast<uint32_t>(h->size - size);
    rest->prevSize = static_cast<uint32_t>(size);
    rest->requested = 0;
    rest->tag = kMagic | kUsed;
    h->size = static_cast<uint32_t>(size);
    next_block(rest)->prevSize = rest->size;
    release(rest);
  }

  // Marks a block free, merges it with free neighbours and links it.
  void release(BlockHeader* h) {
    BlockHeader* next = next_block(h);
    if (is_free(next)) {
      unlink(next);
      h->size += next->size;
      next_block(h)->prevSize = h->size;
    }
    if (h->prevSize) {
      BlockHeader* prev = prev_block(h);
      if (is_free(prev)) {
        unlink(prev);
        prev->size += h->size;
        next_block(prev)->prevSize = prev->size;
        h = prev;
      }
    }
    push(h);
  }

  // The caller's bytes are usable; the rest of the block is not.
  void mark_used(BlockHeader* h) {
    const size_t room = (h->tag & kLarge) ? large[reinterpret_cast<uint8_t*>(h)] - kHeader : h->size - kHeader;
    poison(payload(h), room);
    unpoison(payload(h), h->requested);
  }

  void* alloc(size_t bytes, bool zero) {
    if (bytes > kMaxRequest) return nullptr;
    if (bytes > kLargeThreshold) {
      auto* h = static_cast<BlockHeader*>(window_alloc(bytes + kHeader));
      if (!h) return nullptr;
      h->size = 0;
      h->prevSize = 0;
      h->requested = static_cast<uint32_t>(bytes);
      h->tag = kMagic | kUsed | kLarge;
      large[reinterpret_cast<uint8_t*>(h)] = round_up(bytes + kHeader, kAllocationGranularity);
      mark_used(h);
      return payload(h);  // fresh range: already zero
    }
    const size_t need = block_size_for(bytes);
    BlockHeader* h = freeHead;
    while (h && h->size < need) h = links(h)->next;
    if (!h) {
      if (!add_chunk(need)) return nullptr;
      h = freeHead;  // the new chunk's block is at the head and is large enough
    }
    unlink(h);
    h->tag = kMagic | kUsed;
    split(h, need);
    h->requested = static_cast<uint32_t>(bytes);
    mark_used(h);
    if (zero) std::memset(payload(h), 0, bytes);
    return payload(h);
  }

  // The header of a block of this heap in use, or null for a foreign or freed pointer.
  BlockHeader* find(const void* p) {
    auto* q = static_cast<uint8_t*>(const_cast<void*>(p));
    if (!p || reinterpret_cast<uintptr_t>(q) % 16 != 0) return nullptr;
    auto* h = reinterpret_cast<BlockHeader*>(q - kHeader);
    const bool own = large.count(reinterpret_cast<uint8_t*>(h)) != 0;
    if (!own) {
      auto it = chunks.upper_bound(q);
      if (it == chunks.begin()) return nullptr;
      --it;
      if (q < it->first + kHeader || q >= it->first + it->second) return nullptr;
    }
    if (poisoned(h, kHeader)) return nullptr;  // headers in use are never poisoned
    if (own) return h;
    if ((h->tag & kMagicMask) != kMagic || (h->tag & (kUsed | kLarge)) != kUsed || h->size == 0) return nullptr;
    return h;
  }

  bool free_block(void* p) {
    BlockHeader* h = find(p);
    if (!h) return false;
    if (h->tag & kLarge) {
      large.erase(reinterpret_cast<uint8_t*>(h));
      window_free(h);
      return true;
    }
    release(h);
    return true;
  }

  void* realloc_block(void* p, size_t bytes) {
    if (!p) return alloc(bytes, false);
    BlockHeader* h = find(p);
    if (!h || bytes > kMaxRequest) return nullptr;
    if (h->tag & kLarge) {
      if (bytes + kHeader <= large[reinterpret_cast<uint8_t*>(h)] && bytes > kLargeThreshold / 2) {
        h->requested = static_cast<uint32_t>(bytes);
        mark_used(h);
        return p;
      }
    } else if (bytes <= kLargeThreshold) {
      const size_t need = block_size_for(bytes);
      BlockHeader* next = next_block(h);
      if (h->size < need && is_free(next) && h->size + next->size >= need) {
        unlink(next);
        h->size += next->size;
        next_block(h)->prevSize = h->size;
      }
      if (h->size >= need) {
        split(h, need);
        h->requested = static_cast<uint32_t>(bytes);
        mark_used(h);
        return p;
      }
    }
    void* q = alloc(bytes, false);
    if (!q) return nullptr;
    std::memcpy(q, p, std::min<size_t>(h->requested, bytes));
    free_block(p);
    return q;
  }
};

Heap* heap_create(size_t initialBytes) {
  auto* heap = new Heap;
  std::lock_guard<std::mutex> lock(heap->m);
  if (!heap->add_chunk(std::min(initialBytes, kLargeThreshold))) {
    delete heap;
    return nullptr;
  }
  return heap;
}

void* heap_alloc(Heap* heap, size_t bytes, bool zero) {
  if (!heap) return nullptr;
  std::lock_guard<std::mutex> lock(heap->m);
  return heap->alloc(bytes, zero);
}

void* heap_realloc(Heap* heap, void* p, size_t bytes) {
  if (!heap) return nullptr;
  std::lock_guard<std::mutex> lock(heap->m);
  return heap->realloc_block(p, bytes);
}

bool heap_free(Heap* heap, void* p) {
  if (!heap) return false;
  std::lock_guard<std::mutex> lock(heap->m);
  return heap->free_block(p);
}

size_t heap_block_size(Heap* heap, const void* p) {
  if (!heap) return 0;
  std::lock_guard<std::mutex> lock(heap->m);
  BlockHeader* h = heap->find(p);
  return h ? h->requested : 0;
}

void heap_destroy(Heap* heap) {
  if (!heap) return;
  {
    std::lock_guard<std::mutex> lock(heap->m);
    for (auto& [base, size] : heap->chunks) window_free(base);
    for (auto& [base, size] : heap->large) window_free(base);
  }
  delete heap;
}

}  // namespace plat
