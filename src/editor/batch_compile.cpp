/*
 * Turns a list file into pairs of names, then loads and compiles them in list order. Compiling is
 * given just the level's name and works on the document loaded before it, so each pair must finish
 * before the next starts. The result tells an unreadable file from one that is no list.
 */
#include "editor/batch_compile.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/level_compiler.h"
#include "editor/map_file.h"
#include "platform/sys/paths.h"

namespace {

// The (document, level) pairs of the list's lines.
std::vector<std::pair<std::string, std::string>> list_pairs(const std::vector<std::string>& lines) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& line : lines) {
    std::istringstream names(line);
    std::string document, level;
    if (names >> document >> level) pairs.emplace_back(document, level);
  }
  return pairs;
}

}  // namespace

BatchCompileResult batch_compile_levels(const std::string& listPath) {
  BatchCompileResult result;
  std::vector<uint8_t> bytes;
  if (!plat::read_file(listPath, bytes)) {
    result.list = BatchCompileResult::List::unreadable;
    return result;
  }
  std::vector<std::string> lines;
  // A zero byte leaves the lines empty, so the check for pairs below reports notAList.
  if (std::find(bytes.begin(), bytes.end(), uint8_t{0}) == bytes.end())
    plat::split_text_lines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), lines);
  const auto pairs = list_pairs(lines);
  if (pairs.empty()) {
    result.list = BatchCompileResult::List::notAList;
    return result;
  }
  result.pairs = static_cast<int>(pairs.size());
  // The && keeps a failed load from compiling whatever document is still in place.
  for (const auto& [document, level] : pairs)
    if (load_map_file(document) && compile_level(level)) ++result.written;
  return result;
}
