// The editor program started as a user starts it, without a display or with GH2_HEADLESS=1 and
// without its data: it runs on Qt's offscreen platform instead of aborting, and its one message
// names the data file it did not find.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/beside_program.h"
#include "support/testsupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Exit {
  bool exited = false;  // ended by itself (not by a signal, not killed for taking too long)
  int code = -1;
  std::string err;
};

// Runs GrimEd in `folder` with the test's environment less the display and Qt platform variables,
// plus `extra`; gives up after a minute.
Exit run_editor(const fs::path& folder, const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view v(*e);
    bool dropped = false;
    for (std::string_view name : {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "GH2_HEADLESS="})
      dropped = dropped || v.starts_with(name);
    if (!dropped) env.emplace_back(v);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string program = gh2test::beside_program(GH2_GRIMED).string();
  char* argv[] = {program.data(), nullptr};
  const std::string errFile = (folder / "stderr.txt").string();
  const std::string dir = folder.string();

  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || dup2(fd, 2) < 0 || chdir(dir.c_str()) != 0) _exit(126);
    execve(program.c_str(), argv, envp.data());
    _exit(127);
  }
  Exit result;
  if (pid < 0) return result;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  result.exited = WIFEXITED(status);
  result.code = result.exited ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  result.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return result;
}

class HeadlessStartTest : public gh2test::PlatformTest {};

TEST_F(HeadlessStartTest, WithoutADisplayOrWhenToldTheEditorStartsOffscreenAndNamesTheMissingData) {
  struct Case {
    const char* name;
    std::vector<std::string> env;
  };
  const Case cases[] = {
      {"no display", {}},
      {"GH2_HEADLESS with a display that is not there", {"GH2_HEADLESS=1", "DISPLAY=:97"}},
  };
  const fs::path folder = home.path() / "leer";
  fs::create_directories(folder);
  const std::string missing = (folder / "art_grf.key").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> env = c.env;
    env.push_back("GH2_HOME=" + home.path().string());
    const Exit e = run_editor(folder, env);
    ASSERT_TRUE(e.exited) << e.err;
    EXPECT_EQ(e.code, 1) << e.err;
    EXPECT_NE(e.err.find("GrimEd: Fehler: Daten laden\nNicht gefunden: " + missing + "\n"), std::string::npos) << e.err;
  }
}

}  // namespace
