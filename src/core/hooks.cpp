#include "core/hooks.h"

#include "core/startup_defaults.h"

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

int display_created(plat::HWND) { return 1; }
void nothing() {}
int no_menus(int, const char*) { return start_menus_unavailable(); }
void no_menu_tick(int, int, int) {}
void no_menu_key(int, int) {}
int none() { return 0; }
plat::WndProc fallback_procedure(int) { return fallback_wnd_proc; }
void no_troop_step(int) {}
bool no_ai_player(int, int) { return false; }
bool no_front_surface(uint16_t**, int*) { return false; }

constexpr CoreHooks kDefaults{
    no_sound_archive, no_unit_archive, no_world_clock, calm, noon, no_troop, no_terrain, no_view, no_display,
    // Start-up, shutdown, control and timer threads
    display_created, nothing, nothing, find_menu_script, no_menus, no_menu_tick, no_menu_key, nothing, nothing, none,
    nothing, nothing, nothing, nothing, none, nothing, nothing, fallback_procedure, nothing, no_troop_step,
    no_ai_player, none, nothing, no_front_surface, nothing};

}  // namespace

CoreHooks coreHooks = kDefaults;

void reset_core_hooks() { coreHooks = kDefaults; }
