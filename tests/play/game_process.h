// A program of ours run as a child process for a walk: started in a folder with its words and
// environment, its output kept in a log file, watched until it ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace play {

class GameProcess {
 public:
  struct Options {
    std::filesystem::path program;
    std::vector<std::string> words;                        // after the program's name
    std::filesystem::path folder;                          // its current folder
    std::vector<std::pair<std::string, std::string>> env;  // set (an empty value unsets)
    std::filesystem::path log;                             // standard output and error
  };

  // False with the reason in `error` when the program could not be started.
  bool start(const Options& options, std::string& error);
  // Ends a process that still runs (SIGKILL) and reaps it.
  ~GameProcess();

  pid_t pid() const { return pid_; }
  bool running();
  void signal(int number) const;
  // The exit status once the process has ended within `limit`; a death by a signal is 128 + its
  // number. Nothing when it still runs.
  std::optional<int> wait_exit(std::chrono::milliseconds limit);
  // The sanitizer's or the run time's first report line in the log, empty when there is none.
  std::string sanitizer_report() const;
  const std::filesystem::path& log() const { return log_; }

 private:
  void reap(int status);
  pid_t pid_ = 0;
  std::optional<int> exit_;
  std::filesystem::path log_;
};

}  // namespace play
