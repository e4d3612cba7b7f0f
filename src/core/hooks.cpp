#include "core/hooks.h"

namespace {

bool no_sound_archive(SoundArchiveView*) { return false; }
int64_t no_unit_archive(uint64_t, void*, uint64_t) { return -1; }
void no_world_clock(int) {}
int calm() { return 0; }
int noon() { return 12; }
int no_troop(int, EventSoundTroop*) { return 0; }
int no_terrain(int) { return -1; }
void no_view(int32_t*, int32_t*) {}
bool no_display() { return false; }

constexpr CoreHooks kDefaults{no_sound_archive, no_unit_archive, no_world_clock, calm,      noon,
                              no_troop,         no_terrain,      no_view,        no_display};

}  // namespace

CoreHooks coreHooks = kDefaults;

void reset_core_hooks() { coreHooks = kDefaults; }
