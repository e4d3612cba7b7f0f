/*
 * Keeps text calls in one process-wide list behind a mutex; readers get a copy, so later calls
 * don't change it.
 */
#include "platform/testing/text_recorder.h"

#include <mutex>

namespace plat::gdi {
namespace {

constexpr size_t kMaxCalls = 100000;

std::mutex g_mutex;
std::vector<TextCall> g_calls;

}  // namespace

void record_text_call(const TextCall& call) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // A full list drops new calls until it is cleared.
  if (g_calls.size() < kMaxCalls) g_calls.push_back(call);
}

std::vector<TextCall> recorded_text_calls() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_calls;
}

void clear_text_calls() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_calls.clear();
}

}  // namespace plat::gdi
