/*
 * Tries device settings one after another until one opens, then passes the driver to the video
 * player and loads the unit sound table before returning it.
 */
#include "core/sound_device.h"

#include <string>

#include "core/event_sound.h"
#include "platform/video/video.h"

plat::HDIGDRIVER open_digital_device() {
  plat::AIL_set_preference(plat::kPrefUseWaveOut, 0);
  int rate = 22050;
  int bits = 16;
  // The steps are 22050 Hz at 16 bits, 11025 at 16, 22050 at 8 and 11025 at 8; the next halving
  // gives 5512 with bits already 8, which ends the loop. Switching to wave-out repeats the current
  // step once and stays on for the rest.
  while (rate >= 11025) {
    plat::HDIGDRIVER driver = nullptr;
    if (plat::AIL_waveOutOpen(&driver, rate, bits, 1) == 0 && driver) {
      const std::string text = "Device: " + plat::AIL_digital_configuration(driver);
      if (plat::AIL_get_preference(plat::kPrefUseWaveOut) || text.find("Emulated") == std::string::npos) {
        plat::video_set_sound_driver(driver);
        load_unit_sound_table();
        return driver;
      }
      // An emulated device of the preferred kind: the wave-out path plays better.
      plat::AIL_waveOutClose(driver);
      plat::AIL_set_preference(plat::kPrefUseWaveOut, 1);
      continue;
    }
    if (!plat::AIL_get_preference(plat::kPrefUseWaveOut)) {
      plat::AIL_set_preference(plat::kPrefUseWaveOut, 1);
      continue;
    }
    rate /= 2;
    if (rate < 11025 && bits == 16) {
      rate = 22050;
      bits = 8;
    }
  }
  return nullptr;
}
