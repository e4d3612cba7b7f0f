#include "platform/d3d/render_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::d3d {
namespace {

constexpr int kMaxThreads = 64;

// GH2_RENDER_THREADS when it is a number 1..64, else the processor count.
int configured_threads() {
  if (const char* v = std::getenv("GH2_RENDER_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    if (end != v && *end == '\0' && n >= 1 && n <= kMaxThreads) return static_cast<int>(n);
  }
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxThreads);
}

std::atomic<int> g_override{0};

// How long a worker out of work watches for the next job before it sleeps: a device's jobs come in
// bursts (the batches of a frame), and waking a sleeping thread costs the caller a system call.
constexpr auto kWatch = std::chrono::microseconds(100);

class Pool {
 public:
  void start(TileJob* job, int helpers) {
    helpers = std::min(helpers, kMaxThreads - 1);
    if (helpers <= 0) return;
    int wake;
    {
      std::lock_guard lock(mutex_);
      while (static_cast<int>(workers_.size()) < helpers)
        workers_.emplace_back([this, index = static_cast<int>(workers_.size())] { run(index); });
      jobs_.push_back(Entry{job, helpers, 0, true});
      generation_.fetch_add(1, std::memory_order_release);
      wake = std::min(helpers, sleepers_);
    }
    // Only as many as the job asks for: on a busy machine each worker woken for nothing watches
    // for work on a processor the caller could have had.
    for (int i = 0; i < wake; ++i) work_.notify_one();
  }

  void close(TileJob* job) {
    std::lock_guard lock(mutex_);
    auto it = find(job);
    if (it != jobs_.end()) it->open = false;
  }

  void retire(TileJob* job) {
    std::unique_lock lock(mutex_);
    auto it = find(job);
    if (it == jobs_.end()) return;
    it->open = false;
    left_.wait(lock, [&] { return it->joined == 0; });
    jobs_.erase(it);
  }

 private:
  struct Entry {
    TileJob* job;
    int helpers;  // how many workers may join it
    int joined;   // how many are inside it
    bool open;    // it may still have unclaimed tiles
  };

  std::list<Entry>::iterator find(TileJob* job) {
    return std::find_if(jobs_.begin(), jobs_.end(), [job](const Entry& e) { return e.job == job; });
  }
  std::list<Entry>::iterator wanting() {
    return std::find_if(jobs_.begin(), jobs_.end(), [](const Entry& e) { return e.open && e.joined < e.helpers; });
  }

  // Whether a job came after `seen` within the watch.
  bool watch(uint64_t seen) const {
    const auto until = std::chrono::steady_clock::now() + kWatch;
    for (int i = 0;; ++i) {
      if (generation_.load(std::memory_order_acquire) != seen) return true;
      if (i % 64 == 63 && std::chrono::steady_clock::now() > until) return false;
#if defined(__x86_64__)
      __builtin_ia32_pause();
#endif
    }
  }

  // A worker's life: joins a job that wants more hands, draws its tiles until none is left
  // unclaimed, watches for the next job for a while and sleeps when none comes.
  void run(int index) {
    std::unique_lock lock(mutex_);
    for (;;) {
      auto it = wanting();
      if (it == jobs_.end()) {
        const uint64_t seen = generation_.load(std::memory_order_relaxed);
        lock.unlock();
        const bool more = watch(seen);
        lock.lock();
        if (more) continue;
        ++sleepers_;
        work_.wait(lock, [&] { return generation_.load(std::memory_order_relaxed) != seen; });
        --sleepers_;
        continue;
      }
      ++it->joined;
      TileJob* job = it->job;
      const int hand = 1 + index % it->helpers;
      lock.unlock();
      while (job->draw_next(hand)) {
      }
      lock.lock();
      it->open = false;  // nothing left to claim: no other worker needs to join
      if (--it->joined == 0) left_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_, left_;
  std::list<Entry> jobs_;  // entries stay where they are while a worker is inside one
  std::vector<std::thread> workers_;
  std::atomic<uint64_t> generation_{0};  // counts the jobs started
  int sleepers_ = 0;
};

// The workers wait for jobs for the whole life of the process; the pool is never taken down, so
// that a device destroyed late (a static one) still finds it.
Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

}  // namespace

int render_threads() {
  static const int configured = configured_threads();
  const int o = g_override.load(std::memory_order_relaxed);
  return o > 0 ? o : configured;
}

void set_render_threads(int threads) {
  g_override.store(std::clamp(threads, 0, kMaxThreads), std::memory_order_relaxed);
}

void pool_start(TileJob* job, int helpers) { pool().start(job, helpers); }

void pool_close(TileJob* job) { pool().close(job); }

void pool_retire(TileJob* job) { pool().retire(job); }

}  // namespace plat::d3d
