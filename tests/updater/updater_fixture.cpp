/*
 * Prepares what the updater tests feed the program and collects what it leaves behind. Archives
 * are written with one fixed time stamp; the program then runs in a forked child whose standard
 * output goes to a temporary file, from which the parent takes the status texts and the paused
 * time after the child has ended. File and shared memory names join the process id and a counter,
 * so test processes running side by side do not meet. A failed ASSERT in a helper ends only that
 * helper, and its caller runs on.
 */
#include "updater_fixture.h"
#include "support/beside_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <minizip/zip.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace updtest {

// struct tm counts years from 1900 and months from 0, so May 2004 becomes 104 and 4. timegm takes
// the fields as UTC whatever zone the test runs in.
int64_t entry_time_utc() {
  struct tm t {};
  t.tm_year = kYear - 1900;
  t.tm_mon = kMonth - 1;
  t.tm_mday = kDay;
  t.tm_hour = kHour;
  t.tm_min = kMinute;
  t.tm_sec = kSecond;
  return static_cast<int64_t>(timegm(&t));
}

void make_zip(const fs::path& path, const std::vector<ZipEntry>& entries) {
  fs::create_directories(path.parent_path());
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zf, nullptr) << path;
  for (const ZipEntry& e : entries) {
    zip_fileinfo info{};
    // The month counts from 0 here too, but minizip takes the full year, without the 1900 offset.
    info.tmz_date = {kSecond, kMinute, kHour, kDay, kMonth - 1, kYear};
    // Method 0 stores the bytes as they are, which damage_file needs to find them in the archive.
    ASSERT_EQ(zipOpenNewFileInZip(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, e.stored ? 0 : Z_DEFLATED,
                                  e.stored ? 0 : Z_DEFAULT_COMPRESSION),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zf, e.content.data(), static_cast<unsigned>(e.content.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
  }
  ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

void damage_file(const fs::path& path, const std::string& needle) {
  std::string data = read_text(path);
  size_t at = data.find(needle);
  ASSERT_NE(at, std::string::npos);
  // Flipping one bit ('D' becomes 'd') keeps all lengths and headers intact, so only the entry's
  // checksum no longer fits. The first match is changed, so `needle` must not occur earlier in the
  // file.
  data[at] = static_cast<char>(data[at] ^ 0x20);
  write_text(path, data);
}

// A missing file reads as an empty string, not as an error.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_text(const fs::path& path, const std::string& text, fs::perms perms) {
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the permissions are set on the
  // finished file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  if (perms != fs::perms::none) fs::permissions(path, perms);
}

int64_t mtime_of(const fs::path& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtime);
}

RunResult run_updater(const std::vector<std::string>& args, const fs::path& workDir, const std::string& shmName) {
  static std::atomic<int> counter{0};
  const fs::path outFile =
      fs::temp_directory_path() / ("gh2upd_out_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  // Everything the child needs is prepared before the fork.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    // The inherited zone is replaced by UTC: zip times carry no zone, and file times can then be
    // compared with entry_time_utc().
    if (v.starts_with("TZ=")) continue;
    env.emplace_back(v);
  }
  env.push_back("TZ=UTC");
  std::vector<char*> envp;
  // Pointers are taken only once `env` is complete, since a growing vector would move its strings.
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  // The test's copy of the program takes the shared memory name before the command line.
  std::string program = gh2test::beside_program(UPDATER_PATH).string();
  std::string shm = shmName;
  std::vector<std::string> words = args;
  std::vector<char*> argv{program.data(), shm.data()};
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const std::string dir = workDir.string();
  const std::string out = outFile.string();

  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Leaves by _exit so that the child does not run the test program's own exit handlers. 126
    // means the setup failed, 127 that the program could not be started.
    if (fd < 0 || dup2(fd, 1) < 0 || chdir(dir.c_str()) != 0) _exit(126);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  RunResult r;
  int status = 0;
  // The exit code stays -1 if the fork failed or a signal ended the child.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  r.out = read_text(outFile);
  fs::remove(outFile);
  // The last match is used because the line closes the output. The 8 skips "\npaused ", and atol
  // stops at " ms".
  if (size_t at = r.out.rfind("\npaused "); at != std::string::npos) r.pausedMs = std::atol(r.out.c_str() + at + 8);
  return r;
}

int count_of(const std::string& out, const std::string& text) {
  int n = 0;
  // Moving on by one character also counts overlapping matches: "aa" occurs twice in "aaa".
  for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
  return n;
}

bool wait_for_file(const fs::path& path) {
  // 2000 tries of 5 ms give about ten seconds of real time.
  for (int i = 0; i < 2000; ++i) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

std::string unique_shm_name() {
  static std::atomic<int> counter{0};
  return "gh2_updtest_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

}  // namespace updtest
