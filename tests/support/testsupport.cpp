/*
 * Scoped helpers that change process-wide state for a test: the home folder, the platform clock,
 * the dialog records and whatever a list of reset functions covers. Constructors set the state up
 * and destructors undo it, so helpers declared in one scope unwind in reverse order. The scratch
 * folder and the environment defaults belong to the whole program instead: the folder is made on
 * first use and removed at exit, the variables are set during static initialisation.
 */
#include "support/testsupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "platform/sys/paths.h"
#include "platform/sys/settings.h"
#include "support/beside_program.h"

namespace fs = std::filesystem;

namespace gh2test {

TempHome::TempHome() {
  // mkdtemp replaces the six X in place, so the template has to be a writable string.
  std::string tmpl = "/tmp/gh2home.XXXXXX";
  if (!::mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
  path_ = tmpl;
  if (const char* old = std::getenv("GH2_HOME")) {
    hadEnv_ = true;
    oldEnv_ = old;
  }
  ::setenv("GH2_HOME", path_.c_str(), 1);
  plat::set_gh2_home(path_);
  // Dropped after the home has changed, so that no setting cached under the old home is served for
  // the new one.
  plat::settings::reset_cache();
}

TempHome::~TempHome() {
  if (hadEnv_)
    ::setenv("GH2_HOME", oldEnv_.c_str(), 1);
  else
    ::unsetenv("GH2_HOME");
  plat::set_gh2_home({});
  plat::settings::reset_cache();
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

fs::path TempHome::write(const std::string& relative, const std::string& content) const {
  fs::path p = path_ / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
  return p;
}

FakeClockScope::FakeClockScope(int64_t frequency) : clock_(frequency) { plat::set_clock(&clock_); }

// Goes back to no installed clock, not to one set before this scope, so two scopes must not
// overlap.
FakeClockScope::~FakeClockScope() { plat::set_clock(nullptr); }

DialogRecorder::DialogRecorder() {
  plat::dialog_clear();
  plat::dialog_hold_boxes(false);
  plat::reset_message_box_cancel();
  plat::dialog_record(true);
}

DialogRecorder::~DialogRecorder() {
  plat::dialog_record(false);
  plat::dialog_hold_boxes(false);
  plat::reset_message_box_cancel();
  plat::dialog_clear();
}

ResetState::ResetState(std::initializer_list<Reset> resets) : resets_(resets) { run(); }

ResetState::~ResetState() { run(); }

// Runs the list front to back both times; the destructor does not reverse it.
void ResetState::run() const {
  for (Reset reset : resets_) reset();
}

namespace {

// Removes the scratch folder when the test program ends.
struct Scratch {
  fs::path path;
  ~Scratch() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

}  // namespace

fs::path scratch_dir() {
  static Scratch scratch;
  static std::once_flag once;
  std::call_once(once, [] {
    std::error_code ec;
    fs::path base = fs::current_path(ec);
    if (ec) base = fs::temp_directory_path();
    // The process id keeps test programs that run at once in one folder apart.
    scratch.path = base / ("scratch." + std::to_string(::getpid()));
    fs::create_directories(scratch.path, ec);
  });
  return scratch.path;
}

// Resolved from the running executable, so the working directory does not matter. An absolute
// `relative` replaces the folder altogether, and ".." is folded by text alone.
fs::path beside_program(const std::string& relative) {
  static const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
  return (folder / relative).lexically_normal();
}

}  // namespace gh2test

namespace {
// Every test program runs headless, with SDL's dummy drivers where a test opens the real back end;
// a value already in the environment wins.
const bool g_testEnvironment = [] {
  ::setenv("GH2_HEADLESS", "1", 0);
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
}  // namespace
