// Samples: IMA ADPCM blocks of any block size, and WAV and MP3 files measured and played on a voice
// of the silent mixer.
#include "fuzz_support.h"
#include "platform/sound/adpcm.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  // Opened once per process and shared by later inputs; if no driver comes back, the voice part
  // below is skipped and only decoding and measuring run.
  static plat::HDIGDRIVER driver = [] {
    plat::AIL_startup();
    plat::HDIGDRIVER d = nullptr;
    plat::AIL_waveOutOpen(&d, 22050, 16, 1);
    return d;
  }();
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 2);  // block size, sound
  uint32_t blockSize = 0;
  // Lowest byte first, with absent bytes left as zero: 10 02 gives 0x0210, or 528, and an empty
  // part gives 0.
  for (size_t i = 0; i < parts[0].size() && i < 4; ++i) blockSize |= static_cast<uint32_t>(parts[0][i]) << (8 * i);
  const fuzz::Bytes& sound = parts[1];
  std::vector<int16_t> pcm;
  plat::ima_adpcm_decode(sound.data(), sound.size(), blockSize % 65536, pcm);
  uint64_t frames = 0;
  int rate = 0;
  plat::snd::sound_file_length(sound.data(), sound.size(), &frames, &rate);
  if (plat::HSAMPLE s = driver ? plat::AIL_allocate_sample_handle(driver) : nullptr) {
    // The same bytes are offered under both names, whatever format they really hold.
    for (const char* name : {"fz.wav", "fz.mp3"}) {
      if (plat::AIL_set_named_sample_file(s, name, sound.data(), static_cast<uint32_t>(sound.size()))) {
        plat::AIL_start_sample(s);
        plat::AIL_end_sample(s);
      }
    }
    plat::AIL_init_sample(s);
    plat::AIL_set_sample_address(s, sound.data(), static_cast<uint32_t>(sound.size()));
    plat::AIL_set_sample_adpcm_block_size(s, blockSize % 65536);
    plat::AIL_start_sample(s);
    plat::AIL_end_sample(s);
    // The voice was handed a pointer into parts, which is freed on return, so the wait has to come
    // before that.
    plat::sound_wait_idle();
    plat::AIL_release_sample_handle(s);
  }
  return 0;
}
