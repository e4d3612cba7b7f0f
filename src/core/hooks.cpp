#include "core/hooks.h"

#include "battle/troops/troop_tick.h"
#include "core/startup_defaults.h"
#include "data/save_game.h"
#include "data/system_command.h"

namespace {

bool no_sound_archive(SoundArchiveView*) { return false; }
// The answer is -1 and not 0, because 0 would pass for a successful read of no bytes.
int64_t no_unit_archive(uint64_t, void*, uint64_t) { return -1; }
void no_world_clock(int) {}
int calm() { return 0; }
int noon() { return 12; }
// The output structure is left unfilled, so a caller may read it only after an answer of 1.
int no_troop(int, EventSoundTroop*) { return 0; }
// Terrain 0 is a real kind, so "none" has to be -1.
int no_terrain(int) { return -1; }
// Neither value is written; callers must give both a start value before the call.
void no_view(int32_t*, int32_t*) {}
bool no_display() { return false; }
bool no_lobby_game() { return false; }

int display_created(plat::HWND) { return 1; }
void nothing() {}
int no_menus(int, const char*) { return start_menus_unavailable(); }
void no_menu_tick(int, int, int) {}
void no_menu_key(int, int) {}
// Shared by several hooks. For sessionState the 0 matters: -1 would mean that the outcome is still
// open, and a caller waiting for it would go on waiting.
int none() { return 0; }
// Every request number gets the same procedure, so install_requested_window_proc has one to
// install even before the windows are wired.
plat::WndProc fallback_procedure(int) { return fallback_wnd_proc; }
void no_troop_step(int) {}
bool no_ai_player(int, int) { return false; }
bool no_front_surface(uint16_t**, int*) { return false; }

// Battle loops, window procedures, game mode 16, options and debug tools.
std::atomic<uint32_t> renderOptionsStandIn{0};
int no_event(int) { return 0; }
void no_mode_change(int, int, int) {}
std::atomic<uint32_t> fogOfWarStandIn{0};
int no_d3d() { return 0; }
void no_hostility(int, int, int) {}
void no_players(int, int, uint32_t) {}
// Index 0 can be a real troop, so no selection is -1.
int no_selection() { return -1; }
int no_menu_script(const char*) { return 0; }
int no_ai(int, int, int) { return 0; }

// Designated initialisers must follow the order of the members in CoreHooks. A hook added there
// without an entry here compiles and becomes null, and the first unguarded call through it would
// crash.
constexpr CoreHooks kDefaults{.soundArchiveView = no_sound_archive,
                              .unitArchiveRead = no_unit_archive,
                              .worldClockAdvance = no_world_clock,
                              .ambientWindStrength = calm,
                              .ambientHour = noon,
                              .eventSoundTroop = no_troop,
                              .cellTerrain = no_terrain,
                              .viewScroll = no_view,
                              .presentVideoFrame = no_display,
                              // Start-up, shutdown, control and timer threads
                              .createDisplay = display_created,
                              .markDisplayClosing = nothing,
                              .shutdownDisplay = nothing,
                              .loadMenuScript = no_menu_script,
                              .startMenus = no_menus,
                              .menuTick = no_menu_tick,
                              .menuKey = no_menu_key,
                              .drawTopMenu = nothing,
                              .returnToPreviousMenu = nothing,
                              .animItemsRunning = none,
                              .stopAnimScript = nothing,
                              .endGamecomSession = nothing,
                              .disconnectLobby = nothing,
                              .showSessionMessage = nothing,
                              .sessionState = none,
                              .lobbyGame = no_lobby_game,
                              .abandonLobbyGame = nothing,
                              .destroyMenuHeap = nothing,
                              .resetUpperGlobals = nothing,
                              .windowProcFor = fallback_procedure,
                              .tickMapRow = nothing,
                              .controlTroopStep = no_troop_step,
                              .aiStep = no_ai_player,
                              .passTicks = none,
                              .beginLoadingScreen = nothing,
                              .lockFrontSurface = no_front_surface,
                              .unlockFrontSurface = nothing,
                              // Battle loops, window procedures, game mode 16, options and debug tools.
                              .applyPeerChanges = nothing,
                              .runSystemCommand = run_system_command,
                              .updateTroops = update_troops,
                              .renderFrame = nothing,
                              .deploymentOpen = nothing,
                              .deploymentHandleEvent = no_event,
                              .deploymentClose = nothing,
                              .shutdownGame = nothing,
                              .recreateDisplay = nothing,
                              .saveGame = save_game,
                              .showGdiSurface = nothing,
                              .changeDisplayMode = no_mode_change,
                              .d3dMode = no_d3d,
                              .setRealmHostility = no_hostility,
                              .refillPlayers = no_players,
                              .selectedTroop = no_selection,
                              .setAiType = no_ai,
                              .battleWndProc = nullptr,
                              .renderOptions = &renderOptionsStandIn,
                              .fogOfWar = &fogOfWarStandIn};

}  // namespace

// The table is a compile-time constant, so this copy is in place before any dynamic initialiser
// runs, and wiring done that early is not overwritten afterwards.
CoreHooks coreHooks = kDefaults;

void reset_core_hooks() {
  // The default table points at these two words, so values written through the hooks would outlive
  // the reset if only the pointers were restored.
  renderOptionsStandIn = 0;
  fogOfWarStandIn = 0;
  coreHooks = kDefaults;
}
