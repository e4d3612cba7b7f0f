// A stand-in for the updater that the hand-over test starts: by GH2_STUB_MODE it takes the record
// over ("take": copies its bytes to GH2_STUB_OUT, then sets Init), ends at once ("exit"), or runs
// without taking it until the game lets the record go ("hang").
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/sys/shm.h"
#include "updater/update_info.h"

int main() {
  const char* mode = std::getenv("GH2_STUB_MODE");
  if (!mode || std::strcmp(mode, "exit") == 0) return 0;
  const char* name = std::getenv("GH2_STUB_SHM");
  if (std::strcmp(mode, "hang") == 0) {
    // Runs until the game has given the record up (after its wait and box), at most a minute, so a
    // slow machine cannot end the stand-in before the game's wait has run out.
    for (int i = 0; i < 1200; ++i) {
      plat::SharedMemory* shm = name ? plat::shm_open_existing(name) : nullptr;
      if (!shm) return 0;
      plat::shm_close(shm);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }
  const char* out = std::getenv("GH2_STUB_OUT");
  plat::SharedMemory* shm = name ? plat::shm_open_existing(name) : nullptr;
  if (!shm || !out) return 1;
  void* record = plat::shm_data(shm);
  if (std::FILE* f = std::fopen(out, "wb")) {
    std::fwrite(record, 1, kUpdateInfoSize, f);
    std::fclose(f);
  }
  update_info_set_init(record, 1);
  plat::shm_close(shm);
  return 0;
}
