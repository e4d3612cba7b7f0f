/*
 * Gives fuzz targets a process-wide environment and helpers for cutting up input, handling scratch
 * files and reading results byte by byte. The scratch path and the clock are shared state: init()
 * fills in the path and installs the clock, so it has to run before the file helpers or InScratch
 * are used. Both last until the process exits, and files stay between inputs unless a target
 * removes or overwrites them.
 */
#include "fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/sound/mixer.h"
#include "platform/sys/addrwin.h"
#include "platform/sys/clock.h"
#include "platform/sys/dialog.h"
#include "platform/sys/paths.h"
#include "platform/sys/sanitizer.h"

#if GH2_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace fuzz {
namespace {

std::string scratchDir;
plat::FakeClock fakeClock;

// Boxes are answered at once and nothing is printed: a target reports many of them.
class QuietDialogs : public plat::DialogBackend {
 public:
  int MessageBox(const std::string&, const std::string&, uint32_t flags) override {
    return plat::default_answer(flags);
  }
  void OutputDebugString(const std::string&) override {}
};

// The address-window heaps must poison what they free whenever the build runs under
// AddressSanitizer, or faults inside them go unseen.
void check_heap_poisoning() {
#if GH2_ADDRESS_SANITIZER
  plat::Heap* heap = plat::heap_create();
  void* p = plat::heap_alloc(heap, 64);
  plat::heap_free(heap, p);
  // Only the address 32 bytes into the freed 64-byte block is queried; the memory itself is not
  // read.
  if (!__asan_address_is_poisoned(static_cast<char*>(p) + 32)) {
    std::fprintf(stderr, "fuzz: the private heaps do not poison freed blocks under AddressSanitizer\n");
    std::abort();
  }
  plat::heap_destroy(heap);
#endif
}

}  // namespace

void init() {
  static const bool done = [] {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/gh2fuzz.XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    scratchDir = pattern;
    setenv("GH2_HEADLESS", "1", 1);
    setenv("GH2_HOME", scratchDir.c_str(), 1);
    // Static, so the back end outlives this lambda.
    static QuietDialogs dialogs;
    plat::set_dialog_backend(dialogs);
    plat::set_clock(&fakeClock);
    plat::snd::set_mixer_backend(plat::snd::make_silent_mixer);
    check_heap_poisoning();
    // The folder goes when the process ends.
    std::atexit([] { std::filesystem::remove_all(scratchDir); });
    return true;
  }();
  (void)done;
}

const std::string& scratch() { return scratchDir; }

plat::FakeClock& clock() { return fakeClock; }

InScratch::InScratch() : old_(std::filesystem::current_path()) { std::filesystem::current_path(scratchDir); }
InScratch::~InScratch() { std::filesystem::current_path(old_); }

std::string write_scratch(const std::string& name, const uint8_t* data, size_t size) {
  const std::filesystem::path path = std::filesystem::path(scratchDir) / name;
  std::filesystem::create_directories(path.parent_path());
  if (!plat::write_file(path.string(), data, size)) std::abort();
  return path.string();
}

void remove_scratch(const std::string& name) {
  // With an error code the removal does not throw, so a file that is already gone does no harm.
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(scratchDir) / name, ec);
}

std::vector<Bytes> split(const uint8_t* data, size_t size, size_t parts) {
  std::vector<Bytes> out;
  // Yields one entry per requested part even when the input runs out, so targets can index the
  // result unchecked. With two parts, 02 00 00 00 41 asks for 2 bytes, gets the single 41, and
  // leaves the last part empty.
  for (size_t i = 0; i + 1 < parts; ++i) {
    uint32_t n = 0;
    const size_t head = size < 4 ? size : 4;
    std::memcpy(&n, data, head);  // little-endian hosts only, like the game
    data += head;
    size -= head;
    const size_t take = n < size ? n : size;
    out.emplace_back(data, data + take);
    data += take;
    size -= take;
  }
  out.emplace_back(data, data + size);
  return out;
}

// Volatile, so the compiler cannot drop the reads whose sum nobody uses.
volatile uint8_t touchSum;

void touch(const void* p, size_t n) {
  const auto* b = static_cast<const volatile uint8_t*>(p);
  for (size_t i = 0; i < n; ++i) touchSum = static_cast<uint8_t>(touchSum + b[i]);
}

}  // namespace fuzz
