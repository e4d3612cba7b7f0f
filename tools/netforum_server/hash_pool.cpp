/*
 * Pool threads take jobs in posting order, run each one's work without holding the lock, and then
 * put its continuation in a second list, which run_finished() empties on its caller's thread. One
 * mutex guards both lists and the stop flag.
 */
#include "hash_pool.h"

#include <utility>

namespace nfserver {

HashPool::HashPool(int threads, std::function<void()> finished) : finished_(std::move(finished)) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { serve(); });
}

void HashPool::stop() {
  {
    std::lock_guard hold(lock_);
    stopping_ = true;
    waiting_.clear();
  }
  more_.notify_all();
  // Joined with the lock released, because a thread needs it to see the flag or to hand over its
  // last continuation.
  for (std::thread& t : threads_) t.join();
  threads_.clear();
  std::lock_guard hold(lock_);
  done_.clear();
}

void HashPool::post(std::function<void()> work, std::function<void()> then) {
  {
    std::lock_guard hold(lock_);
    waiting_.push_back({std::move(work), std::move(then)});
  }
  more_.notify_one();
}

void HashPool::run_finished() {
  std::vector<std::function<void()>> done;
  {
    std::lock_guard hold(lock_);
    // Swapped out so that the continuations run without the lock: one that calls post() would
    // otherwise deadlock.
    done.swap(done_);
  }
  for (auto& then : done) then();
}

void HashPool::serve() {
  for (;;) {
    Job job;
    {
      std::unique_lock hold(lock_);
      more_.wait(hold, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      job = std::move(waiting_.front());
      waiting_.pop_front();
    }
    job.work();
    {
      std::lock_guard hold(lock_);
      done_.push_back(std::move(job.then));
    }
    if (finished_) finished_();
  }
}

}  // namespace nfserver
