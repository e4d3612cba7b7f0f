// Sound lists: "Sounds.txt" with the sound archive it names (key and data), read into the ambient
// list; then every background row is started, adjusted and stopped through the silent mixer.
#include "core/ambient_sounds.h"
#include "core/hooks.h"
#include "core/sound_device.h"
#include "core/sound_system.h"
#include "fuzz_support.h"
#include "platform/sound/sound.h"

namespace {

std::vector<fuzz::Bytes> parts;

bool view_of_input(SoundArchiveView* out) {
  out->keys = parts[1].data();
  out->entryCount = static_cast<int32_t>(parts[1].size() / 8);
  out->data = parts[2].data();
  out->dataSize = static_cast<int32_t>(parts[2].size());
  return true;
}

void open_device() {
  static const bool done = [] {
    plat::AIL_startup();
    digitalDriver = open_digital_device();
    for (int i = 0; digitalDriver && i < MAX_SAMPLE_HANDLES; ++i) {
      sampleHandles[i] = plat::AIL_allocate_sample_handle(digitalDriver);
      if (!sampleHandles[i]) break;
      sampleCount = i + 1;
    }
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  open_device();
  parts = fuzz::split(data, size, 3);  // Sounds.txt, key, data
  fuzz::write_scratch("Scripts/Sounds.txt", parts[0]);
  coreHooks.soundArchiveView = view_of_input;
  coreHooks.ambientWindStrength = [] { return 100; };
  {
    const fuzz::InScratch inScratch;  // the list is found through the script folders
    load_ambient_sounds();
  }
  for (int row = 0; row < AMBIENT_ROWS; ++row) ambientLevels[row] = 100000;
  update_ambient_sounds();
  update_ambient_sounds();
  for (int kind = 0; kind < AMBIENT_KINDS; ++kind) {
    const int entry = random_ambient_entry(kind);
    if (entry >= 0) fuzz::touch(ambientSounds[entry].data, static_cast<size_t>(ambientSounds[entry].size));
  }
  for (int row = 0; row < AMBIENT_ROWS; ++row) stop_ambient_row(row);
  if (digitalDriver) plat::AIL_end_all_samples(digitalDriver);
  plat::sound_wait_idle();
  reset_ambient_sounds();
  return 0;
}
