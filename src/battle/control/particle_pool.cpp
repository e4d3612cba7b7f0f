/*
 * Hands out runs of particle blocks from one reserved area and turns to the level heap when no run
 * fits. No run lengths are stored: a run is a stretch of blocks with the same non-zero tag, and
 * releasing or measuring it finds its ends from the tags again. This works only while touching
 * runs carry different tags, which the allocation ensures.
 */
#include "battle/control/particle_pool.h"

#include <cstring>
#include <mutex>

#include "battle/troops/troop_tables.h"
#include "platform/sys/addrwin.h"
#include "platform/sys/thread.h"

namespace {

// Guards the pool pointer, the tags and the counter. The public functions take it; the helpers
// below do not and must be called with it held.
plat::CriticalSection poolLock;
uint8_t* poolBlocks;  // kParticleBlocks * kParticleBytes bytes in the address window
uint8_t tags[kParticleBlocks];
int tagCounter = 1;

constexpr size_t kPoolBytes = static_cast<size_t>(kParticleBlocks) * kParticleBytes;

// The pool's memory, reserved at first use; null when the address window is full.
uint8_t* pool() {
  // A failed reservation leaves the pointer null, so the next request tries again.
  if (!poolBlocks) poolBlocks = static_cast<uint8_t*>(plat::window_alloc(kPoolBytes));
  return poolBlocks;
}

// 2520 bytes are 120 blocks, rounded up to 150. Less than one block gives 0, and a result capped
// at 10000 can never be placed; both go to the level heap.
int run_blocks(size_t bytes) {
  const size_t n = bytes / kParticleBytes;
  const size_t rounded = (n + kParticleRunStep - 1) / kParticleRunStep * kParticleRunStep;
  return rounded > static_cast<size_t>(kParticleBlocks) ? kParticleBlocks : static_cast<int>(rounded);
}

// Skips 0, which marks a free block.
int next_tag(int t) { return t >= 255 ? 1 : t + 1; }

// The counter's tag, moved on past the tags of the blocks just before and after the run.
int tag_for_run(int first, int n) {
  // At most two of the 255 tags are barred, so the search ends. With the counter at 255 and
  // neighbours 255 and 1, the run gets 2 and the counter moves to 3.
  const int before = first > 0 ? tags[first - 1] : 0;
  const int after = first + n < kParticleBlocks ? tags[first + n] : 0;
  int tag = tagCounter;
  while (tag == before || tag == after) tag = next_tag(tag);
  tagCounter = next_tag(tag);
  return tag;
}

bool run_free(int first, int n) {
  for (int i = first; i < first + n; ++i)
    if (tags[i]) return false;
  return true;
}

int block_of(const void* p) {
  if (!poolBlocks || !p) return -1;
  const auto* b = static_cast<const uint8_t*>(p);
  if (b < poolBlocks || b >= poolBlocks + kPoolBytes) return -1;
  const size_t offset = static_cast<size_t>(b - poolBlocks);
  return offset % kParticleBytes == 0 ? static_cast<int>(offset / kParticleBytes) : -1;
}

bool inside_pool(const void* p) {
  const auto* b = static_cast<const uint8_t*>(p);
  return poolBlocks && b >= poolBlocks && b < poolBlocks + kPoolBytes;
}

bool run_start(int j) { return tags[j] && (j == 0 || tags[j - 1] != tags[j]); }

int run_length(int first) {
  int end = first;
  while (end < kParticleBlocks && tags[end] == tags[first]) ++end;
  return end - first;
}

}  // namespace

void clear_particle_pool() {
  // The memory stays reserved. Pointers handed out earlier must not be used afterwards, because
  // their blocks can be given out again.
  std::lock_guard guard(poolLock);
  std::memset(tags, 0, sizeof tags);
  tagCounter = 1;
}

void* alloc_particles(plat::Heap*, uint32_t, size_t bytes) {
  std::lock_guard guard(poolLock);
  const int n = run_blocks(bytes);
  if (pool() && n > 0) {
    for (int j = 0; j + n < kParticleBlocks; ++j) {
      if (tags[j] || !run_free(j, n)) continue;
      std::memset(tags + j, tag_for_run(j, n), static_cast<size_t>(n));
      return poolBlocks + static_cast<size_t>(j) * kParticleBytes;
    }
  }
  return levelHeap ? plat::heap_alloc(levelHeap, bytes) : nullptr;
}

void free_particles(plat::Heap*, uint32_t, void* p) {
  if (!p) return;
  std::lock_guard guard(poolLock);
  const int j = block_of(p);
  if (j >= 0) {
    // A pointer to a later block of a run is ignored; otherwise the tail would be freed while the
    // run's owner still uses it.
    if (run_start(j)) std::memset(tags + j, 0, static_cast<size_t>(run_length(j)));
    return;
  }
  if (!inside_pool(p) && levelHeap) plat::heap_free(levelHeap, p);
}

size_t particle_capacity(const void* p) {
  if (!p) return 0;
  std::lock_guard guard(poolLock);
  const int j = block_of(p);
  if (j >= 0) return run_start(j) ? static_cast<size_t>(run_length(j)) * kParticleBytes : 0;
  if (inside_pool(p) || !levelHeap) return 0;
  return plat::heap_block_size(levelHeap, p);
}

int particle_block_tag(int block) {
  std::lock_guard guard(poolLock);
  return block >= 0 && block < kParticleBlocks ? tags[block] : 0;
}

int particle_block_of(const void* p) {
  std::lock_guard guard(poolLock);
  return block_of(p);
}
