/*
 * Holds a fixed table of text lines in which a null text_ entry marks a free slot. Add copies into
 * the first free slot, and Expire, Remove and Clear free slots by nulling that pointer alone, so
 * buffers_ and expiry_ keep old values that count for nothing until Add overwrites them.
 */
#include "core/message_ticker.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/game_clock.h"

CMessageTicker messageTicker;

CMessageTicker::CMessageTicker() {
  for (int i = 0; i < MAX_LINES; ++i) {
    expiry_[i] = 0;
    text_[i] = nullptr;
    buffers_[i][0] = 0;
  }
}

int CMessageTicker::Add(const char* text, int32_t duration) {
  if (text == nullptr || *text == 0) return -1;
  std::lock_guard<plat::CriticalSection> hold(lock_);
  for (int i = 0; i < MAX_LINES; ++i) {
    if (text_[i] != nullptr) continue;
    // Longer text is cut to 255 characters, which leaves buffers_[i][255] for the terminator.
    const size_t len = strnlen(text, LINE_SIZE - 1);
    std::memcpy(buffers_[i], text, len);
    buffers_[i][len] = 0;
    text_[i] = buffers_[i];
    // Added at second 100 with duration 5, a line gets 106: Expire(105) keeps it, Expire(106)
    // frees it. A negative value is stored unchanged because Expire skips it.
    expiry_[i] = duration < 0 ? duration : gameClock.GetSeconds() + duration + 1;
    return i;
  }
  return -1;
}

void CMessageTicker::Expire(int32_t now) {
  std::lock_guard<plat::CriticalSection> hold(lock_);
  for (int i = 0; i < MAX_LINES; ++i) {
    if (text_[i] != nullptr && expiry_[i] >= 0 && now >= expiry_[i]) text_[i] = nullptr;
  }
}

void CMessageTicker::Remove(int index) {
  if (index < 0 || index >= MAX_LINES) return;
  std::lock_guard<plat::CriticalSection> hold(lock_);
  text_[index] = nullptr;
}

void CMessageTicker::Clear() {
  std::lock_guard<plat::CriticalSection> hold(lock_);
  for (char*& t : text_) t = nullptr;
}

const char* CMessageTicker::GetLine(int index) {
  if (index < 0 || index >= MAX_LINES) return nullptr;
  std::lock_guard<plat::CriticalSection> hold(lock_);
  return text_[index];
}

void CMessageTicker::CopyLines(char out[MAX_LINES][LINE_SIZE]) {
  std::lock_guard<plat::CriticalSection> hold(lock_);
  for (int i = 0; i < MAX_LINES; ++i) {
    out[i][0] = '\0';
    if (text_[i]) std::snprintf(out[i], LINE_SIZE, "%s", text_[i]);
  }
}
