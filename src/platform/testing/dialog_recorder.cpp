/*
 * Stands in for the dialog back end and keeps what callers would have shown. One recorder, made on
 * first use, serves the whole process: MessageBox and OutputDebugString fill its lists, and the
 * free functions script answers, hand out copies or clear under the same mutex. Holding is kept
 * apart in atomics, so a held box waits without the mutex and the lists stay readable.
 */
#include "platform/testing/dialog_recorder.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace plat {
namespace {

class DialogRecorder final : public DialogBackend {
 public:
  int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) override {
    int answer = default_answer(flags);
    {
      std::lock_guard<std::mutex> lock(mutex);
      boxes.push_back({text, caption, flags});
      // The answer is taken before any holding, so a box cancelled later has still used it up:
      // with {6, 7} queued, cancelling the first box leaves 7 for the next.
      if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
      }
    }
    if (!hold.load()) return answer;
    ++open;
    const bool released = wait_for_box([this] { return !hold.load(); });
    --open;
    return released ? answer : closed_answer(flags);
  }
  void OutputDebugString(const std::string& text) override {
    std::lock_guard<std::mutex> lock(mutex);
    debug.push_back(text);
  }

  std::mutex mutex;
  std::deque<int> answers;
  std::vector<MessageBoxCall> boxes;
  std::vector<std::string> debug;
  std::atomic<bool> hold{false};
  std::atomic<int> open{0};
  DialogBackend* replaced = nullptr;  // the back end in use before the recorder
};

DialogRecorder& recorder() {
  static DialogRecorder r;
  return r;
}

}  // namespace

void dialog_record(bool on) {
  DialogRecorder& r = recorder();
  const bool installed = &dialog_backend() == &r;
  // Switching on twice must not save the recorder as its own predecessor.
  if (on && !installed) {
    r.replaced = &dialog_backend();
    set_dialog_backend(r);
  } else if (!on && installed) {
    set_dialog_backend(r.replaced ? *r.replaced : stderr_dialog_backend());
  }
}

bool dialog_recording() { return &dialog_backend() == &recorder(); }

void dialog_script_answers(std::vector<int> answers) {
  DialogRecorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.answers.assign(answers.begin(), answers.end());
}

std::vector<MessageBoxCall> dialog_message_boxes() {
  DialogRecorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.boxes;
}

std::vector<std::string> dialog_debug_output() {
  DialogRecorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.debug;
}

// Leaves holding and the installed back end as they are.
void dialog_clear() {
  DialogRecorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.answers.clear();
  r.boxes.clear();
  r.debug.clear();
}

void dialog_hold_boxes(bool on) {
  // The flag falls before the notice, so a woken box finds its release condition met.
  recorder().hold.store(on);
  if (!on) notify_box_answered();
}

int dialog_open_boxes() { return recorder().open.load(); }

}  // namespace plat
