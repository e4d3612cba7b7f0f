// Test support: a temporary GH2_HOME per test, the fake clock, and the recorders of message boxes
// and debugger output.
#pragma once

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sys/clock.h"
#include "platform/sys/dialog.h"
#include "platform/testing/dialog_recorder.h"

namespace gh2test {

// A fresh, empty GH2_HOME for the life of the object (also set in the environment, so child processes
// see it); removed afterwards. The settings cache is dropped on entry and exit.
class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // $GH2_HOME/drive_c
  std::filesystem::path drive_c() const { return path_ / "drive_c"; }
  // Writes a file under the home (folders made as needed) and returns its host path.
  std::filesystem::path write(const std::string& relative, const std::string& content) const;

 private:
  std::filesystem::path path_;
  std::string oldEnv_;
  bool hadEnv_ = false;
};

// Installs a fake clock for the life of the object and puts the real one back afterwards.
class FakeClockScope {
 public:
  explicit FakeClockScope(int64_t frequency = 1000000);
  ~FakeClockScope();
  FakeClockScope(const FakeClockScope&) = delete;
  FakeClockScope& operator=(const FakeClockScope&) = delete;
  plat::FakeClock& clock() { return clock_; }

 private:
  plat::FakeClock clock_;
};

// Records message boxes and debugger output for the life of the object.
class DialogRecorder {
 public:
  DialogRecorder();
  ~DialogRecorder();
  DialogRecorder(const DialogRecorder&) = delete;
  DialogRecorder& operator=(const DialogRecorder&) = delete;
};

// Puts the global state of the given libraries back to its start values (each library's one
// reset_<library>_state) when the object is made and again when it goes, so a test neither sees
// nor leaves behind what another test changed. Resets run in the order given.
//   gh2test::ResetState state{reset_core_state, reset_base_state};
class ResetState {
 public:
  using Reset = void (*)();
  ResetState(std::initializer_list<Reset> resets);
  ~ResetState();
  ResetState(const ResetState&) = delete;
  ResetState& operator=(const ResetState&) = delete;

 private:
  void run() const;
  std::vector<Reset> resets_;
};

// The usual fixture: a temporary home and the recorders.
class PlatformTest : public ::testing::Test {
 protected:
  TempHome home;
  DialogRecorder dialogs;
};

// Polls `done` under `lock` every millisecond until it holds or `ms` milliseconds of real time
// have passed; whether it held. For state that threads of the code under test change without a
// signal to wait on.
template <class Mutex, class Pred>
bool wait_locked(Mutex& lock, Pred done, uint32_t ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    {
      std::lock_guard hold(lock);
      if (done()) return true;
    }
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A folder of test data generated for this test program (under the build tree, removed at exit).
std::filesystem::path scratch_dir();

}  // namespace gh2test
