/*
 * Carries the shared setting words between the registry and memory around a battle. Two small
 * templates do the transfers, passing each word through an unsigned 32-bit value. Reading loads
 * the stored words first and masks them afterwards, so the masked bits end up off whatever the
 * registry held. Writing stores the words as they stand at that moment.
 */
#include "ui/menu/battle_settings.h"

#include <atomic>
#include <cstdint>

#include "base/registry.h"
#include "base/shared_flags.h"
#include "core/sound_system.h"
#include "display/frame_present.h"
#include "view/view_inputs.h"

namespace {

constexpr uint32_t kKeptUiBit = 0x80;
// Debug overlay (0x1) and the other drawing aids a battle starts without.
constexpr uint32_t kClearedRenderOptions = 0x1 | 0x800 | 0x1000 | 0x4000 | 0x10000;
constexpr uint32_t kClearedUiFlags = 0x4 | UF_SCREENSHOT;
constexpr uint32_t kClearedRunFlags = RF_COMMAND_BAR_BAND | RF_MOVIE_CAPTURE;

template <typename T>
void read_word(const char* name, std::atomic<T>& word) {
  // The current value goes in as the default, so a missing registry entry stores the same number
  // back.
  uint32_t value = static_cast<uint32_t>(word.load());
  read_registry_dword(name, &value);
  word.store(static_cast<T>(value));
}

template <typename T>
void write_word(const char* name, const std::atomic<T>& word) {
  write_registry_dword(name, static_cast<uint32_t>(word.load()));
}

struct Volume {
  const char* name;
  std::atomic<int32_t>* word;
};
const Volume kVolumes[] = {{"GH2_VOL_SFX", &sfxVolume},
                           {"GH2_VOL_BGR", &backgroundVolume},
                           {"GH2_VOL_SPR", &speechVolume},
                           {"GH2_VOL_MEN", &menuVolume},
                           {"GH2_VOL_MUS", &musicVolume}};

}  // namespace

void read_battle_settings() {
  // Taken first, because the next read overwrites the word.
  const uint32_t uiBefore = uiFlags.load();
  read_word(kUiFlagsValue, uiFlags);
  read_word(kRunFlagsValue, runFlags);
  read_word("GH2_SND_ONOFF", soundFlags);
  read_word("GH2_info_on", renderOptions);
  for (const Volume& v : kVolumes) read_word(v.name, *v.word);
  // The bit is only added here: 0x80 before and 0x01 read give 0x81, and a stored 0x80 stays even
  // if it was clear before.
  if (uiBefore & kKeptUiBit) plat::flags_set(uiFlags, kKeptUiBit);
  // A stored 0x1803 comes out as 0x2.
  renderOptions.fetch_and(~kClearedRenderOptions);
  plat::flags_clear(uiFlags, kClearedUiFlags);
  plat::flags_clear(runFlags, kClearedRunFlags);
  fogOfWar = 0;
}

void write_battle_settings() {
  write_word("GH2_FogOfWar", fogOfWar);
  write_word(kUiFlagsValue, uiFlags);
  write_word(kRunFlagsValue, runFlags);
  write_word("GH2_SND_ONOFF", soundFlags);
  write_word("GH2_info_on", renderOptions);
  for (const Volume& v : kVolumes) write_word(v.name, *v.word);
}
