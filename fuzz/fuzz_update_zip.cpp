// Update archives: a zip unpacked into a target folder with backups, keeping the entry folders and
// not; afterwards nothing may exist outside the target and backup folders but the archive itself.
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "updater/unzip_update.h"

namespace {

namespace fs = std::filesystem;

// Every path of the scratch folder lies inside one of the allowed folders, or on the way to them,
// or is the archive. The folders lie a few levels down, so that names climbing out of them land
// where this sees them.
void check_nothing_escaped(const fs::path& root, const fs::path& archive) {
  const fs::path target = root / "game", backup = root / "backup";
  const auto inside = [](const fs::path& p, const fs::path& folder) {
    const std::string s = p.string(), f = folder.string() + "/";
    return s.compare(0, f.size(), f) == 0;
  };
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(fuzz::scratch())) {
    const fs::path p = e.path();
    const bool onTheWay = p == root || inside(root, p);
    const bool allowed = p == target || p == backup || inside(p, target) || inside(p, backup);
    if (p == archive || onTheWay || allowed) continue;
    std::fprintf(stderr, "fuzz: the update wrote outside its folders: %s\n", p.c_str());
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  fuzz::remove_scratch("upd");
  const fs::path root = fs::path(fuzz::scratch()) / "upd/one/two/three";
  const std::string archive = fuzz::write_scratch("upd/one/two/three/update.zip", data, size);
  fs::create_directories(root / "game");
  fuzz::write_scratch("upd/one/two/three/game/existing.txt", data, size < 16 ? size : 16);
  for (bool keepPaths : {true, false}) {
    UnzipRun run;
    unzip_update(archive, nullptr, (root / "game").string(), keepPaths, (root / "backup").string(), run);
    check_nothing_escaped(root, archive);
  }
  fuzz::remove_scratch("upd");
  return 0;
}
