/*
 * Builds the adjacency tables of tiles and objects from two text files. For each file, load_table
 * parses line by line and collects a group until the first two characters of the name change;
 * build_adjacency_lists then turns the group into lists packed one after another. The start table
 * maps a library number to the position of its list, and one running position is carried through
 * all groups of a file.
 */
#include "editor/border_tables.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "editor/editor_message.h"
#include "editor/object_graphics.h"
#include "editor/text_table.h"
#include "editor/tile_elements.h"
#include "platform/sys/dialog.h"

std::vector<int32_t> tileAdjacency, objectAdjacency;
std::vector<int32_t> tileAdjacencyStart;
std::vector<int32_t> objectAdjacencyStart;

namespace {

constexpr size_t kMaxWords = 20;
constexpr size_t kWordLength = 9;

char opposite(char o) { return o == 'r' ? 'l' : 'r'; }

struct Table {
  const char* file;
  std::vector<int32_t>& list;
  std::vector<int32_t>& start;
  int libNumbers;
};

// Reads one file into its lists; false when it is missing or a line has too many entries.
bool load_table(const Table& t, int& dropped) {
  // Both tables are reset before the file is read, so a missing file leaves every start at -1.
  t.list.assign(kAdjacencySlots, 0);
  t.start.assign(static_cast<size_t>(t.libNumbers), -1);
  std::vector<std::string> lines;
  if (!read_table_lines(t.file, lines)) return false;
  std::vector<BorderLine> group;
  // The first line normally differs from this name and flushes an empty group, which adds nothing.
  std::string groupName = "xx";
  int32_t position = 0;
  auto flush = [&]() {
    if (!build_adjacency_lists(group, position, t.list, t.start)) ++dropped;
    group.clear();
  };
  for (const std::string& line : lines) {
    BorderLine record;
    if (!parse_border_header(line, record.libNumber, record.name)) continue;
    if (record.name.compare(0, 2, groupName, 0, 2) != 0) {
      flush();
      groupName = record.name;
    }
    if (!parse_border_line(line, record)) return false;
    // build_adjacency_lists uses the library number as an index into start without checking it, so
    // numbers out of range must be dropped here.
    if (record.libNumber < 0 || record.libNumber >= t.libNumbers || group.size() >= kBorderGroupLines) {
      ++dropped;
      continue;
    }
    group.push_back(std::move(record));
  }
  // The last group has no following name to end it.
  flush();
  return true;
}

}  // namespace

int parse_border_header(const std::string& line, int32_t& libNumber, std::string& name) {
  if (line.size() < 3 || line.compare(0, 2, "//") == 0) return 0;
  char text[256] = {};
  int number = 0;
  // %i also reads octal and hexadecimal, so "010" is 8. One field is enough: a number alone gives
  // an empty name.
  if (std::sscanf(line.c_str(), "%i %255s", &number, text) < 1) return 0;
  libNumber = number;
  name = text;
  return 1;
}

bool parse_border_line(const std::string& line, BorderLine& record) {
  char name[256] = {}, entries[256] = {};
  int number = 0;
  record.neighbours.clear();
  record.labels.clear();
  // The entries stop at the first '/', which cuts off the comment. A line without entries is valid
  // and yields an empty record.
  if (std::sscanf(line.c_str(), "%i %255s %255[^/]", &number, name, entries) < 3) return true;
  std::istringstream words(entries);
  std::string word;
  for (size_t w = 0; w < kMaxWords && words >> word; ++w) {
    if (word.size() > kWordLength) word.resize(kWordLength);
    int n = 0;
    char c = 0;
    // "12" converts one field and is a neighbour, "12r" converts two and is a label; a word of
    // another form is ignored.
    const int got = std::sscanf(word.c_str(), "%i%c", &n, &c);
    const bool label = got == 2 && (c == 'r' || c == 'l');
    if (got == 1) record.neighbours.push_back(n);
    if (label) record.labels.emplace_back(n, c);
    if (record.neighbours.size() > kBorderLineEntries || record.labels.size() > kBorderLineEntries) {
      editor_message("Zuviele Eintr\344ge in einer Zeile in KchBorder.txt", plat::MB_OK);
      return false;
    }
  }
  return true;
}

bool build_adjacency_lists(const std::vector<BorderLine>& group, int32_t& position, std::vector<int32_t>& list,
                           std::vector<int32_t>& start) {
  bool whole = true;
  for (size_t i = 0; i < group.size(); ++i) {
    std::vector<int32_t> entries;
    // With label 5r on one line and 5l on another, each line finds the other when its own turn
    // comes. Two lines sharing several labels are still listed once, thanks to the search in
    // entries.
    for (const auto& [n, o] : group[i].labels)
      for (size_t j = 0; j < group.size(); ++j) {
        if (j == i) continue;
        for (const auto& [m, p] : group[j].labels)
          if (m == n && p == opposite(o) &&
              std::find(entries.begin(), entries.end(), group[j].libNumber) == entries.end())
            entries.push_back(group[j].libNumber);
      }
    entries.insert(entries.end(), group[i].neighbours.begin(), group[i].neighbours.end());
    // A list needs one cell for its count plus its entries: at position 9997 of 10000 two entries
    // fit, three do not. A list that does not fit leaves its start untouched, and a shorter one
    // later may still fit.
    if (position + 1 + static_cast<int64_t>(entries.size()) > static_cast<int64_t>(list.size())) {
      whole = false;
      continue;
    }
    start[static_cast<size_t>(group[i].libNumber)] = position;
    list[static_cast<size_t>(position)] = static_cast<int32_t>(entries.size());
    std::copy(entries.begin(), entries.end(), list.begin() + position + 1);
    position += 1 + static_cast<int32_t>(entries.size());
  }
  return whole;
}

int load_border_tables() {
  int dropped = 0;
  // When the tile file fails, the object file is not read and its tables stay as they were.
  const bool ok = load_table({"KchBorder.txt", tileAdjacency, tileAdjacencyStart, kTileLibNumbers}, dropped) &&
                  load_table({"ObjBorder.txt", objectAdjacency, objectAdjacencyStart, kObjectLibNumbers}, dropped);
  if (dropped > 0) plat::OutputDebugString("border tables: " + std::to_string(dropped) + " lines or groups dropped\n");
  return ok ? 1 : 0;
}

void free_border_tables() {
  tileAdjacency.clear();
  objectAdjacency.clear();
  tileAdjacencyStart.clear();
  objectAdjacencyStart.clear();
}
