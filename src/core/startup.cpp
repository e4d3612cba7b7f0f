// WinMain, the main window and the display with the sound device.
#include "core/startup.h"

#include <atomic>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/registry.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "base/text_search.h"
#include "core/control_thread.h"
#include "core/game_clock.h"
#include "core/hooks.h"
#include "core/init_globals.h"
#include "core/shutdown.h"
#include "core/sound_device.h"
#include "core/sound_system.h"
#include "core/text_table.h"
#include "core/timer_thread.h"
#include "core/update_handover.h"
#include "data/ghlib.h"
#include "data/load_progress.h"
#include "data/screen_warp.h"
#include "platform/sound/sound.h"
#include "platform/sys/paths.h"
#include "platform/sys/thread.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/primitives_init.h"

namespace {

// Must not exceed the size of sampleHandles, as open_sound_device writes one element per allocated
// handle.
constexpr int kMaxSampleHandles = 16;
constexpr const char* kGameIcon = "102";

// The menu archive's first entry holds the colour tables of both pixel formats, 5-6-5 first.
void copy_menu_colour_tables() {
  if (!menuLib || !menuLib->dataView) return;
  KeyEntry first{};
  if (!menuLib->lookup_key(0, &first) || first.offset < 0) return;
  // Widened to 64 bits so that adding the table offset and the block size cannot overflow before
  // the comparison with the file size.
  const uint64_t offset = static_cast<uint64_t>(static_cast<uint32_t>(first.offset)) +
                          (pixelFormat565 ? kColourBlockOffset565 : kColourBlockOffset555);
  if (offset + kPaletteBanksBytes > static_cast<uint64_t>(menuLib->dataSize)) return;
  std::memcpy(paletteBanks, menuLib->dataView + offset, kPaletteBanksBytes);
}

void open_sound_device() {
  show_load_progress("Musik", -1);
  plat::AIL_startup();
  digitalDriver = open_digital_device();
  if (!digitalDriver) return;
  plat::AIL_set_digital_master_volume(digitalDriver, 127);
  sampleCount = 0;
  for (int i = 0; i < kMaxSampleHandles; ++i) {
    plat::HSAMPLE handle = plat::AIL_allocate_sample_handle(digitalDriver);
    // Stopping at the first refusal keeps the handles packed in 0..sampleCount-1, the range that
    // play_sample searches; a smaller pool still works.
    if (!handle) break;
    // Leaves the handle with the done status by which play_sample knows a free one.
    plat::AIL_end_sample(handle);
    sampleHandles[sampleCount++] = handle;
  }
}

// The slot number travels to the thread body inside its void* argument, and the thread's handle is
// kept under the same number in threadHandles.
void start_thread(int slot, plat::ThreadProc body, const char* name) {
  threadHandles[slot].store(plat::thread_start(body, reinterpret_cast<void*>(static_cast<intptr_t>(slot)), name));
}

}  // namespace

int create_main_window(int showCommand, plat::HWND* window) {
  if (*window) return 1;
  plat::WindowDesc desc;
  desc.title = "GH2_MAIN";
  desc.proc = coreHooks.windowProcFor(-1);
  desc.popup = true;
  plat::HWND hwnd = plat::create_main_window(desc);
  if (!hwnd) return 0;
  plat::set_window_icon(hwnd, kGameIcon);
  *window = hwnd;
  // Shown only after *window is filled, so a window procedure that runs during this call can
  // already find the window there.
  plat::ShowWindow(hwnd, showCommand);
  return 1;
}

// Only the display decides the result: when the colour tables are not copied or no sound device
// opens, it is still 1, and digitalDriver is then null.
int init_display_and_sound(plat::HWND window, int soundOn) {
  if (!coreHooks.createDisplay(window)) return 0;
  copy_menu_colour_tables();
  if (soundOn & 0xFF) open_sound_device();
  return 1;
}

// The order matters: settings and language tables, then globals, window, display and sound, and
// the menu script. The two threads start only after the script has loaded, so a failed load ends
// the program before either is running.
int WinMain(const char* commandLine, int showCommand) {
  if (!commandLine) commandLine = "";
  plat::rename_replace("updater.neu", "updater.exe");
  // apply_command_line changes only what a word asks for, so these defaults have to be set before
  // it.
  screenWidth = 1024;
  screenHeight = 768;
  screenBitsPerPixel = 16;
  fullScreen = 1;
  runFlags.store(0);
  apply_command_line(commandLine);

  show_load_progress("Sprache", -1);
  std::string languageFiles[3];
  language_file_names(commandLine, languageFiles);
  lngTable.Open(languageFiles[0].c_str());
  lngTable1.Open(languageFiles[1].c_str());
  lngTable2.Open(languageFiles[2].c_str());
  find_capture_folder();

  if (!init_globals()) return 0;
  if (find_text(commandLine, "lock")) controlFlags.store(CF_LOCK_OPTION);
  if (!create_main_window(showCommand, &gameWindow)) return 0;
  init_screen_warp();

  show_load_progress("Init HW", -1);
  // Also matches "nosound", because the search finds a word inside a longer one.
  init_display_and_sound(gameWindow, find_text(commandLine, "sound") == nullptr);
  init_alpha_primitives(pixelFormat565 ? 565 : 555);
  if (!find_text(commandLine, "intro")) play_intro();

  show_load_progress("Script", -1);
  if (!coreHooks.loadMenuScript("gh2_1024.srp")) {
    shutdown_game();
    return 0;
  }
  processorCount = static_cast<int32_t>(plat::processor_count());
  gameClock.Reset();

  start_thread(SLOT_CONTROL, control_thread, threadSlotNames[SLOT_CONTROL]);
  if (processorCount <= 1) plat::thread_set_priority(threadHandles[SLOT_CONTROL].load(), -1);
  plat::flags_clear(controlFlags, CF_STARTED);
  start_thread(SLOT_TIMER, timer_thread, threadSlotNames[SLOT_TIMER]);
  plat::flags_clear(controlFlags, CF_STARTED);

  // Seeded with the current word, so a read that leaves it alone keeps the default; the volumes
  // below work the same way.
  uint32_t value = soundFlags.load();
  read_registry_dword("GH2_SND_ONOFF", &value);
  soundFlags.store(value);
  struct StoredVolume {
    const char* name;
    std::atomic<int32_t>* word;
  };
  for (const StoredVolume& v : {StoredVolume{"GH2_VOL_MUS", &musicVolume}, StoredVolume{"GH2_VOL_SFX", &sfxVolume},
                                StoredVolume{"GH2_VOL_BGR", &backgroundVolume},
                                StoredVolume{"GH2_VOL_SPR", &speechVolume}, StoredVolume{"GH2_VOL_MEN", &menuVolume}}) {
    value = static_cast<uint32_t>(v.word->load());
    read_registry_dword(v.name, &value);
    v.word->store(static_cast<int32_t>(value));
  }
  // Comes after the registry values, because it reads musicVolume and the pause bit when it starts
  // the stream.
  if (!find_text(commandLine, "sound")) start_menu_music();

  plat::ShowCursor(false);
  run_message_loop(gameWindow);
  plat::ShowCursor(true);
  // A window procedure that ended the loop without the shutdown leaves it to be done here, and a
  // quit message (a signal) leaves the window too.
  shutdown_game();
  // The window may have been destroyed during the loop while gameWindow still holds its handle,
  // hence the second test.
  if (gameWindow && plat::is_window(gameWindow)) plat::DestroyWindow(gameWindow);
  if (updateKind.load() != 0) hand_over_update(updateKind.load(), plat::program_dir());
  return 0;
}
