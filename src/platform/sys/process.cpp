/*
 * Turns a Windows-style command line into a child process and follows that child until it ends.
 * process_start splits the line, finds the program file and spawns it, then returns a Process that
 * the other calls take until process_close frees it. The exit status can be collected from the
 * system just once, so poll_exit stores it in the Process under its mutex, and the waiting,
 * testing and closing calls all go through that function. A child still running at process_close
 * is handed to a detached thread.
 */
#include "platform/sys/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/sys/clock.h"
#include "platform/sys/last_error.h"
#include "platform/sys/paths.h"
#include "platform/sys/thread.h"

extern char** environ;

namespace plat {

// ---------------------------------------------------------------------------------------------
// Command lines

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> split_command_line(std::string_view s) {
  std::vector<std::string> words;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && blank(s[i])) ++i;
  if (i == n) return words;

  // The program name: quotes group, backslashes are plain characters.
  std::string prog;
  bool quoted = false;
  // An unclosed quote makes the program name run to the end of the line. A lone "" gives an empty
  // name, which process_start refuses.
  while (i < n && (quoted || !blank(s[i]))) {
    if (s[i] == '"')
      quoted = !quoted;
    else
      prog += s[i];
    ++i;
  }
  words.push_back(std::move(prog));

  for (;;) {
    while (i < n && blank(s[i])) ++i;
    if (i == n) break;
    std::string word;
    bool inQuote = false;
    while (i < n && (inQuote || !blank(s[i]))) {
      const char c = s[i];
      if (c == '\\') {
        size_t count = 0;
        while (i < n && s[i] == '\\') {
          ++count;
          ++i;
        }
        // With three backslashes and a quote, count is 3: one backslash and a literal quote are
        // added. With two, one backslash is added and the quote is left for the next round, where
        // it opens or closes a group.
        if (i < n && s[i] == '"') {
          word.append(count / 2, '\\');
          if (count % 2) {
            word += '"';
            ++i;
          }
        } else {
          word.append(count, '\\');
        }
      } else if (c == '"') {
        // Inside quotes a doubled quote adds one quote and the group stays open, so "a""b" gives
        // a"b.
        if (inQuote && i + 1 < n && s[i + 1] == '"') {
          word += '"';
          i += 2;
        } else {
          inQuote = !inQuote;
          ++i;
        }
      } else {
        word += c;
        ++i;
      }
    }
    // Pushed even when empty, so that "" reaches the program as an empty argument.
    words.push_back(std::move(word));
  }
  return words;
}

// ---------------------------------------------------------------------------------------------
// Processes

struct Process {
  // Set before the pointer is handed out and not changed later, so process_id reads it without the
  // lock; m guards exited and exitCode.
  pid_t pid = 0;
  std::mutex m;
  bool exited = false;
  int exitCode = 259;  // STILL_ACTIVE
};

namespace {

constexpr int kStillActive = 259;

bool is_file(const std::string& host) {
  struct stat sb {};
  return stat(host.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
}

bool ends_with_exe(std::string_view w) {
  if (w.size() < 4) return false;
  std::string_view tail = w.substr(w.size() - 4);
  // Setting bit 0x20 lowers an ASCII letter, so .EXE and .Exe match too.
  return tail[0] == '.' && (tail[1] | 0x20) == 'e' && (tail[2] | 0x20) == 'x' && (tail[3] | 0x20) == 'e';
}

// The host file of the program word, or empty when there is none.
std::string find_program(std::string_view word) {
  // The name as given is tried first, so an existing "prog.exe" wins over "prog".
  std::string host = host_path(word).string();
  if (is_file(host)) return host;
  if (ends_with_exe(word)) {
    host = host_path(word.substr(0, word.size() - 4)).string();
    if (is_file(host)) return host;
  }
  return {};
}

// Collects the exit status without blocking; true once the process has ended. Lock held.
bool poll_exit(Process* p) {
  // A collected pid may be given to another process, so it must not be waited for again.
  if (p->exited) return true;
  int status = 0;
  // A result of 0 means the child still runs; neither branch below applies and exitCode stays 259.
  const pid_t r = waitpid(p->pid, &status, WNOHANG);
  if (r == p->pid) {
    p->exited = true;
    if (WIFEXITED(status))
      p->exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
      p->exitCode = 128 + WTERMSIG(status);
    else
      p->exitCode = 0;
  } else if (r < 0 && errno == ECHILD) {
    p->exited = true;  // reaped elsewhere: the code is lost
    p->exitCode = 0;
  }
  return p->exited;
}

}  // namespace

Process* process_start(std::string_view commandLine, std::string_view workDir) {
  const std::vector<std::string> words = split_command_line(commandLine);
  if (words.empty() || words[0].empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  const std::string program = find_program(words[0]);
  if (program.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  std::string dir;
  if (!workDir.empty()) {
    dir = host_path(workDir).string();
    struct stat sb {};
    if (stat(dir.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) {
      SetLastError(ERROR_DIRECTORY);
      return nullptr;
    }
  }

  // The pointers lead into program and words, which must stay alive and unchanged until
  // posix_spawn returns.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (size_t i = 1; i < words.size(); ++i) argv.push_back(const_cast<char*>(words[i].c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Changes the folder in the child only; this process keeps its own.
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error code itself, hence rc and not errno.
  if (rc != 0) {
    set_last_error_from_errno(rc);
    return nullptr;
  }
  auto* p = new Process;
  p->pid = pid;
  SetLastError(ERROR_SUCCESS);
  return p;
}

bool process_exited(Process* p) {
  if (!p) return false;
  std::lock_guard<std::mutex> lock(p->m);
  return poll_exit(p);
}

uint32_t process_wait(Process* p, uint32_t ms) {
  if (!p) return WAIT_FAILED;
  if (process_exited(p)) return WAIT_OBJECT_0;
  if (ms == 0) return WAIT_TIMEOUT;
  // The end of a child is polled once per millisecond; finite waits are measured on the clock (on a
  // fake clock each round advances it by 1 ms, so a time-out passes without real waiting).
  Clock& c = clock();
  const bool real = &c == &real_clock();
  const auto realDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  const int64_t start = c.Counter();
  // For example, 250 ms at a frequency of 1000000 is 250000 ticks.
  const int64_t ticks = static_cast<int64_t>(ms) * c.Frequency() / 1000;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (process_exited(p)) return WAIT_OBJECT_0;
    if (ms == INFINITE) continue;
    if (real) {
      if (std::chrono::steady_clock::now() >= realDeadline) return WAIT_TIMEOUT;
    } else {
      c.Sleep(1);
      if (process_exited(p)) return WAIT_OBJECT_0;
      if (c.Counter() - start >= ticks) return WAIT_TIMEOUT;
    }
  }
}

int process_exit_code(Process* p) {
  if (!p) return kStillActive;
  std::lock_guard<std::mutex> lock(p->m);
  poll_exit(p);
  return p->exitCode;
}

int process_id(const Process* p) { return p ? static_cast<int>(p->pid) : 0; }

void process_close(Process* p) {
  if (!p) return;
  bool ended;
  {
    // The inner block releases the lock before delete destroys its mutex.
    std::lock_guard<std::mutex> lock(p->m);
    ended = poll_exit(p);
  }
  if (!ended) {
    // The process goes on; its status is collected when it ends so it leaves no zombie behind.
    const pid_t pid = p->pid;
    // Takes the pid by value, because p is deleted while the thread may still be waiting.
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }
  delete p;
}

}  // namespace plat
