// The message ticker: up to 15 short lines in the lower left corner of the battle view, each
// removed at a given game second or kept until removed. Any thread may add lines; every operation
// holds the ticker's own lock.
#pragma once

#include <cstdint>

#include "platform/sys/thread.h"

class CMessageTicker {
 public:
  static constexpr int MAX_LINES = 15;
  static constexpr int LINE_SIZE = 256;  // 255 characters and the terminating zero

  CMessageTicker();

  // Puts the text into the first free line and returns its index; -1 for a null or empty text or
  // when every line is in use. A negative duration keeps the line until it is removed; else it
  // expires duration + 1 game seconds from now.
  int Add(const char* text, int32_t duration);
  // Frees every line whose expiry is not negative and not later than `now`.
  void Expire(int32_t now);
  // Frees one line when the index is valid and the line is in use.
  void Remove(int index);
  void Clear();
  // Copies the text of every line into `out` under the lock, an empty text for a free line (no line
  // in use is empty). The battle view draws the ticker from this copy (draw_message_ticker).
  void CopyLines(char out[MAX_LINES][LINE_SIZE]);

  // The text of a line in use, or null.
  const char* GetLine(int index);

 private:
  int32_t expiry_[MAX_LINES];
  char* text_[MAX_LINES];
  char buffers_[MAX_LINES][LINE_SIZE];
  plat::CriticalSection lock_;
};

extern CMessageTicker messageTicker;
