// The event table of the level file: the mission program as event 0, then the document's events
// under their numbers 1..eventCount (the numbers that kind-5 records and troop event bytes name).
#include <algorithm>

#include "editor/editor_document.h"
#include "editor/level_compiler.h"
#include "editor/mission_program.h"
#include "platform/sys/byte_order.h"

namespace {

void append_u16(std::vector<uint8_t>& out, uint16_t v) {
  uint8_t b[2];
  store_le(b, v);
  out.insert(out.end(), b, b + 2);
}

}  // namespace

void write_event_table(std::vector<uint8_t>& out) {
  const EditorDocument& d = editorDoc;
  const int32_t events = std::clamp(d.eventCount, 0, kMissionEventSlot);
  append_u16(out, static_cast<uint16_t>(events + 1));
  append_u16(out, 0);
  append_u16(out, 0);
  const std::vector<uint8_t> mission = build_mission_microcode();  // int32 length, then the code
  out.insert(out.end(), mission.begin(), mission.end());
  for (int32_t i = 1; i <= events; ++i) {
    const std::vector<uint8_t>& code = d.events[i - 1];
    append_u16(out, static_cast<uint16_t>(i));
    append_u16(out, static_cast<uint16_t>(i));
    uint8_t length[4];
    store_le(length, static_cast<int32_t>(code.size()));
    out.insert(out.end(), length, length + 4);
    out.insert(out.end(), code.begin(), code.end());
  }
}
