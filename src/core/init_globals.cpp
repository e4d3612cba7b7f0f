/*
 * Brings the process from nothing to a state in which the other threads can start. init_globals
 * writes fixed start values first, then looks up names, settles the folders, opens the archives
 * and finally lays the stored settings over the defaults. That order matters, because
 * put_start_values writes some of the same words as read_stored_settings. Results go into shared
 * atomic words, global tables and the registry, and reset_init_globals undoes only the names, the
 * seats, the heap and the processor override.
 */
#include "core/init_globals.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "base/globals.h"
#include "base/registry.h"
#include "base/shared_flags.h"
#include "battle/troops/group_slot.h"
#include "core/hooks.h"
#include "core/sound_system.h"
#include "core/text_table.h"
#include "data/data_location.h"
#include "data/ghlib.h"
#include "data/join_path.h"
#include "data/load_progress.h"
#include "platform/sys/addrwin.h"
#include "render/primitives/pixel_format.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

// The two tables undo each other: directionBefore[0] is 5 and directionAfter[5] is 0.
const uint8_t directionBefore[6] = {5, 0, 1, 2, 3, 4};
const uint8_t directionAfter[6] = {1, 2, 3, 4, 5, 0};
const char* terrainNames[kTerrainNames] = {};
const char* realmNames[kRealmNames] = {};
int32_t seatRealms[2] = {};
plat::Heap* generalHeap = nullptr;

namespace {

// The position is the terrain number, so entries must not be reordered: "OFFEN" is 0, "WALD" is 6
// and "STEG" is 27.
constexpr const char* kTerrainKeys[kTerrainNames] = {
    "OFFEN",     "STRASSE",   "FELDER",      "FELDER_ZU", "MORAST",       "UNTERHOLZ", "WALD",
    "WALD_NOGO", "FELSBODEN", "WASSER_FURT", "WASSER_T1", "WASSER_T2",    "WASSER_T3", "WASSER_TX",
    "SCHNEE",    "SCHWIRIG",  "VERBRANNT",   "NO_GO",     "HOELE_SCHWER", "MAUER",     "HOELE",
    "TOR",       "AUFAB",     "INNEN",       "WAND",      "HOELE_NOGO",   "BRUECKE",   "STEG"};

constexpr uint32_t kDefaultSettings = 5;  // bits 0 and 2
constexpr int kOldProcessors[] = {386, 486};
int g_processorTypeForTests = 0;

// Without an override the answer is 586, so the check for old processors in detect_cpu can only
// match under test.
int processor_type() { return g_processorTypeForTests ? g_processorTypeForTests : 586; }

void put_start_values() {
  controlFlags.store(0);
  gameMode.store(GM_NONE);
  wndProcRequest.store(WP_NONE);
  appActive.store(0);
  inputEvent.store(IE_NONE);
  threadStop.store(0);
  for (auto& running : threadRunning) running.store(0);
  uiFlags.store(1);
  plat::flags_set(runFlags, RF_VIEW_OPTION);
  soundFlags.store(0);
  // The handle is dropped without being closed, so this must run before a sound driver is opened.
  digitalDriver = nullptr;
  sampleCount = 0;
  for (auto* volume : {&musicVolume, &menuVolume, &speechVolume, &backgroundVolume, &sfxVolume}) volume->store(64);
  settingsFlags.store(kDefaultSettings);
  settingsFlags2.store(0);
  coreHooks.resetUpperGlobals();
}

void read_name_tables() {
  // The looked-up pointers are stored once, so lngTable must have its texts before this runs.
  for (int kind = 0; kind < kTerrainNames; ++kind) terrainNames[kind] = lngTable.GetText(kTerrainKeys[kind]);
  for (int realm = 0; realm < kRealmNames; ++realm) {
    char key[24];
    std::snprintf(key, sizeof key, "REICH%d", realm);
    realmNames[realm] = lngTable.GetText(key);
  }
}

// Cuts a found path at its last separator; false when it holds none.
bool cut_to_folder(char* path) {
  // Both kinds of separator count and the last one wins: "data/maps/grf.dat" becomes "data/maps",
  // while a bare "grf.dat" is left unchanged and gives false.
  char* cut = nullptr;
  for (char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') cut = p;
  if (!cut) return false;
  *cut = 0;
  return true;
}

// Sets or clears one bit of the word as the stored value has it; no stored value leaves the bit.
void take_stored_bit(const char* name, std::atomic<uint32_t>& word, uint32_t bit) {
  uint32_t stored = word.load();
  read_registry_dword(name, &stored);
  if (stored & bit) {
    plat::flags_set(word, bit);
  } else {
    plat::flags_clear(word, bit);
  }
}

void read_stored_settings() {
  settingsFlags.store(kDefaultSettings);
  settingsFlags2.store(0);
  // The variable holds the default before the read, so a missing "EINST" leaves 5 in
  // settingsFlags.
  uint32_t value = kDefaultSettings;
  read_registry_dword("EINST", &value);
  settingsFlags.store(value);
  value = 0;
  read_registry_dword("EINST_S", &value);
  settingsFlags2.store(value);
  // Of the stored flag words only the options menu's switches are taken at the start: the grid
  // shadow and the deployment zones. The rest of those words is read when a battle starts.
  take_stored_bit(kRunFlagsValue, runFlags, RF_VIEW_OPTION);
  take_stored_bit(kUiFlagsValue, uiFlags, UF_DEPLOY_ZONES);
  for (int slot = 0; slot < kGroupLayouts; ++slot) {
    // Cleared first, so that a layout with no stored value, or a shorter one, does not keep old
    // bytes.
    std::memset(battleGroupSlots[slot], 0, kGroupLayoutBytes);
    char name[16];
    std::snprintf(name, sizeof name, "KGR%d", slot);
    read_registry_binary(name, battleGroupSlots[slot], kGroupLayoutBytes);
  }
}

}  // namespace

bool detect_cpu() {
  for (int old : kOldProcessors)
    if (processor_type() == old) return false;
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  // Kept in a variable now, because the second query below overwrites edx.
  const bool mmx = (edx >> 23) & 1;
  // Leaf 0x80000001 may be asked for only when the highest extended leaf lies above 0x80000000; a
  // processor without extended leaves fails this test and RF_3DNOW is not set.
  unsigned highest = __get_cpuid_max(0x80000000u, nullptr);
  if (highest > 0x80000000u && __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) && (edx >> 31) & 1)
    plat::flags_set(renderFlags, RF_3DNOW);
  return mmx;
#else
  return false;
#endif
}

void set_processor_type_for_tests(int type) { g_processorTypeForTests = type; }

void find_install_folders() {
  static constexpr const char* kFolders[][2] = {
      {"grf.dat", "GH2_GRF"}, {"art_grf.dat", "GH2_ART"}, {"menu.dat", "GH2_MENU"}, {"snd.dat", "GH2_SND"}};
  for (const auto& [file, value] : kFolders) {
    // A fresh buffer for each file, since the search replaces the bare name with the path it
    // found. A file that is not found leaves its registry value as it was.
    char path[PATH_BUFFER_SIZE];
    std::snprintf(path, sizeof path, "%s", file);
    if (locate_data_file(path) && cut_to_folder(path)) write_registry_string(value, path);
  }
  read_registry_string("GH2_SAVE", saveDir);
  // This one track stands for the whole music folder: if it is missing under saveDir, the
  // "gh2level" folder is searched for, and saveDir changes only when that is found.
  if (file_missing(join_path(saveDir, "Zwerge01_ok.mp3"))) {
    char path[PATH_BUFFER_SIZE] = "gh2level";
    if (locate_data_file(path)) {
      std::snprintf(saveDir, sizeof saveDir, "%s", path);
      write_registry_string("GH2_SAVE", saveDir);
    }
  }
  char saveGames[REGISTRY_STRING_SIZE] = {};
  read_registry_string("GH2_SAVEGAMES", saveGames);
  // Must come after saveDir is settled, since that folder becomes the stored default for saved
  // games.
  if (saveGames[0] == 0) write_registry_string("GH2_SAVEGAMES", saveDir);
}

int init_globals() {
  show_load_progress("Init Var", -1);
  if (detect_cpu()) plat::flags_set(renderFlags, RF_MMX);
  // The locks of the path search, map objects, formations, samples, event code, particle pool and
  // path ring are static objects of their libraries: they exist before this runs.
  put_start_values();
  read_name_tables();
  show_load_progress("Find Install", -1);
  find_install_folders();
  GHLibClass* units = open_lib(&unitLib, "new_unit.dat", "new_unit.key", 0);
  // Only the unit archive and the heap can stop the start; the results of opening the menu and
  // sound archives are not looked at here.
  if (!units || !units->dataFile) return 0;
  generalHeap = plat::heap_create();
  if (!generalHeap) return 0;
  open_lib(&menuLib, "menu.dat", "menu.key", 1);
  open_lib(&soundLib, "snd.dat", "snd.key", 1);
  // Comes after put_start_values, which would otherwise overwrite the stored settings with the
  // defaults.
  read_stored_settings();
  return 1;
}

void reset_init_globals() {
  for (auto& name : terrainNames) name = nullptr;
  for (auto& name : realmNames) name = nullptr;
  seatRealms[0] = seatRealms[1] = 0;
  if (generalHeap) plat::heap_destroy(generalHeap);
  // Set to null so that a second reset does not destroy the same heap twice.
  generalHeap = nullptr;
  g_processorTypeForTests = 0;
}
