/*
 * Holds the alarm flags; raising ors in one bit, resetting clears all.
 */
#include "battle/troops/alarm.h"

std::atomic<uint32_t> alarmFlags{0};

void raise_alarm(int, int, int, int) { alarmFlags.fetch_or(kAlarmRaised); }

void reset_alarm() { alarmFlags.store(0); }
