#include "editor/editor_ini.h"

#include <cstdint>
#include <cstdlib>

#include "editor/editor_options.h"
#include "editor/editor_paths.h"
#include "editor/safe_file.h"
#include "platform/sys/paths.h"

const char* const kEditorIniName = "GrimEd.ini";

namespace {

constexpr int kFolderLines = 4;
constexpr int kOptionLines = 15;

// The options of lines 5..19; null for the two unused lines.
int32_t* const kOptionLine[kOptionLines] = {
    &wholeBigTiles, &autoTransitions, &randomTiles,       &showTransitions,    &mainAnimation,
    &mouseScroll,   &magnetSnap,      &showAdjacentTiles, &keepHeight,         nullptr,
    nullptr,        &autosaveOn,      &autosaveMinutes,   &overviewVisibility, &libraryFormation};

std::string* const kFolderLine[kFolderLines] = {&mapFolder, &libraryFolder, &levelFolder, &imageFolder};

// Cuts the next line off `text`: false when nothing is left. `ended` tells whether the line had
// its line end, which is not part of the line.
bool next_line(std::string_view& text, std::string_view& line, bool& ended) {
  if (text.empty()) return false;
  const size_t end = text.find('\n');
  ended = end != std::string_view::npos;
  line = text.substr(0, ended ? end : text.size());
  text.remove_prefix(ended ? end + 1 : text.size());
  if (ended && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

// One integer as "%i" reads it; false when the line holds none.
bool parse_int(std::string_view line, int32_t& value) {
  const std::string s(line);
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 0);
  if (end == s.c_str()) return false;
  value = static_cast<int32_t>(static_cast<uint32_t>(v));
  return true;
}

}  // namespace

int read_editor_ini(std::string_view text) {
  std::string_view line;
  bool ended = false;
  for (std::string* folder : kFolderLine) {
    if (!next_line(text, line, ended)) {
      *folder = startFolder;
      continue;
    }
    if (!ended && !line.empty()) line.remove_suffix(1);
    *folder = line.substr(0, kEditorPathSize - 1);
  }
  for (int32_t* option : kOptionLine) {
    if (!next_line(text, line, ended)) break;
    int32_t value = 0;
    if (parse_int(line, value) && option != nullptr) *option = value;
  }
  magnetSnap = 0;
  return 1;
}

std::string write_editor_ini() {
  std::string out;
  for (const std::string* folder : kFolderLine) out += *folder + "\n";
  for (const int32_t* option : kOptionLine) out += std::to_string(option != nullptr ? *option : 0) + "\n";
  return out;
}

int save_editor_ini() {
  const std::string path = startFolder + "\\" + kEditorIniName;
  const std::string content = write_editor_ini();
  return write_file_safely(path, content.data(), content.size()) ? 1 : 0;
}
