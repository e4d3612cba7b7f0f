// The level's event scripts: entry 0 is the mission program, the others are the events of map
// objects (an event object holds its entry number in its graphic id). The level loader fills the
// table; the event code interpreter changes the scripts in place (instructions cut out, decided
// time tests) and the save game keeps them. An entry counts only while its script exists and its
// length is at least 1.
#pragma once

#include <cstdint>

constexpr int kEventScripts = 1024;
constexpr int kMissionProgram = 0;

struct EventScript {
  uint8_t* code;   // the script's bytes, owned by the level heap
  int32_t length;  // bytes in `code`
};

extern EventScript eventTable[kEventScripts];

// The script of an entry, or null when the index is outside the table or the entry does not count.
EventScript* event_script(int index);

// Forgets every entry (the scripts belong to the level heap).
void reset_event_table();
