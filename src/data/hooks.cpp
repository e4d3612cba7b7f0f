#include "data/hooks.h"

namespace {

void no_progress(const char*, int) {}
void nothing() {}
void no_sound_set(int, const uint8_t*) {}
const uint8_t* no_sprite(int) { return nullptr; }
int zero_of(int) { return 0; }
int zero() { return 0; }
void no_points(int) {}
int no_back_surface(BackSurfaceLock*) { return BACK_SURFACE_UNAVAILABLE; }

constexpr DataHooks kDefaults{no_progress, nothing,   no_sound_set,    no_sprite, zero_of,
                              zero,        no_points, no_back_surface, nothing};

}  // namespace

DataHooks dataHooks = kDefaults;

void reset_data_hooks() { dataHooks = kDefaults; }
