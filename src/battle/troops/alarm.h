// The alarm that wakes hidden troops: event objects whose script starts with the hidden-troop
// opcode act once bit 0 of `alarmFlags` is set. It lives for one battle.
#pragma once

#include <atomic>
#include <cstdint>

constexpr uint32_t kAlarmRaised = 1;

extern std::atomic<uint32_t> alarmFlags;

// Sets the alarm bit; who raised it and where does not matter.
void raise_alarm(int troop, int col, int row, int kind);
// Clears the alarm (battle start).
void reset_alarm();
