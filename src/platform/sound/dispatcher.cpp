// The handler thread: takes the ends that the mixer reports and runs the end handlers, outside
// every lock, so a handler may set up and restart its own voice (or any other) with new data; in
// between it lets a mixer without a clock of its own catch up with the injectable clock.
#include <chrono>
#include <thread>

#include "platform/sound/sound_internal.h"

namespace plat::snd {
namespace {

// Handles one reported end. Returns the handler to call (outside every lock), or null.
EndOfSampleHandler handle_end(int channel, uint32_t tag, HSAMPLE* sample) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  DigitalDriver& driver = device();
  if (!driver.open) return nullptr;
  if (channel < kMaxSampleVoices) {
    Sample& s = driver.samples[static_cast<size_t>(channel)];
    if (!s.allocated || s.tag != tag || s.status == kSoundDone) return nullptr;
    s.status = kSoundDone;
    s.tag = 0;
    notify({SoundEvent::kSampleDone, s.index, s.rate, s.size, s.volume, s.pan, s.loops, s.name});
    *sample = &s;
    return s.handler;
  }
  if (channel == kVideoChannel) {
    if (driver.videoTag == tag) driver.videoTag = 0;
    return nullptr;
  }
  Stream& st = driver.streams[static_cast<size_t>(channel - kFirstStreamChannel)];
  if (st.open && st.tag == tag) {
    st.status = kSoundDone;
    st.tag = 0;
  }
  return nullptr;
}

}  // namespace

Dispatcher::~Dispatcher() { Stop(); }

void Dispatcher::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (thread_.joinable()) return;
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
}

void Dispatcher::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable()) return;
    stop_ = true;
  }
  cv_.notify_all();
  if (thread_.get_id() != std::this_thread::get_id())
    thread_.join();
  else
    thread_.detach();
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.clear();
}

void Dispatcher::Post(int channel, uint32_t tag) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.emplace_back(channel, tag);
  }
  cv_.notify_all();
}

void Dispatcher::SetPolling(bool polling) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    polling_ = polling;
  }
  cv_.notify_all();
}

void Dispatcher::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.clear();
}

void Dispatcher::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!thread_.joinable()) return;
  idle_.wait(lock, [this] { return (queue_.empty() && !busy_) || stop_; });
}

void Dispatcher::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    if (queue_.empty()) {
      idle_.notify_all();
      if (!polling_) {
        // A mixer with a clock of its own reports its ends: nothing to do until one comes.
        cv_.wait(lock, [this] { return !queue_.empty() || stop_ || polling_; });
        continue;
      }
      cv_.wait_for(lock, std::chrono::milliseconds(5));
      if (queue_.empty() && !stop_) {
        lock.unlock();
        AIL_serve();
        lock.lock();
      }
      continue;
    }
    const auto [channel, tag] = queue_.front();
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    HSAMPLE sample = nullptr;
    if (EndOfSampleHandler handler = handle_end(channel, tag, &sample)) handler(sample);
    lock.lock();
    busy_ = false;
  }
  idle_.notify_all();
}

void channel_finished(int channel, uint32_t tag) { dispatcher().Post(channel, tag); }

}  // namespace plat::snd
