// What the fuzz targets share: one set-up per process (headless back ends, a scratch folder as
// GH2_HOME, a quiet dialog back end, a clock that stands still) and inputs made
// of parts. An input of n parts holds n - 1 parts as a 32-bit little-endian length and its bytes;
// the last part takes what is left. A length past the end cuts the part there (the seeds written by
// gh2_mktestdata use the same layout).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/clock.h"

namespace fuzz {

using Bytes = std::vector<uint8_t>;

// Once per process; later calls do nothing.
void init();
// The standing clock that init() installs; targets advance it themselves.
plat::FakeClock& clock();
// Host path of the scratch folder (the current folder).
const std::string& scratch();
// The scratch folder as the current folder while the object lives (libFuzzer reads its corpus by
// the paths it was given, so the folder is changed for a call only).
class InScratch {
 public:
  InScratch();
  ~InScratch();
  InScratch(const InScratch&) = delete;
  InScratch& operator=(const InScratch&) = delete;

 private:
  std::filesystem::path old_;
};

// Writes the bytes to a file of the scratch folder (folders in the name are made); its host path.
std::string write_scratch(const std::string& name, const uint8_t* data, size_t size);
inline std::string write_scratch(const std::string& name, const Bytes& b) {
  return write_scratch(name, b.data(), b.size());
}
// Removes a file or folder of the scratch folder with everything in it.
void remove_scratch(const std::string& name);
std::vector<Bytes> split(const uint8_t* data, size_t size, size_t parts);

// Reads every byte, so AddressSanitizer sees an over-read.
void touch(const void* p, size_t n);

}  // namespace fuzz
