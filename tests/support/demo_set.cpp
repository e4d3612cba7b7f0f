#include "support/demo_set.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "demodata/demo_dataset.h"
#include "platform/sys/paths.h"
#include "platform/sys/settings.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace gh2test {

namespace {

// The set written under `home` as its own GH2_HOME, as gh2_demodata writes it: the level compiler
// finds the set's archives through the registry values of the home it compiles in.
bool write_into_own_home(const fs::path& home) {
  const fs::path current = plat::gh2_home();
  const char* env = std::getenv("GH2_HOME");
  const std::string oldEnv = env ? env : "";
  ::setenv("GH2_HOME", home.c_str(), 1);
  plat::set_gh2_home(home);
  plat::settings::reset_cache();
  const bool written = demodata::write_demo_dataset(home.string());
  if (env)
    ::setenv("GH2_HOME", oldEnv.c_str(), 1);
  else
    ::unsetenv("GH2_HOME");
  plat::set_gh2_home(current);
  plat::settings::reset_cache();
  return written;
}

}  // namespace

bool write_demo_set(const fs::path& home) {
  static std::mutex lock;
  static bool written = false;
  static const fs::path source = scratch_dir() / "demo_set";
  std::lock_guard hold(lock);
  if (!written) written = write_into_own_home(source);
  if (!written) return false;
  std::error_code ec;
  fs::copy(source / "drive_c", home / "drive_c", fs::copy_options::recursive | fs::copy_options::overwrite_existing,
           ec);
  return !ec && demodata::store_demo_settings();
}

}  // namespace gh2test
