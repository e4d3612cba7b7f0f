#include "ui/menu/battle_start.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/error_report.h"
#include "base/globals.h"
#include "base/registry.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "base/text_search.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/microcode_run.h"
#include "battle/control/player_table.h"
#include "battle/control/world_clock.h"
#include "battle/troops/alarm.h"
#include "battle/troops/battle_dice.h"
#include "battle/troops/effect_slot.h"
#include "campaign/campaign.h"
#include "core/ambient_sounds.h"
#include "core/battle_loop.h"
#include "core/deploy_loop.h"
#include "core/message_ticker.h"
#include "core/shutdown.h"
#include "core/window_procs.h"
#include "data/data_location.h"
#include "data/ghlib.h"
#include "data/level_load.h"
#include "data/level_tables.h"
#include "data/level_unload.h"
#include "data/save_game.h"
#include "data/unit_graphics.h"
#include "display/dxdriver.h"
#include "gfx3d/battle_data.h"
#include "platform/sound/sound.h"
#include "platform/sys/clock.h"
#include "platform/sys/dialog.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/render_target.h"
#include "ui/battle/command_bar.h"
#include "ui/battle/window_words.h"
#include "ui/menu/battle_camp.h"
#include "ui/menu/battle_duel.h"
#include "ui/menu/battle_map_tables.h"
#include "ui/menu/battle_music.h"
#include "ui/menu/battle_players.h"
#include "ui/menu/battle_settings.h"
#include "ui/menu/battle_start_calls.h"
#include "ui/menu/battle_sync.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_pictures.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_table.h"
#include "view/frame_state.h"

namespace {

constexpr int kBattleSlot = SLOT_COM;
constexpr uint32_t kTimerStop = 1u << SLOT_TIMER;
constexpr int kLoadingPicture = 50;
constexpr uint32_t kMilesLatencyPreference = 42;
constexpr int32_t kMenuLatency = 25, kBattleLatency = 12;
constexpr uint32_t kDifficultyBits = 0x180;
constexpr uint32_t kSingleBattleDifficulty = 0x80;
constexpr int kWorldClockStartTicks = 200;
constexpr uint32_t kUiBattleAfterDeployment = 0x200;
constexpr int kMaxNetSeats = 3;
constexpr uint32_t kFileNotFound = 2;  // the system's code of a missing file

void game_deployment_loop(int slot) { run_deployment_loop(slot); }
void game_battle_loop(int slot) { run_battle_loop(slot); }
bool shift_key_held() { return (plat::GetAsyncKeyState(plat::VK_SHIFT) & 0x8000) != 0; }

constexpr BattleStartCalls kGameCalls{game_deployment_loop, game_battle_loop, shift_key_held};

bool network_game() { return menuHooks.multiplayerOn() != 0; }

void miles_latency(int32_t value) {
  plat::AIL_set_preference(kMilesLatencyPreference, value);
  plat::AIL_serve();
}

// The menu archive's loading picture over the off-screen surface.
void draw_loading_picture() {
  if (!dxDispDev) return;
  plat::dd::LockInfo lock;
  if (dxDispDev->lockOffscreen(&lock) != 0) return;
  set_render_target(lock.pixels, lock.pitch, screenWidth, screenHeight);
  if (menuLib) draw_menu_picture(menu_entry(kLoadingPicture), 0, 0);
  dxDispDev->unlockOffscreen();
}

bool lib_valid(const GHLibClass* lib, bool mapped) { return lib && lib->dataFile && (!mapped || lib->dataView); }

bool open_battle_archives() {
  GHLibClass* grf = open_lib(&grfmap, "grf.dat", "grf.key", 0);
  if (lib_valid(grf, false)) grf->map_key();
  const bool art = lib_valid(open_lib(&artLib, "art_grf.dat", "art_grf.key", 1), true);
  const bool sfx = lib_valid(open_lib(&sfxLib, "sfx_grf.dat", "sfx_grf.key", 1), true);
  return lib_valid(grf, false) && art && sfx;
}

void abandon_load() {
  plat::flags_clear(controlFlags, CF_LOADING_SCREEN);
  close_lib(&sfxLib);
}

// A level or save refused by its loader (which reported why) after the menus' music and pictures
// were given up for it: outside a network game the menu screen comes back as it was.
void refuse_load() {
  abandon_load();
  if (network_game()) return;
  back_to_menu_screen();
  draw_top_menu();
}

// The game shuts down (a signal or the window's end): the stages after the current one are left
// out, and nothing is saved.
bool closing() { return shutdown_done(); }

bool is_saved_game(const char* path) { return find_text(path, ".ghs") || find_text(path, ".GHS"); }
bool is_level(const char* path) { return find_text(path, ".gh2") || find_text(path, ".GH2"); }

// The seed of the battle's dice: the copies of a network battle start alike, from the name of the
// level that every seat loads (without folders, in lower case); a single battle from the clock, so
// that no two play alike. A saved battle then goes on with the dice its save kept.
uint32_t battle_seed(const char* path) {
  if (!network_game()) return static_cast<uint32_t>(plat::clock().Counter());
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  uint32_t h = 2166136261u;  // FNV-1a
  for (const char* p = name; *p; ++p)
    h = (h ^ static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(*p)))) * 16777619u;
  return h;
}

void add_players() {
  if (network_game()) {
    NetBattleSeat seats[kMaxNetSeats] = {};
    const int count = menuHooks.netBattleSeats(seats, kMaxNetSeats);
    add_network_players(seats, count < kMaxNetSeats ? count : kMaxNetSeats, menuHooks.netCustomSettings());
  } else {
    add_single_battle_players();
  }
  set_player_relations();
}

// Steps 13 to 20: the level, the mission program, the players. False when the level did not load.
bool load_level_battle(const char* path) {
  set_start_realms();
  if (!load_level(path)) {
    refuse_load();
    return false;
  }
  write_registry_string("LastLevel", path);
  set_battle_map_tables();
  messageTicker.Clear();
  referee.Reset();
  playerTable.Clear();
  run_microcode(-1, 0);
  if (network_game()) {
    settingsFlags2 = settingsFlags2.load() & ~0xFFu;  // normal game speed
    if (menuHooks.netCustomSettings()) menuHooks.setupNetworkAlliances();
  }
  worldClock.Advance(kWorldClockStartTicks);
  add_players();
  referee.PrepareBattle();
  play_battle_music();
  return true;
}

// Step 21: 0 when the network game broke off, 1 when the player went back to the menus, 2 to fight.
enum DeploymentEnd { DEPLOY_BROKE_OFF = 0, DEPLOY_LEFT = 1, DEPLOY_FIGHT = 2 };
DeploymentEnd run_deployment() {
  buttonQueueCount = 0;
  buttonQueue[0] = 0;
  leftButton = 0;
  gameMode = GM_DEPLOYMENT;
  request_window_proc(GM_DEPLOYMENT);
  battleStartCalls.runDeploymentLoop(kBattleSlot);
  miles_latency(kBattleLatency);
  if (gameMode.load() == GM_MENUS) {
    unload_level();
    plat::flags_clear(controlFlags, CF_STOP_BATTLE | CF_LOADING_SCREEN);
    return DEPLOY_LEFT;
  }
  plat::flags_clear(controlFlags, CF_LOADING_SCREEN);
  plat::flags_clear(uiFlags, kUiBattleAfterDeployment);
  if (network_game() && !run_sync_stage("EIGEN_V_SYNC")) return DEPLOY_BROKE_OFF;
  referee.CountForces();
  if ((settingsFlags.load() & kDifficultyBits) == 0 && !network_game()) weaken_enemy_troops();
  return DEPLOY_FIGHT;
}

void run_battle() {
  plat::ReleaseCapture();
  // No button is held in the battle's window yet: the release of the click that started the battle
  // reaches it without its press.
  heldButtons = 0;
  gameMode = GM_BATTLE;
  request_window_proc(GM_BATTLE);
  plat::flags_clear(uiFlags, UF_COMMAND_BAR_DRAW);
  groundDirty = 1;
  commandBar.Reset();
  leftButton = 0;
  battleStartCalls.runBattleLoop(kBattleSlot);
}

void return_to_menus() {
  stop_music(false);
  unload_level();
  back_to_menu_screen();
  write_battle_settings();
  if (menuStackTop >= 0) {
    const int32_t m = menuStack[menuStackTop];
    --menuStackTop;
    enter_menu(m, nullptr);
  }
}

}  // namespace

BattleStartCalls battleStartCalls = kGameCalls;

void reset_battle_start_calls() { battleStartCalls = kGameCalls; }

int start_battle(char* path) {
  begin_music_rotation();
  if (!locate_data_file(path)) {
    report_error(kFileNotFound, ERROR_KIND_WINDOWS, "CreateFile", path);
    return 0;
  }
  // A level that went bad since the list was read is refused with the loader's report before the
  // camp opens for it.
  if (!network_game() && is_level(path) && !check_level_file(path, true)) return 0;
  if (!network_game()) {
    menuHooks.armyCampReset();
    if (!campaign.IsActive() && is_level(path)) run_army_camp(path);
  }
  if (closing()) return 0;
  if (network_game() && !run_sync_stage("EIGEN_V_PRESYNC")) return 0;

  read_battle_settings();
  alarmFlags = 0;
  reset_effect_slots();
  reset_troop_effects();
  inputEvent = IE_NONE;
  draw_loading_picture();
  close_lib(&menuLib);
  for (LibWindow& w : unitmem) w = LibWindow{};
  miles_latency(kMenuLatency);
  // Without the battle's archives or models the level is refused, with one message naming them.
  if (const std::string missing = missing_battle_data(); !missing.empty()) {
    plat::MessageBox(missing, "Daten fehlen", plat::MB_OK);
    unload_level();
    return 1;
  }
  if (!open_battle_archives()) {
    unload_level();
    return 1;
  }
  load_ambient_sounds();
  load_palette_banks();
  stop_music(true);

  if (!campaign.IsActive()) settingsFlags = (settingsFlags.load() & ~kDifficultyBits) | kSingleBattleDifficulty;
  plat::flags_set(controlFlags, CF_LOADING_SCREEN);
  plat::flags_clear(controlFlags, CF_STOP_BATTLE);
  loadProgress = 0;
  seed_battle_dice(battle_seed(path));

  if (is_saved_game(path)) {
    if (!load_game(path, 0)) {
      refuse_load();
      return 0;
    }
    plat::flags_clear(controlFlags, CF_LOADING_SCREEN);
    play_battle_music();
  } else {
    if (!load_level_battle(path)) return 0;
    const DeploymentEnd end = run_deployment();
    if (end != DEPLOY_FIGHT) return end == DEPLOY_LEFT ? 1 : 0;
  }
  if (!closing()) {
    run_battle_duel();
    run_battle();
  }
  if (closing()) {
    stop_music(false);
    unload_level();
    return 0;
  }
  return_to_menus();
  return 1;
}

void reset_battle_start() {
  reset_battle_music();
  reset_battle_map_tables();
  reset_battle_start_calls();
}
