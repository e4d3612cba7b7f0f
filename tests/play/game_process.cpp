/*
 * Runs a program as a child process, its output going to a log file, and keeps its exit code.
 * While pid_ is set and exit_ is empty the child has not been reaped; polling, signalling and the
 * destructor go by that pair. An exit code appears only once running, called directly or through
 * wait_exit, has reaped the child.
 */
#include "game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace play {

bool GameProcess::start(const Options& options, std::string& error) {
  log_ = options.log;
  const int out = open(options.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    error = "cannot write " + options.log.string();
    return false;
  }
  std::vector<std::string> argv{options.program.string()};
  argv.insert(argv.end(), options.words.begin(), options.words.end());
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(options.folder.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : options.env) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    // The copies made by dup2 lack O_CLOEXEC, so they survive execv while out itself closes.
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    // start still returns true when execv fails; the failure shows later as exit code 127, or 126
    // for the folder.
    _exit(127);
  }
  close(out);
  if (pid < 0) {
    error = "cannot start " + options.program.string();
    return false;
  }
  pid_ = pid;
  exit_.reset();
  return true;
}

GameProcess::~GameProcess() {
  if (pid_ && !exit_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// A child ended by a signal gives 128 plus its number: SIGKILL (9) reads as 137.
void GameProcess::reap(int status) { exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

bool GameProcess::running() {
  if (!pid_ || exit_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    reap(status);
    return false;
  }
  return true;
}

void GameProcess::signal(int number) const {
  // A reaped child's pid may belong to another process, hence the exit_ check.
  if (pid_ && !exit_) kill(pid_, number);
}

std::optional<int> GameProcess::wait_exit(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Empty when the limit passed first or nothing was started.
  return exit_;
}

std::string GameProcess::sanitizer_report() const {
  std::ifstream in(log_);
  for (std::string line; std::getline(in, line);)
    if (line.find("ERROR: AddressSanitizer") != std::string::npos ||
        line.find("ERROR: LeakSanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos ||
        line.find("WARNING: ThreadSanitizer") != std::string::npos)
      return line;
  return {};
}

}  // namespace play
