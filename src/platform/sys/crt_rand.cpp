/*
 * Keeps the generator state per thread, so srand reseeds only its caller.
 */
#include "platform/sys/crt_rand.h"

#include <cstdint>

namespace plat {
namespace {
thread_local uint32_t t_state = 1;
}

int rand() { return crt_rand_step(t_state); }

void srand(unsigned seed) { t_state = seed; }

}  // namespace plat
