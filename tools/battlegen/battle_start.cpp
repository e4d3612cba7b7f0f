/*
 * Takes the program from its start-up to a running battle and back to the menus, working almost
 * wholly through the game's global state. start_program comes first; then either
 * start_level_battle or start_saved_battle seeds the dice, clears leftovers, opens the archives
 * and loads. enter_battle_mode follows a successful start, and end_battle leads back out. For a
 * level, playerSide and realmHostility carry the sides: they get start values, the mission program
 * runs, and add_players turns the result into the player table.
 */
#include "battlegen/battle_start.h"

#include <cstdio>
#include <cstring>

#include "base/globals.h"
#include "base/play_area.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "base/text_search.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/microcode_run.h"
#include "battle/control/mission_opcodes.h"
#include "battle/control/player_table.h"
#include "battle/control/realm_hostility.h"
#include "battle/control/world_clock.h"
#include "battle/troops/alarm.h"
#include "battle/troops/battle_dice.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "core/ambient_sounds.h"
#include "core/game_clock.h"
#include "core/init_globals.h"
#include "core/message_ticker.h"
#include "core/startup.h"
#include "data/ghlib.h"
#include "data/level_load.h"
#include "data/level_tables.h"
#include "data/level_unload.h"
#include "data/save_game.h"
#include "data/screen_warp.h"
#include "data/unit_graphics.h"
#include "gfx3d/battle_data.h"
#include "platform/sys/crt_rand.h"
#include "platform/sys/thread.h"
#include "platform/window/window.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/primitives_init.h"
#include "view/frame_state.h"
#include "view/view_inputs.h"

namespace battlegen {

namespace {

constexpr int kPlayers = 4;
constexpr int kRealms = kSideCodes;
// The realms of players 0 and 1 before the mission program runs; players 2 and 3 have none.
constexpr int kStartRealms[kPlayers] = {1, 4, -1, -1};
constexpr uint32_t kDifficultyBits = 0x180;
constexpr uint32_t kSingleBattleDifficulty = 0x80;
constexpr int kWorldClockStartTicks = 200;

// `mapped` asks for the data view as well; without it an open data file is enough.
bool lib_valid(const GHLibClass* lib, bool mapped) { return lib && lib->dataFile && (!mapped || lib->dataView); }

// What a battle start clears: the alarm, every effect slot and troop effect, the input word.
void clear_battle_words() {
  alarmFlags = 0;
  reset_effect_slots();
  reset_troop_effects();
  inputEvent = IE_NONE;
}

void set_start_realms() {
  for (int p = 0; p < kPlayers; ++p) playerSide[p] = kStartRealms[p];
  // 0 is peace and 1 is hostility: a realm starts at peace with itself alone.
  for (int a = 0; a < kRealms; ++a)
    for (int b = 0; b < kRealms; ++b) realmHostility[a][b] = a == b ? 0 : 1;
}

// The whole map is playable; the neighbour steps follow its width.
void set_map_tables() {
  // Has to run after the level load, since the area and the neighbour steps are taken from the
  // loaded map's size.
  playArea[PA_FIRST_COL] = 0;
  playArea[PA_FIRST_ROW] = 0;
  playArea[PA_LAST_COL] = mapWidth;
  playArea[PA_LAST_ROW] = mapHeight;
  fill_hex_neighbour_delta(mapWidth);
}

bool is_player_realm(int r) {
  for (int p = 0; p < kPlayers; ++p)
    if (playerSide[p] == r) return true;
  return false;
}

// Realms that no player commands and that are hostile to every player join the last computer side
// (player 1, or player 2 when there is one).
void join_free_realms() {
  // A realm stays with the first player that holds it: sides {1, 4, 4, 1} become {1, 4, -1, -1}.
  // The loops below skip negative sides.
  if (playerSide[2] == playerSide[0] || playerSide[2] == playerSide[1]) playerSide[2] = -1;
  if (playerSide[3] == playerSide[0] || playerSide[3] == playerSide[1] || playerSide[3] == playerSide[2])
    playerSide[3] = -1;
  for (int r = 0; r < kRealms; ++r) {
    if (is_player_realm(r)) continue;
    // Peace with a single player is enough to leave the realm as it is; players without a valid
    // realm have no say.
    bool hostileToAll = true;
    for (int p = 0; p < kPlayers; ++p)
      if (playerSide[p] >= 0 && playerSide[p] < kRealms && realmHostility[playerSide[p]][r] == 0) hostileToAll = false;
    if (!hostileToAll) continue;
    const int last = playerSide[2] >= 0 ? 2 : 1;
    // Only the player's row changes, which is the one add_players reads. With the start realms 1
    // and 4 and an unchanged table, realm 0 is hostile to both, so realmHostility[4][0] becomes 0
    // and player 1 gets realm 0.
    if (playerSide[last] >= 0 && playerSide[last] < kRealms) realmHostility[playerSide[last]][r] = 0;
  }
}

// kNoIdleSide is -1 and matches no player index, so all four players then get their computer ids.
int controller_of(int player, int idleSide) { return player == idleSide ? kControllerLocal : kComputerIds[player]; }

void add_players(int idleSide) {
  // Has to come first: it drops doubled realms and settles the hostility rows that the loops below
  // read.
  join_free_realms();
  for (int k = 0; k < kPlayers; ++k) {
    const int realm = playerSide[k];
    if (realm < 0 || realm >= kRealms) continue;
    const int p = playerTable.AddPlayer(realm, controller_of(k, idleSide));
    if (p < 0) continue;
    playerTable.AssignSide(p, realm);
    // Besides its own realm, a player gets the free realms that its row shows at peace.
    for (int r = 0; r < kRealms; ++r)
      if (!is_player_realm(r) && realmHostility[realm][r] == 0) playerTable.AssignSide(p, r);
  }
  for (int i = 0; i < kPlayers; ++i) {
    for (int j = 0; j < kPlayers; ++j) {
      const int a = playerSide[i], b = playerSide[j];
      if (i == j || a < 0 || b < 0 || a >= kRealms || b >= kRealms || a == b) continue;
      // The value comes from the row of i's realm, so the relation of i to j and that of j to i
      // are set separately and can differ.
      playerTable.SetRelation(i, j, realmHostility[a][b] != 0 ? kRelationHostile : kRelationAllied);
    }
  }
}

}  // namespace

bool start_program(const char* commandLine) {
  // These are defaults: apply_command_line has to run after them, or its words would be
  // overwritten.
  screenWidth = 1024;
  screenHeight = 768;
  screenBitsPerPixel = 16;
  fullScreen = 1;
  runFlags.store(0);
  apply_command_line(commandLine);
  if (!init_globals()) return false;
  if (!create_main_window(plat::SW_SHOWNORMAL, &gameWindow)) return false;
  init_screen_warp();
  // As the game: the sound device opens unless the command line says "sound".
  init_display_and_sound(gameWindow, find_text(commandLine, "sound") == nullptr);
  init_alpha_primitives(pixelFormat565 ? 565 : 555);
  processorCount = static_cast<int32_t>(plat::processor_count());
  gameClock.Reset();
  return true;
}

bool open_battle_archives() {
  close_lib(&menuLib);
  // Empties the unit windows, so that none from an earlier battle is taken for one of the new
  // battle.
  for (LibWindow& w : unitmem) w = LibWindow{};
  GHLibClass* grf = open_lib(&grfmap, "grf.dat", "grf.key", 0);
  // This archive is opened with 0 and has its key mapped here, so its check asks for no data view;
  // the other two are opened with 1 and must have one.
  if (lib_valid(grf, false)) grf->map_key();
  const bool valid = lib_valid(grf, false) && lib_valid(open_lib(&artLib, "art_grf.dat", "art_grf.key", 1), true) &&
                     lib_valid(open_lib(&sfxLib, "sfx_grf.dat", "sfx_grf.key", 1), true);
  if (!valid) return false;
  load_ambient_sounds();
  load_palette_banks();
  return true;
}

bool start_level_battle(const std::string& level, const StartOptions& options) {
  // Checked before any state is touched, so this failure needs no clean-up.
  if (const std::string missing = missing_battle_data(); !missing.empty()) {
    std::fprintf(stderr, "%s\n", missing.c_str());
    return false;
  }
  // Both generators are seeded ahead of the load and the mission program, so that numbers drawn
  // there repeat with the same seed.
  plat::srand(options.seed);
  seed_battle_dice(options.seed);
  clear_battle_words();
  if (!open_battle_archives()) {
    unload_level();
    return false;
  }
  // Bits 7 and 8 are replaced and the others kept: 0x1FF is masked to 0x07F and ends as 0x0FF.
  settingsFlags = (settingsFlags.load() & ~kDifficultyBits) | kSingleBattleDifficulty;
  // Stays set until PrepareBattle is done; the failed load below has to clear it itself.
  plat::flags_set(controlFlags, CF_LOADING_SCREEN);
  plat::flags_clear(controlFlags, CF_STOP_BATTLE);
  loadProgress = 0;
  set_start_realms();
  if (!load_level(level.c_str())) {
    plat::flags_clear(controlFlags, CF_LOADING_SCREEN);
    close_lib(&sfxLib);
    return false;
  }
  set_map_tables();
  messageTicker.Clear();
  // The order matters from here: referee and player table are emptied, the mission program runs on
  // the start realms, and only then does add_players read sides and hostilities. The referee
  // prepares and counts last, when the players are in place.
  referee.Reset();
  playerTable.Clear();
  run_microcode(-1, 0);
  worldClock.Advance(kWorldClockStartTicks);
  add_players(options.idleSide);
  referee.PrepareBattle();
  plat::flags_clear(controlFlags, CF_LOADING_SCREEN);
  referee.CountForces();
  return true;
}

// Unlike a level start, this sets no start realms, runs no mission program and adds no players:
// after the archives, load_game does the rest.
bool start_saved_battle(const std::string& file, uint32_t seed) {
  plat::srand(seed);
  seed_battle_dice(seed);  // a save of an older build keeps no dice: the battle goes on with these
  clear_battle_words();
  if (!open_battle_archives()) return false;
  plat::flags_set(controlFlags, CF_LOADING_SCREEN);
  plat::flags_clear(controlFlags, CF_STOP_BATTLE);
  loadProgress = 0;
  const int loaded = load_game(file.c_str(), 0);
  // Cleared before the result is looked at, so the flag is down after a failed load too.
  plat::flags_clear(controlFlags, CF_LOADING_SCREEN);
  if (!loaded) close_lib(&sfxLib);
  return loaded != 0;
}

void enter_battle_mode() {
  // Nobody plays: the view shows the whole battle, as if every cell and object were seen.
  fogOfWar = FOG_MINIMAP_ALL | FOG_OFF | FOG_ALL_OBJECTS;
  plat::flags_clear(uiFlags, UF_COMMAND_BAR_DRAW);
  groundDirty = 1;
  appActive = 1;
  // Set last, when the view flags above already hold their battle values.
  gameMode = GM_BATTLE;
}

void end_battle() {
  // The mode leaves GM_BATTLE before the level goes, so code that tests the mode does not take a
  // half unloaded level for a running battle.
  gameMode = GM_MENUS;
  unload_level();
  plat::flags_clear(controlFlags, CF_STOP_BATTLE);
}

}  // namespace battlegen
