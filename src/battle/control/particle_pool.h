// The particle pool: 10000 blocks of 21 bytes (one Particle each) in the address window, handed
// out in runs so that effects which start and end many times a second need no heap call.
//
// A request for n bytes takes a run of n / 21 blocks rounded up to a multiple of 50, first fit
// from block 0 (a run never ends on the last block), stamped with a tag byte 1..255. Neighbouring
// runs never share a tag, so releasing a run by its tag frees that run and nothing else. When no
// run fits, the request goes to the level heap. The release takes a run start or a level-heap
// block; a null pointer or a pointer inside the pool that is no block start is ignored. The heap
// and flag arguments mirror the heap calls so that callers may switch between them; they are
// ignored. Both calls take the pool lock and are safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sys/byte_order.h"

namespace plat {
struct Heap;
}

// One particle (21 bytes); arrays of them are saved raw with their effects.
struct Particle {
  les16 x;        // +0   horizontal position or offset
  les16 y;        // +2   height (vertical position for some kinds)
  les16 z;        // +4   vertical position or offset (height for some kinds)
  les16 frame;    // +6   picture number
  les16 age;      // +8   drawing mode
  les16 life;     // +10  ticks left; 0 dead, below 0 a start delay
  int8_t vx;      // +12
  int8_t vy;      // +13
  int8_t vz;      // +14
  uint8_t state;  // +15
  uint8_t rate;   // +16
  le32 colour;    // +17  0xAARRGGBB
};
static_assert(sizeof(Particle) == 21 && alignof(Particle) == 1);
static_assert(offsetof(Particle, life) == 10 && offsetof(Particle, vx) == 12);
static_assert(offsetof(Particle, rate) == 16 && offsetof(Particle, colour) == 17);

constexpr int kParticleBlocks = 10000;
constexpr int kParticleBytes = 21;
constexpr int kParticleRunStep = 50;

// Frees every run (the heap blocks stay with the level heap). Done when a level's graphics load.
void clear_particle_pool();
// At least `bytes` bytes, from the pool or else the level heap; null when both fail.
void* alloc_particles(plat::Heap* heap, uint32_t flags, size_t bytes);
// Releases a run start or a level-heap block.
void free_particles(plat::Heap* heap, uint32_t flags, void* p);

// Bytes usable at `p`: the whole run for a run start, the block size for a level-heap block, 0
// for anything else.
size_t particle_capacity(const void* p);
// The block's tag (0 free), for the pool's users that inspect it; 0 outside the pool.
int particle_block_tag(int block);
// The block index of a pointer to a block start, -1 for any other pointer.
int particle_block_of(const void* p);
