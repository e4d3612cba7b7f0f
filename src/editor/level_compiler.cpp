// compile_level: builds the level file in memory section by section and writes it whole.
#include <cstring>
#include <memory>
#include <string>

#include "editor/editor_message.h"
#include "editor/hooks.h"
#include "editor/level_compile_build.h"
#include "editor/level_compiler.h"
#include "editor/safe_file.h"
#include "editor/visibility_limit.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/dialog.h"

namespace {

// The growing file image. It only appends, except that write_troop_section goes back into bytes to
// fill in its counts.
class FileBytes {
 public:
  std::vector<uint8_t> bytes;

  // The type of the argument decides how many bytes are written, which is why callers cast: a
  // uint16_t takes two bytes and an int32_t four.
  template <typename T>
  void put(T value) {
    uint8_t b[sizeof(T)];
    store_le(b, value);
    bytes.insert(bytes.end(), b, b + sizeof(T));
  }
  void raw(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  }
  template <typename T>
  void records(const std::vector<T>& list) {
    // The list goes out as it lies in memory, so T must already have the file's layout, without
    // padding, as the record structs assert.
    raw(list.data(), list.size() * sizeof(T));
  }
  // The terminating 0 is not written: "OBJKCH_LEN" and "OBJEKTENEU" take ten bytes each.
  void tag(const char* text) { raw(text, std::strlen(text)); }
};

void write_cells_and_records(const LevelBuild& b, FileBytes& out, size_t* countsAt) {
  const EditorDocument& d = editorDoc;
  out.put(static_cast<uint16_t>(d.mapWidth));
  out.put(static_cast<uint16_t>(d.mapHeight));
  out.records(b.cells);
  out.put(static_cast<uint16_t>(b.records.size()));
  *countsAt = out.bytes.size();
  out.put(uint16_t{0});  // T and F, filled after the troops
  out.put(uint16_t{0});
  out.records(b.records);
}

void write_element_lists(const LevelBuild& b, FileBytes& out) {
  // Only the counted part of each list is written, not all its 5,000 slots. Both counts come
  // before both lists, so a reader knows where list B starts.
  const int32_t countA = b.listA.count();
  const int32_t countB = b.listB.count();
  out.tag("OBJKCH_LEN");
  out.put(countA);
  out.put(countB);
  out.raw(b.listA.entries.data(), static_cast<size_t>(countA) * sizeof(int16_t));
  out.raw(b.listB.entries.data(), static_cast<size_t>(countB) * sizeof(int16_t));
}

void write_object_section(const LevelBuild& b, FileBytes& out) {
  out.tag("OBJEKTENEU");
  // No count precedes the cell words, unlike the three lists after them; a reader takes their
  // number from the map's width and height at the start of the file.
  for (uint32_t word : b.cellWords) out.put(word);
  out.put(static_cast<int32_t>(b.specials.size()));
  out.records(b.specials);
  out.put(static_cast<int32_t>(b.definitions.definitions.size()));
  out.records(b.definitions.definitions);
  out.put(static_cast<int32_t>(b.definitions.footprints.size()));
  out.records(b.definitions.footprints);
}

// Sections 1 to 5; false after a message when the level is refused.
bool build_sections(FileBytes& out) {
  const EditorDocument& d = editorDoc;
  // The mission program takes one of the 1,024 places, so 1,023 document events pass and 1,024 are
  // refused.
  if (d.eventCount + 1 > kMaxLevelEvents) {
    editor_message("Zu viele Events: eine Leveldatei fasst h\366chstens " + std::to_string(kMaxLevelEvents - 1) +
                       " neben dem Missionsprogramm.",
                   plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  auto b = std::make_unique<LevelBuild>();
  if (!build_level_cells(*b)) return false;
  size_t countsAt = 0;
  // The calls follow the order of the file, and the troop section must come after the cells
  // because it fills in the counts reserved there.
  write_cells_and_records(*b, out, &countsAt);
  write_element_lists(*b, out);
  if (!write_troop_section(*b, out.bytes, countsAt)) return false;
  write_event_table(out.bytes);
  write_object_section(*b, out);
  return true;
}

// The preview's seed: a hash (FNV-1a) of the level's sections, so that one document always
// compiles to the same bytes.
uint32_t preview_seed(const std::vector<uint8_t>& sections) {
  uint32_t hash = 2166136261u;
  // XOR comes before the multiplication, which wraps at 32 bits. A change in either step or in the
  // bytes hashed gives another seed, and so other preview pixels for the same document.
  for (uint8_t b : sections) hash = (hash ^ b) * 16777619u;
  return hash;
}

}  // namespace

// Nothing touches the disk until every section and the trailer are in memory, so a refused level
// returns before the write. The status text goes back to "Bereit" on both ways out.
bool compile_level(const std::string& path) {
  editorHooks.setStatusText(0, "Compiliere Level...");
  FileBytes out;
  if (!build_sections(out)) {
    editorHooks.setStatusText(0, "Bereit");
    return false;
  }
  // This must run before the trailer is built: the single-player preview tints cells by whether
  // they lie in the visibility limit. The multiplayer preview does not ask for it.
  if (!editorDoc.missionParameters.multiplayer) {
    editorHooks.setStatusText(0, "Sichtbegrenzung berechnen...");
    compute_visibility_limit();
  }
  // The seed is taken while out holds only the sections, before the trailer is appended.
  const std::vector<uint8_t> trailer = build_level_trailer(preview_seed(out.bytes));
  out.records(trailer);
  const bool written = write_file_safely(path, out.bytes);
  if (!written) {
    editor_message("Die Leveldatei " + path + " konnte nicht geschrieben werden.", plat::MB_OK | plat::MB_ICONERROR);
  }
  editorHooks.setStatusText(0, "Bereit");
  return written;
}
