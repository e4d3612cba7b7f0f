#include "data/hooks.h"

#include "platform/sys/crt_rand.h"

namespace {

void no_progress(const char*, int) {}
void nothing() {}
void no_sound_set(int, const uint8_t*) {}
const uint8_t* no_sprite(int) { return nullptr; }
int zero_of(int) { return 0; }
int zero() { return 0; }
void no_points(int) {}
int no_back_surface(BackSurfaceLock*) { return BACK_SURFACE_UNAVAILABLE; }
void no_script(int, uint8_t*, int32_t) {}
void no_effect(int, int, int, int, int) {}
int platform_random() { return plat::rand(); }
bool no() { return false; }
ArmyUnit* no_unit(int) { return nullptr; }
void no_append(const ArmyUnit*) {}
int32_t no_gold() { return 0; }
void no_set_gold(int32_t) {}
uint32_t no_entry(int) { return 0; }
void no_hostility(int, int) {}
bool owns_none(int, int) { return false; }

constexpr DataHooks kDefaults{
    no_progress, nothing, no_sound_set, no_sprite, zero_of, zero, no_points, no_back_surface, nothing,
    // Level load and unload
    nothing, no_script, no_points, no_effect, nothing, nothing, no_points, nothing, zero, nothing, nothing, nothing,
    platform_random, no, no, no_unit, no_points, no_append, no_gold, no_set_gold, no_points, no_unit, zero, no_entry,
    nothing, no_hostility, owns_none, zero_of, no_gold, zero_of};

}  // namespace

DataHooks dataHooks = kDefaults;

void reset_data_hooks() { dataHooks = kDefaults; }
