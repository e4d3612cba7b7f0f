// The trailer of the level file: the 310 x 310 preview, then the 2100-byte LevelInfo.
#include <algorithm>
#include <cstring>

#include "editor/editor_document.h"
#include "editor/level_compile_build.h"
#include "editor/mission_program.h"
#include "editor/scaled_map_images.h"
#include "platform/sys/byte_order.h"

namespace {

// These byte positions are the file's layout of LevelInfo, and fields butt against each other.
// Gold, for example, takes three int32 values at 2004, 2008 and 2012 and ends where the fog byte
// starts at 2016.
constexpr size_t kNameAt = 0, kGeneralAt = 50, kSpecialAt = 1600;
constexpr size_t kSidesAt = 2000, kVictoryAt = 2003, kGoldAt = 2004, kFogAt = 2016, kStartTimeAt = 2023;
constexpr size_t kTroopKindsAt = 2025, kMultiplayerAt = 2070, kTagAt = 2095;
constexpr int kInfoParties = 3;
constexpr uint8_t kLastVictoryCondition = 5;

// A text field: the text up to its size, the field's last byte always 0.
void put_text(uint8_t* info, size_t at, const char* text, size_t size) {
  // At most size - 1 bytes are copied and no terminator is written, so the field ends in 0 only
  // because the caller hands over a zeroed info.
  const size_t n = strnlen(text, size - 1);
  std::memcpy(info + at, text, n);
}

void fill_level_info(uint8_t (&info)[kLevelInfoSize]) {
  const EditorDocument& d = editorDoc;
  const MissionParameters& m = d.missionParameters;
  put_text(info, kNameAt, d.levelName, kLevelNameSize);
  put_text(info, kGeneralAt, d.generalDescription, kGeneralDescriptionSize);
  put_text(info, kSpecialAt, d.specialDescription, kSpecialDescriptionSize);
  for (int p = 0; p < kInfoParties; ++p) {
    info[kSidesAt + p] = m.partySide[p] & 0x0F;
    store_le(info + kGoldAt + 4 * p, static_cast<int32_t>(m.gold[p]));
    info[kTroopKindsAt + p] = m.troopKinds[p];
  }
  // A condition number above 5 is stored as 0; 0 to 5 pass unchanged.
  info[kVictoryAt] = m.mainVictoryCondition > kLastVictoryCondition ? 0 : m.mainVictoryCondition;
  const uint8_t weather[7] = {m.fogStrength,  m.fogVariability,  m.weather,      m.weatherVariability,
                              m.windStrength, m.windVariability, m.windDirection};
  // The order of the array is the order in the file: seven bytes at 2016 to 2022, directly before
  // the two-byte start time at 2023.
  std::memcpy(info + kFogAt, weather, sizeof weather);
  store_le(info + kStartTimeAt, static_cast<int16_t>(m.startTime));
  info[kMultiplayerAt] = m.multiplayer ? 1 : 0;
  const std::vector<uint8_t> mission = build_mission_microcode();
  // The first four bytes of the mission are its int32 length, so the scan starts behind them.
  scan_mission_microcode(mission.data() + 4, mission.size() - 4, info);
  // Five bytes take in the terminating 0 and fill 2095 to 2099, the end of the 2100-byte block.
  std::memcpy(info + kTagAt, "INFO", 5);
}

}  // namespace

std::vector<uint8_t> build_level_trailer(uint32_t previewSeed) {
  // The size is fixed at 194,300: 310 x 310 pixels of two bytes give 192,200, and LevelInfo adds
  // 2,100. The zero fill keeps that layout, with an all-zero picture, when no preview could be
  // rendered.
  std::vector<uint8_t> trailer(kLevelTrailerBytes, 0);
  if (EditorPicturePtr preview = render_level_preview(kLevelPreviewSize, previewSeed)) {
    for (int32_t y = 0; y < kLevelPreviewSize; ++y) {
      for (int32_t x = 0; x < kLevelPreviewSize; ++x) {
        store_le(trailer.data() + 2 * (static_cast<size_t>(y) * kLevelPreviewSize + x), preview->at(x, y));
      }
    }
  }
  uint8_t info[kLevelInfoSize] = {};
  fill_level_info(info);
  std::memcpy(trailer.data() + kLevelTrailerBytes - kLevelInfoSize, info, kLevelInfoSize);
  return trailer;
}
