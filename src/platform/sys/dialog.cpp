/*
 * Passes message boxes and debug text to a replaceable back end held in an atomic pointer, and
 * converts text between code page 1252 and UTF-8. Cancelling sets one shared flag, which is tested
 * before a box reaches the back end and again by callers blocked in wait_for_box. The mutex exists
 * for those waiters: flag changes and answer notices pass through it so that no wake-up is lost.
 */
#include "platform/sys/dialog.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace plat {
namespace {

// Code points of the bytes 0x80..0x9F. The five bytes the code page leaves free map to the C1
// control of the same number, so every byte survives a round trip.
const uint16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

// Three bytes are enough because the callers pass only single bytes and table entries, all below
// 0x10000. 0x20AC becomes E2 82 AC.
void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char cp1252_from_code_point(uint32_t cp) {
  // Outside 0x80..0x9F the code page equals the code point. Inside that range only the table
  // decides: 0x81 is found at index 1 and survives, while 0x80 is not in the table and becomes
  // '?'.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh1252[i] == cp) return static_cast<char>(0x80 + i);
  return '?';
}

class StderrDialog final : public DialogBackend {
 public:
  int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) override {
    std::fprintf(stderr, "%s: %s\n", cp1252_to_utf8(caption).c_str(), cp1252_to_utf8(text).c_str());
    return default_answer(flags);
  }
  void OutputDebugString(const std::string& text) override {
    const char* dbg = std::getenv("GH2_DEBUG");
    if (dbg && *dbg) std::fputs(cp1252_to_utf8(text).c_str(), stderr);
  }
};

StderrDialog g_stderrDialog;
std::atomic<DialogBackend*> g_backend{&g_stderrDialog};

// Open boxes wait on one condition for their answer or for the cancellation.
std::mutex g_boxMutex;
std::condition_variable g_boxAnswered;
std::atomic<bool> g_cancelled{false};

}  // namespace

int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  if (g_cancelled.load()) return closed_answer(flags);
  return g_backend.load()->MessageBox(text, caption, flags);
}

void OutputDebugString(const std::string& text) { g_backend.load()->OutputDebugString(text); }

int default_answer(uint32_t flags) {
  // The low four bits hold the button set; icon and modal bits lie above them, so MB_YESNO |
  // MB_ICONQUESTION (0x24) still gives 4.
  const uint32_t kind = flags & 0xF;
  return (kind == MB_YESNO || kind == MB_YESNOCANCEL) ? IDYES : IDOK;
}

int closed_answer(uint32_t flags) {
  switch (flags & 0xF) {
    case MB_YESNO: return IDNO;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL: return IDCANCEL;
    default: return IDOK;
  }
}

void cancel_message_boxes() {
  {
    // Without the lock, a waiter could see the flag clear, miss the notification and then sleep
    // on.
    std::lock_guard<std::mutex> lock(g_boxMutex);
    g_cancelled.store(true);
  }
  g_boxAnswered.notify_all();
}

bool message_boxes_cancelled() { return g_cancelled.load(); }

void reset_message_box_cancel() {
  std::lock_guard<std::mutex> lock(g_boxMutex);
  g_cancelled.store(false);
}

bool wait_for_box(const std::function<bool()>& answered) {
  std::unique_lock<std::mutex> lock(g_boxMutex);
  // `answered` runs with g_boxMutex held, so it must not call anything here that takes that mutex.
  g_boxAnswered.wait(lock, [&] { return answered() || g_cancelled.load(); });
  // Asked again because an answer counts even when the cancellation came too.
  return answered();
}

// Taking and dropping the mutex lets a waiter that has just found `answered` false go to sleep
// first, so the notification reaches it. All waiters are woken, since they share one condition.
void notify_box_answered() {
  { std::lock_guard<std::mutex> lock(g_boxMutex); }
  g_boxAnswered.notify_all();
}

DialogBackend& stderr_dialog_backend() { return g_stderrDialog; }
DialogBackend& dialog_backend() { return *g_backend.load(); }
void set_dialog_backend(DialogBackend& backend) { g_backend.store(&backend); }

std::string cp1252_to_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 4);
  for (char ch : s) {
    auto b = static_cast<unsigned char>(ch);
    append_utf8(out, (b >= 0x80 && b < 0xA0) ? kHigh1252[b - 0x80] : b);
  }
  return out;
}

std::string utf8_to_cp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length; 0 marks a continuation byte or an impossible lead.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out += '?';  // a stray or cut-off byte
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and
    // 4.
    uint32_t cp = len == 1 ? b : b & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len]) {
      out += '?';
      ++i;
      continue;
    }
    out += cp1252_from_code_point(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

}  // namespace plat
