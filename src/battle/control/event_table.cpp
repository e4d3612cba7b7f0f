/*
 * Stores the script table, with a lookup that filters out entries not in use and a reset that
 * frees no memory.
 */
#include "battle/control/event_table.h"

EventScript eventTable[kEventScripts];

EventScript* event_script(int index) {
  if (index < 0 || index >= kEventScripts) return nullptr;
  EventScript& e = eventTable[index];
  return e.code != nullptr && e.length >= 1 ? &e : nullptr;
}

void reset_event_table() {
  for (EventScript& e : eventTable) e = EventScript{nullptr, 0};
}
