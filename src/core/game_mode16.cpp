/*
 * Runs a waiting mode from start to end: run_mode16 gives up the menu archive, opens the two
 * graphics archives, builds a level without content and then stays in run_mode16_loop until
 * gameMode changes or the slot's stop bit is set. leave_mode16 takes it all down again and is also
 * the way out when an archive is missing. Other threads are reached only through shared words such
 * as controlFlags, inputEvent, gameMode and threadStop, so the order in which these are set and
 * waited for matters.
 */
#include "core/game_mode16.h"

#include <cstring>

#include "base/globals.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "core/ambient_sounds.h"
#include "core/battle_loop.h"
#include "core/game_clock.h"
#include "core/hooks.h"
#include "core/sound_system.h"
#include "core/window_procs.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/join_path.h"
#include "data/level_unload.h"
#include "data/map_graphics.h"
#include "data/unit_graphics.h"
#include "platform/sys/clock.h"
#include "platform/sys/crt_rand.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"

// A list shorter than kBattleTracks would still compile and leave null entries for the random pick
// in run_mode16, so the count and the list must change together.
const char* const kBattleTrackFiles[kBattleTracks] = {"imperium01_ok.mp3", "imperium02_ok.mp3", "imperium03_ok.mp3",
                                                      "imperium04_ok.mp3", "ork01_ok.mp3",      "ork02_ok.mp3",
                                                      "ork03_ok.mp3",      "ork04_ok.mp3",      "Zwerge01_ok.mp3",
                                                      "Zwerge02_ok.mp3",   "Zwerge03_ok.mp3"};
const char* const kMenuTrackFile = "brave_ok.mp3";

namespace {

// The mode's start check and its per-tick and draw work: the start is always allowed, the work is
// empty.
bool mode_may_start(int) { return true; }
void mode_tick(int) {}
void mode_draw() {}

// The colour block of the pixel format from the start of a mapped archive; false when it is not there.
bool copy_colour_block(const GHLibClass* lib) {
  const uint64_t offset = (renderFlags.load() & RF_565) ? kColourBlockOffset565 : kColourBlockOffset555;
  // The whole block must lie inside the mapping; an archive that ends even one byte short is
  // refused and paletteBanks keeps what it held.
  if (lib == nullptr || lib->dataView == nullptr || static_cast<uint64_t>(lib->dataSize) < offset + kPaletteBanksBytes)
    return false;
  std::memcpy(paletteBanks, lib->dataView + offset, kPaletteBanksBytes);
  return true;
}

void free_on_level_heap(void* p) {
  if (p != nullptr) plat::heap_free(levelHeap, p);
}

// Step 5 to 7: an empty level on the level heap; false when the heap could not be had.
bool prepare_empty_level() {
  if (levelHeap != nullptr) {
    free_on_level_heap(mapCells);
    free_on_level_heap(tileElements);
    free_on_level_heap(levelObjects);
    mapCells = nullptr;
    tileElements = nullptr;
    levelObjects = nullptr;
  } else {
    levelHeap = plat::heap_create();
    if (levelHeap == nullptr) return false;
  }
  mapObjects = static_cast<MapObject*>(plat::heap_alloc(levelHeap, kMode16ObjectSlots * sizeof(MapObject), true));
  // The count follows the allocation, 10000 or 0, so it never promises slots that are not there.
  mapObjectCount = mapObjects != nullptr ? kMode16ObjectSlots : 0;
  reset_troop_tables();
  tileElements = static_cast<TileElement*>(plat::heap_alloc(levelHeap, kMode16TileBytes, true));
  levelObjects = static_cast<LevelObject*>(plat::heap_alloc(levelHeap, kMode16ObjectBytes, true));
  return true;
}

// Step 9: the default procedure, waited for as every change of screens is.
void request_default_procedure() {
  plat::ReleaseCapture();
  // This must happen before run_mode16_loop starts, since the loop tests for GM_EMPTY ahead of its
  // first pass and would otherwise return at once.
  gameMode = GM_EMPTY;
  request_window_proc(GM_EMPTY);
}

void end_sample(plat::HSAMPLE handle) {
  // The handler comes off first, so that ending the sample cannot call it.
  plat::AIL_register_EOS_callback(handle, nullptr);
  plat::AIL_end_sample(handle);
}

}  // namespace

void play_music_track(const char* file) {
  if (musicStream != nullptr) {
    plat::AIL_pause_stream(musicStream, 1);
    plat::AIL_close_stream(musicStream);
    musicStream = nullptr;
  }
  musicStream = plat::AIL_open_stream(digitalDriver, join_path(saveDir, file), 0);
  if (musicStream == nullptr) return;
  plat::AIL_serve();
  plat::AIL_set_stream_volume(musicStream, musicVolume.load());
  plat::AIL_set_stream_loop_count(musicStream, 0);
  plat::AIL_start_stream(musicStream);
  // The stream is opened and started even while the music is paused, so musicStream is already in
  // place when the user resumes it.
  if ((soundFlags.load() & SOUND_MUSIC_PAUSED) != 0) plat::AIL_pause_stream(musicStream, 1);
}

void stop_all_samples() {
  const uint8_t first = ambientRows[0].handle.load();
  if (first != AMBIENT_NO_HANDLE) {
    if (plat::HSAMPLE h = sample_handle(first)) end_sample(h);
  }
  for (AmbientRow& row : ambientRows) row.handle = AMBIENT_NO_HANDLE;
  for (int i = 0; i < sampleCount && i < MAX_SAMPLE_HANDLES; ++i) {
    plat::HSAMPLE h = sampleHandles[i];
    if (h == nullptr) continue;
    end_sample(h);
    // The end is asked for again until the library reports the sample done or stopped; the limit
    // of 100 keeps a stuck sample from holding the thread for good.
    for (int tries = 0; tries < 100; ++tries) {
      const int status = plat::AIL_sample_status(h);
      if (status == plat::kSoundDone || status == plat::kSoundStopped) break;
      plat::AIL_end_sample(h);
    }
  }
}

void leave_mode16() {
  // The stop flag goes up before the waits, so that the battle side has been told to finish by the
  // time this thread waits for it.
  plat::flags_set(controlFlags, CF_STOP_BATTLE);
  dataHooks.destroyFrontWindow();
  // Each of the two waits has its own limit of 500 hundredths, so together they can take up to 10
  // s.
  wait_for_flags(controlFlags, CF_BUSY, kMode16WaitHundredths, 1);
  wait_for_flags(controlFlags, CF_CONTROL_PASS, kMode16WaitHundredths, 1);
  stop_all_samples();
  // The level unload clears the tables, frees the unit graphics, destroys the heap (only once the
  // control thread is out of its pass), closes the graphics archives and brings the menu archive
  // and its colours back.
  unload_level();
  // An event left over from the mode must not reach the loop that takes inputEvent next.
  inputEvent = IE_NONE;
}

void mode16_loop_pass(CGameClock& clock) {
  if (appActive.load() != 0) {
    passTicks = clock.TakeTicks();
    if (passTicks.load() > 0) {
      // The exchange empties the slot before the command runs, so an event posted during the
      // command is kept for a later pass.
      if (inputEvent.load() != IE_NONE) run_command_acknowledged(inputEvent.exchange(IE_NONE));
      // Read again because the command just run may have made the application inactive.
      if (appActive.load() != 0) {
        mode_tick(passTicks.load());
        mode_draw();
      }
    }
  }
  if (appActive.load() == 0) {
    int32_t code = 0;
    if (take_restore_or_minimise(code)) run_command_acknowledged(code);
  }
  // Tested in every pass, active or not and with or without ticks, so that a pause request does
  // not depend on the game having work.
  if (plat::flags_test(controlFlags, CF_PAUSE_REQUEST)) wait_pause_handshake(CF_TIMER_PAUSED);
}

void run_mode16_loop(int slot) {
  const uint32_t stopBit = 1u << slot;
  while (!plat::flags_test(threadStop, stopBit) && gameMode.load() == GM_EMPTY) mode16_loop_pass(gameClock);
  // Cleared also when the loop ended through gameMode, so that a late stop request does not end
  // the next run under this slot.
  plat::flags_clear(threadStop, stopBit);
}

int run_mode16(int startArg) {
  reset_effect_slots();
  inputEvent = IE_NONE;
  close_lib(&menuLib);
  for (LibWindow& w : unitmem) w = LibWindow{};

  GHLibClass* grf = open_lib(&grfmap, "grf.dat", "grf.key", 0);
  // An open data file is enough for this archive, whereas the art archive below must be mapped,
  // because copy_colour_block reads through its dataView.
  if (grf == nullptr || grf->dataFile == nullptr) {
    leave_mode16();
    return 0;
  }
  grf->map_key();
  GHLibClass* art = open_lib(&artLib, "art_grf.dat", "art_grf.key", 1);
  if (art == nullptr || art->dataView == nullptr) {
    leave_mode16();
    return 0;
  }
  load_ambient_sounds();
  copy_colour_block(art);
  if (!prepare_empty_level()) {
    unload_level();
    return 0;
  }
  if (!mode_may_start(startArg)) {
    leave_mode16();
    return 0;
  }
  // The remainder by 11 gives 0 to 10, which is exactly the index range of the track list.
  play_music_track(kBattleTrackFiles[plat::rand() % kBattleTracks]);
  request_default_procedure();
  plat::flags_clear(controlFlags, CF_STOP_BATTLE);
  plat::flags_clear(uiFlags, UF_COMMAND_BAR_DRAW);
  run_mode16_loop(SLOT_COM);

  leave_mode16();
  gameMode = GM_MENUS;
  wndProcRequest = WP_MENU;
  if (plat::main_window() != nullptr) plat::SetCapture(plat::main_window());
  play_music_track(kMenuTrackFile);
  // Only the width is compared, so a display that is already 1024 wide gets no mode change.
  if (screenWidth != 1024) coreHooks.changeDisplayMode(1024, 768, fullScreen);
  return 1;
}
