// Child program for the process and shared-memory tests. Modes:
//   exit N                  ends with exit code N
//   args FILE               writes each further argument on a line of FILE (host path)
//   cwd FILE                writes the current folder to FILE
//   shmread NAME FILE       writes the text at the start of shared memory NAME to FILE (exit 3 when missing)
//   shmwrite NAME TEXT      copies TEXT (with its terminating zero) into shared memory NAME (exit 3 when missing)
//   waitfile FILE           waits until FILE exists (at most 60 s; exit 4 then), then ends with 0
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "platform/sys/shm.h"

namespace {

bool write_text(const char* path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 0;
  const std::string_view mode = argv[1];
  if (mode == "exit" && argc >= 3) return std::atoi(argv[2]);
  if (mode == "args" && argc >= 3) {
    std::string text;
    for (int i = 3; i < argc; ++i) text += std::string(argv[i]) + "\n";
    return write_text(argv[2], text) ? 0 : 1;
  }
  if (mode == "cwd" && argc >= 3) {
    return write_text(argv[2], std::filesystem::current_path().string()) ? 0 : 1;
  }
  if (mode == "shmread" && argc >= 4) {
    plat::SharedMemory* shm = plat::shm_open_existing(argv[2]);
    if (!shm) return 3;
    const auto* data = static_cast<const char*>(plat::shm_data(shm));
    const std::string text(data, strnlen(data, plat::shm_size(shm)));
    plat::shm_close(shm);
    return write_text(argv[3], text) ? 0 : 1;
  }
  if (mode == "shmwrite" && argc >= 4) {
    plat::SharedMemory* shm = plat::shm_open_existing(argv[2]);
    if (!shm) return 3;
    const size_t n = std::strlen(argv[3]) + 1;
    if (n > plat::shm_size(shm)) {
      plat::shm_close(shm);
      return 1;
    }
    std::memcpy(plat::shm_data(shm), argv[3], n);
    plat::shm_close(shm);
    return 0;
  }
  if (mode == "waitfile" && argc >= 3) {
    for (int i = 0; i < 60000; ++i) {
      if (access(argv[2], F_OK) == 0) return 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 4;
  }
  std::fprintf(stderr, "sys_child: unknown mode\n");
  return 2;
}
