/*
 * Loads a whole text file from the start folder and cuts it into lines in one pass over its bytes;
 * a failed read is reported through note_missing_data and leaves the list empty.
 */
#include "editor/text_table.h"

#include <cstdint>

#include "editor/editor_paths.h"
#include "editor/missing_data.h"
#include "platform/sys/paths.h"

namespace {
constexpr size_t kLineLimit = 254;  // a 255-character read buffer with its terminating zero
}

bool read_table_lines(const std::string& name, std::vector<std::string>& lines) {
  lines.clear();
  enter_data_folder("");
  std::vector<uint8_t> bytes;
  if (!plat::read_file(name, bytes)) {
    note_missing_data(name);
    return false;
  }
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = at;
    while (end < bytes.size() && bytes[end] != '\n') ++end;
    if (end == bytes.size()) break;  // no line end: not used
    size_t stop = end;
    // One CR directly before the LF goes; the stop > at test keeps an empty line from looking at
    // the byte before its own start.
    if (stop > at && bytes[stop - 1] == '\r') --stop;
    std::string line(reinterpret_cast<const char*>(bytes.data()) + at, stop - at);
    if (line.size() > kLineLimit) line.resize(kLineLimit);
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return true;
}
