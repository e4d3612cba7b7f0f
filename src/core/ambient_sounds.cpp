/*
 * Turns the lines of a text list into a table of background samples grouped by kind, and keeps a
 * few rows of them playing at a loudness that follows the battle view. load_ambient_sounds empties
 * the table and hands each recognised line to parse_ambient_list, which stores pointers into the
 * sound archive. From then on update_ambient_sounds passes the rows to adjust_ambient_row, which
 * starts a row that has no handle and otherwise only sets its volume. Wind, water and forest rows
 * renew themselves through restart_row when a sample ends. The row's handle links the two paths: a
 * sample whose index the row no longer holds is not restarted.
 */
#include "core/ambient_sounds.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "base/globals.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "core/game_clock.h"
#include "core/hooks.h"
#include "core/sound_system.h"
#include "data/match_keyword.h"
#include "data/script_stream.h"
#include "platform/sys/crt_rand.h"

AmbientSound ambientSounds[MAX_AMBIENT_SOUNDS];
int32_t ambientFirst[AMBIENT_KINDS];
int32_t ambientCount[AMBIENT_KINDS];
AmbientRow ambientRows[AMBIENT_ROWS];
int32_t ambientLevels[AMBIENT_ROWS];
int32_t birdCallTime = 0;

namespace {

struct AmbientKey {
  const char* key;
  int kind;
};
// In the order the lines are matched.
constexpr AmbientKey kAmbientKeys[] = {
    {"Feuer:", AMBIENT_FIRE},
    {"Wind:", AMBIENT_WIND},
    {"Wald:", AMBIENT_FOREST},
    {"Wasser:", AMBIENT_WATER},
    {"Gewitter:", AMBIENT_THUNDER},
    {"Wasserfall:", AMBIENT_WATERFALL},
    {"WaldNacht:", AMBIENT_FOREST_NIGHT},
    {"Hoele:", AMBIENT_CAVE},
    {"Lava:", AMBIENT_LAVA},
    {"Tuerauf:", AMBIENT_DOOR},
    {"Torauf:", AMBIENT_GATE},
    {"Schalter:", AMBIENT_SWITCH},
};

constexpr int kBirdCallDay = 60049;
constexpr int kBirdCallNight = 60222;

bool battle_stopping() { return (controlFlags.load() & CF_STOP_BATTLE) != 0; }

// A volume of the list, clamped to 0..127 as it is read: every later sum and product of volumes
// then stays small.
int32_t read_volume(const char* text) {
  const long v = std::strtol(text, nullptr, 10);
  return static_cast<int32_t>(std::clamp(v, 0L, 127L));
}

// Characters of one line of "Sounds.txt" as the script stream hands it out.
constexpr int kSoundsLineLimit = 1023;

// Restarts the row's own handle with a new random entry of the kind, keeping its loudness.
void restart_row(plat::HSAMPLE handle, int kind, int row, plat::EndOfSampleHandler handler) {
  if (battle_stopping()) return;
  std::lock_guard<plat::CriticalSection> lock(sampleLock);
  // A row that was reset or stopped has let go of this handle: its sample just ends.
  const int index = sample_handle_index(handle);
  if (index < 0 || ambientRows[row].handle.load() != index) return;
  const int entry = random_ambient_entry(kind);
  if (entry < 0) {
    ambientRows[row].handle = AMBIENT_NO_HANDLE;  // the next update starts the row afresh
    return;
  }
  int volume = plat::AIL_sample_volume(handle);
  const int oldVolume = ambientSounds[ambientRows[row].entry.load()].volume;
  // The current volume already contains the row's level and the background volume, so only the
  // entry's share is exchanged: 40 with an old entry of 80 and a new one of 100 gives 50. An old
  // volume of 0 cannot be divided out, so the current volume stays.
  if (oldVolume != 0) volume = volume * ambientSounds[entry].volume / oldVolume;
  int32_t size = ambientSounds[entry].size;
  const uint8_t* data = resolve_sound_entry(ambientSounds[entry].data, &size);
  if (!data) {
    ambientRows[row].handle = AMBIENT_NO_HANDLE;
    return;
  }
  // The exchange above can leave the range: 100 with an old entry of 10 and a new one of 127 gives
  // 1270, hence the clamp.
  load_sample_handle(handle, data, size, std::clamp(volume, 0, 127), 64, 1);
  plat::AIL_start_sample(handle);
  plat::AIL_register_EOS_callback(handle, handler);
  // Stored last, because the old entry's volume is needed above; the next restart and
  // adjust_ambient_row both read the volume of the entry noted here.
  ambientRows[row].entry = static_cast<uint8_t>(entry);
}

}  // namespace

// Appends to the table from its first free entry. In "60050,90; 60051" the first piece gets volume
// 90 and the second, having no comma, the default 80. A piece the archive cannot supply takes up
// no entry, and pieces beyond a full table are dropped.
void parse_ambient_list(const char* text, int kind) {
  if (!text || kind < 0 || kind >= AMBIENT_KINDS) return;
  SoundArchiveView view;
  const bool haveArchive = get_sound_archive(&view);
  int free = 0;
  while (free < MAX_AMBIENT_SOUNDS && ambientSounds[free].data) ++free;
  ambientFirst[kind] = free;
  const char* piece = text;
  while (free < MAX_AMBIENT_SOUNDS) {
    const char* end = std::strchr(piece, ';');
    const std::string part(piece, end ? static_cast<size_t>(end - piece) : std::strlen(piece));
    const int index = std::atoi(part.c_str());
    int32_t offset = 0, length = 0;
    // The length must exceed the head so that some sample data remains. Testing the offset against
    // dataSize first keeps the subtraction positive, and subtracting avoids the overflow that
    // offset + length could cause.
    if (haveArchive && sound_entry_key(view, index, &offset, &length) && length > SOUND_ENTRY_HEAD && offset > 23 &&
        offset < view.dataSize && length <= view.dataSize - offset) {
      const size_t comma = part.find(',');
      // Points into the archive view without copying, so the archive data must outlive the table.
      ambientSounds[free].data = view.data + offset + SOUND_ENTRY_HEAD;
      ambientSounds[free].size = length - SOUND_ENTRY_HEAD;
      ambientSounds[free].volume =
          comma == std::string::npos ? AMBIENT_DEFAULT_VOLUME : read_volume(part.c_str() + comma + 1);
      ++ambientCount[kind];
      while (free < MAX_AMBIENT_SOUNDS && ambientSounds[free].data) ++free;
    }
    if (!end) break;
    piece = end + 1;
  }
}

// The table is cleared before the file is opened, so a failed open leaves no entries and the rows
// stay silent.
void load_ambient_sounds() {
  std::fill(std::begin(ambientFirst), std::end(ambientFirst), 0);
  std::fill(std::begin(ambientCount), std::end(ambientCount), 0);
  for (AmbientSound& s : ambientSounds) s = AmbientSound{};
  // Read like every script: the loose file of the script folders, else the built-in copy; the
  // stream trims the lines and cuts "//" comments.
  CScriptStream stream;
  if (!stream.Open("Sounds.txt")) return;
  char line[kSoundsLineLimit + 1];
  while (stream.ReadLine(line, kSoundsLineLimit)) {
    for (const AmbientKey& k : kAmbientKeys) {
      if (const char* rest = match_keyword(line, k.key, ':')) {
        parse_ambient_list(rest, k.kind);
        break;
      }
    }
  }
  stream.Close();
}

int random_ambient_entry(int kind) {
  if (kind < 0 || kind >= AMBIENT_KINDS || ambientCount[kind] <= 0) return -1;
  int entry = ambientFirst[kind];
  // A first entry of 4 and a count of 3 pick 4, 5 or 6; a single entry draws no random number.
  if (ambientCount[kind] >= 2) entry += plat::rand() % ambientCount[kind];
  // A kind given on several lines counts entries that lie before its last line's start, so the
  // pick can land past the list or on a free entry: nothing plays then.
  if (entry < 0 || entry >= MAX_AMBIENT_SOUNDS || !ambientSounds[entry].data) return -1;
  return entry;
}

int ambient_row_volume(int entry, int row, int volume) {
  const int entryVolume = ambientSounds[entry].volume;
  // With an entry of 80 and a background volume of 127, -1 gives 10160 >> 7 = 79, while a volume
  // of 64 gives 650240 >> 14 = 39. A volume of 128 equals passing -1.
  const int base =
      volume == -1 ? entryVolume * backgroundVolume.load() >> 7 : volume * entryVolume * backgroundVolume.load() >> 14;
  const int divisor = screenWidth == 1024 ? 600 : 400;
  // A base of 79 at level 200 with divisor 400 gives 39. The product is taken in 64 bits so a high
  // level cannot overflow it, and from the divisor upwards the base is the ceiling.
  const int scaled = static_cast<int>(static_cast<int64_t>(base) * ambientLevels[row] / divisor);
  return std::min(base, scaled);
}

void start_ambient_row(int kind, int row, int volume) {
  if (row < 0 || row >= AMBIENT_ROWS) return;
  const int entry = random_ambient_entry(kind);
  if (entry < 0) return;
  const int rowVolume = ambient_row_volume(entry, row, volume);
  const int handle = play_ambient_sound(ambientSounds[entry].data, ambientSounds[entry].size, rowVolume, 64, -1, 1);
  // The handle must be in the row before the end handler is registered below, since restart_row
  // ignores a sample whose index differs from the row's.
  ambientRows[row].handle = handle < 0 ? AMBIENT_NO_HANDLE : static_cast<uint8_t>(handle);
  ambientRows[row].entry = static_cast<uint8_t>(entry);
  if (handle < 0) return;
  plat::EndOfSampleHandler handler = kind == AMBIENT_WIND     ? on_wind_sample_end
                                     : kind == AMBIENT_WATER  ? on_water_sample_end
                                     : kind == AMBIENT_FOREST ? on_forest_sample_end
                                                              : nullptr;
  if (handler) plat::AIL_register_EOS_callback(sample_handle(handle), handler);
}

void adjust_ambient_row(int kind, int row, int volume) {
  if (row < 0 || row >= AMBIENT_ROWS) return;
  const uint8_t handle = ambientRows[row].handle.load();
  if (handle == AMBIENT_NO_HANDLE) {
    start_ambient_row(kind, row, volume);
    return;
  }
  if (plat::HSAMPLE h = sample_handle(handle)) {
    plat::AIL_set_sample_volume(h, ambient_row_volume(ambientRows[row].entry.load(), row, volume));
  }
}

// Lets go of the handle first and then mutes the sample, which is not ended here; if it has an end
// handler, that finds the row changed and starts nothing.
void stop_ambient_row(int row) {
  if (row < 0 || row >= AMBIENT_ROWS) return;
  const uint8_t handle = ambientRows[row].handle.exchange(AMBIENT_NO_HANDLE);
  if (plat::HSAMPLE h = sample_handle(handle)) plat::AIL_set_sample_volume(h, 0);
}

void update_ambient_sounds() {
  if (battle_stopping()) return;
  const int wind = coreHooks.ambientWindStrength();
  // A negative strength counts as 0, which silences the row; strength 64 doubles to 128, the full
  // volume.
  adjust_ambient_row(AMBIENT_WIND, ROW_WIND, 2 * std::max(wind, 0));
  adjust_ambient_row(AMBIENT_WATER, ROW_WATER, -1);
  const int now = gameClock.GetSeconds();
  // The forest level must stay above 50 for at least 11 seconds before a call is tried, with a
  // chance of 10 in 60. The time is marked anew after each try, played or not, so failed tries are
  // also spaced out. Hours 21 to 6 use the night call.
  if (ambientLevels[ROW_FOREST] <= 50) {
    birdCallTime = now;
  } else if (now - birdCallTime > 10) {
    if (plat::rand() % 60 < 10) {
      const int hour = coreHooks.ambientHour();
      play_effect_sound(nullptr, hour < 7 || hour > 20 ? kBirdCallNight : kBirdCallDay, 127, 64, -1, 1);
    }
    birdCallTime = now;
  }
  adjust_ambient_row(AMBIENT_FOREST, ROW_FOREST, -1);
  // Unlike the other rows, fire gives up its handle when its level falls to 1 or 0, so its return
  // picks a new random entry.
  if (ambientLevels[ROW_FIRE] > 1) {
    adjust_ambient_row(AMBIENT_FIRE, ROW_FIRE, -1);
  } else if (ambientRows[ROW_FIRE].handle.load() != AMBIENT_NO_HANDLE) {
    stop_ambient_row(ROW_FIRE);
  }
}

void on_wind_sample_end(plat::HSAMPLE handle) { restart_row(handle, AMBIENT_WIND, ROW_WIND, on_wind_sample_end); }

void on_water_sample_end(plat::HSAMPLE handle) { restart_row(handle, AMBIENT_WATER, ROW_WATER, on_water_sample_end); }

void on_forest_sample_end(plat::HSAMPLE handle) {
  // The kind is chosen at each restart, so a change of darkness is heard only once the current
  // sample has ended.
  const int kind = (uiFlags.load() & UF_DARKNESS) ? AMBIENT_FOREST_NIGHT : AMBIENT_FOREST;
  restart_row(handle, kind, ROW_FOREST, on_forest_sample_end);
}

// Does not touch the samples themselves: those still playing run out, and their end handlers no
// longer find their index in the row.
void reset_ambient_rows() {
  for (AmbientRow& r : ambientRows) {
    r.handle = AMBIENT_NO_HANDLE;
    r.entry = 0;
  }
  std::fill(std::begin(ambientLevels), std::end(ambientLevels), 0);
}

// With all counts at 0 random_ambient_entry returns -1, so no row can start until the table is
// filled again.
void reset_ambient_sounds() {
  for (AmbientSound& s : ambientSounds) s = AmbientSound{};
  std::fill(std::begin(ambientFirst), std::end(ambientFirst), 0);
  std::fill(std::begin(ambientCount), std::end(ambientCount), 0);
  reset_ambient_rows();
  birdCallTime = 0;
}
