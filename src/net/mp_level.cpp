/*
 * Loads the trailer at the end of a level file, checks its tag and, when the session has custom
 * settings, overwrites the copy with them; the file itself is only read. Names become paths
 * through level_path, which does not judge them, so a peer's name has to go through
 * is_plain_level_name first.
 */
#include "net/mp_level.h"

#include <cstdio>
#include <cstring>

#include "base/globals.h"
#include "base/text_search.h"
#include "net/game_session.h"
#include "net/socketcomm.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/paths.h"

namespace {

// The closing zero is compared too, so the tag takes five bytes.
constexpr char kInfoTag[5] = {'I', 'N', 'F', 'O', 0};
constexpr int kFlatValues = 21;
constexpr int16_t kFlatValue = 750;
// Offsets within LevelInfo::settings (LevelInfo + 2016).
enum : int {
  kFog = 0,
  kFogStability = 1,
  kWeather = 2,
  kWeatherStability = 3,
  kWindStrength = 4,
  kWindStability = 5,
  kWindDirection = 6,
  // Takes two bytes, 7 and 8; the unit classes then fill one byte per slot, 9 to 11.
  kStartTime = 7,
  kUnitClasses = 9,
  kFlatStart = 12,
};

bool read_tail(const char* path, LevelTrailer* out) {
  std::FILE* f = std::fopen(plat::host_path(path).string().c_str(), "rb");
  if (!f) return false;
  // In a file shorter than the trailer the seek would land before its start and fails.
  const bool ok = std::fseek(f, -static_cast<long>(kLevelTrailerBytes), SEEK_END) == 0 &&
                  std::fread(out, 1, kLevelTrailerBytes, f) == kLevelTrailerBytes;
  std::fclose(f);
  return ok;
}

void apply_own_settings(LevelInfo& info, const GameSettings& g, int slots) {
  uint8_t* s = info.settings;
  for (int slot = 0; slot < slots; ++slot) {
    s[kUnitClasses + slot] = g.unitClasses[slot];
    info.partySides[slot] = g.realm[slot];
    // Gold passes through a signed 16-bit value, so 0xFFFF arrives as -1.
    info.partyGold[slot] = static_cast<int32_t>(static_cast<int16_t>(g.gold[slot]));
  }
  // Fills 21 two-byte values, bytes 12 to 53.
  for (int i = 0; i < kFlatValues; ++i) store_le<int16_t>(s + kFlatStart + 2 * i, kFlatValue);
  s[kFog] = g.fog;
  s[kFogStability] = g.fogStability;
  store_le<uint16_t>(s + kStartTime, g.startTime);
  s[kWeather] = g.weather;
  s[kWeatherStability] = g.weatherStability;
  s[kWindDirection] = g.windDirection;
  s[kWindStability] = g.windStability;
  s[kWindStrength] = g.windStrength;
}

}  // namespace

bool is_plain_level_name(const char* name, size_t size) {
  if (!name) return false;
  // Without a zero within size, strnlen returns size and the name is refused before the string
  // searches could run past its end.
  const size_t length = strnlen(name, size);
  if (length == 0 || length >= size) return false;
  if (std::strpbrk(name, "\\/:")) return false;
  return std::strstr(name, "..") == nullptr;
}

bool level_path(char* out, size_t size, const char* name) {
  if (!out || size == 0) return false;
  if (name && join_path_into(out, size, saveDir, name)) return true;
  out[0] = 0;
  return false;
}

int read_mp_level_trailer(const char* name, LevelTrailer* out) {
  char path[kLevelPathSize];
  if (!name || !out || !level_path(path, sizeof path, name) || !read_tail(path, out)) return 0;
  if (std::memcmp(out->info.tag, kInfoTag, sizeof kInfoTag) != 0) return 0;
  int slots = 0;
  // Counted before the overlay, so the result reflects the file's realms and not the settings'.
  for (uint8_t realm : out->info.partySides) slots += realm != 0;
  if (gameSession.settings.custom) apply_own_settings(out->info, gameSession.settings, slots == 3 ? 3 : 2);
  return slots;
}

void get_local_ip_text(char* out) {
  // The pointer is loaded once, so the test and the call use the same object.
  if (CSocketComm* comm = gameComm.load()) comm->GetLocalIpText(out);
}
