// A few threads for the password hashes: a hash takes a large part of a second, so the logins of
// many players at once must not wait for each other on the serving thread. A piece of work runs on
// a pool thread; its continuation runs afterwards on the thread that takes the finished work.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace nfserver {

class HashPool {
 public:
  // `finished` is called on a pool thread after each piece of work (it wakes the serving thread).
  HashPool(int threads, std::function<void()> finished);
  ~HashPool() { stop(); }
  // Waits for the work in progress; work not begun and continuations not taken are dropped.
  void stop();
  HashPool(const HashPool&) = delete;
  HashPool& operator=(const HashPool&) = delete;

  void post(std::function<void()> work, std::function<void()> then);
  // Runs the continuations of the finished work, in the order it finished, on the caller's thread.
  void run_finished();

 private:
  struct Job {
    std::function<void()> work, then;
  };
  void serve();

  std::function<void()> finished_;
  std::mutex lock_;
  std::condition_variable more_;
  std::deque<Job> waiting_;
  std::vector<std::function<void()>> done_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace nfserver
