/*
 * Fills a list box with file names found by its pattern. rebuild_file_list searches twice, first
 * to size the buffer and then to pass each name through level_listed and loadable before
 * insert_sorted places it. The items lie back to back as NUL-terminated strings, so reaching one
 * means stepping over those before it. The play mode and pattern of the last rebuild are kept in
 * globals that all list boxes share, and decide whether the next call can keep its items.
 */
#include "ui/menu/menu_file_list.h"

#include <strings.h>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "base/shared_flags.h"
#include "data/level_load.h"
#include "platform/sys/addrwin.h"
#include "platform/sys/paths.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"

namespace {

constexpr uint32_t kSkippedAttributes[] = {0x10, 0x2, 0x4, 0x1000};

bool skipped(const plat::FindEntry& e) {
  // The whole attribute value must equal an entry; bits are not tested singly, so a combined value
  // such as 0x12 is not skipped.
  for (uint32_t a : kSkippedAttributes)
    if (e.attributes == a) return true;
  return false;
}

std::vector<std::string> matching_names(const char* pattern) {
  std::vector<std::string> names;
  for (const plat::FindEntry& e : plat::find_files(pattern)) {
    if (skipped(e)) continue;
    const size_t slash = e.name.find_last_of('\\');
    names.push_back(slash == std::string::npos ? e.name : e.name.substr(slash + 1));
  }
  return names;
}

// A pattern too long for the cache is cut, and then never equals the full one, so such a list is
// rebuilt on each call.
void copy_pattern(const char* pattern) {
  const size_t n = std::min(std::strlen(pattern), sizeof levelListCachePattern - 1);
  std::memcpy(levelListCachePattern, pattern, n);
  levelListCachePattern[n] = '\0';
}

// Inserts the name before the first stored one that compares greater (any case).
void insert_sorted(MenuListBox* list, char* items, const std::string& name) {
  // The length counts the closing NUL, which separates the items.
  const int32_t length = static_cast<int32_t>(name.size()) + 1;
  if (length > list->itemsCapacity - list->itemsUsed) return;
  int32_t at = 0;
  // Inserting "Hill" into "Bay", "Tor" stops at offset 4, moves the 4 bytes of "Tor" to offset 9
  // and writes 5 bytes, so 8 used bytes become 13. An equal name goes behind the one already
  // stored.
  for (int32_t i = 0; i < list->itemCount && at < list->itemsUsed; ++i) {
    if (strcasecmp(items + at, name.c_str()) > 0) break;
    at += static_cast<int32_t>(std::strlen(items + at)) + 1;
  }
  std::memmove(items + at + length, items + at, static_cast<size_t>(list->itemsUsed - at));
  std::memcpy(items + at, name.c_str(), static_cast<size_t>(length));
  list->itemsUsed += length;
  list->itemCount += 1;
}

bool is_level_name(const std::string& name) {
  return name.find(".gh2") != std::string::npos || name.find(".GH2") != std::string::npos;
}

// A level file that the loader would refuse is left out of the list; other files are listed.
bool loadable(const char* pattern, const std::string& name) {
  if (!is_level_name(name)) return true;
  const char* slash = std::strrchr(pattern, '\\');
  // The names carry no folder, so the pattern's folder is put back in front: "maps\*.gh2" and
  // "a.gh2" give "maps\a.gh2".
  const std::string path = slash ? std::string(pattern, static_cast<size_t>(slash + 1 - pattern)) + name : name;
  return check_level_file(path.c_str(), false);
}

}  // namespace

bool level_listed(const char* name, int32_t mode, bool shift) {
  if (!std::strstr(name, ".gh2") && !std::strstr(name, ".GH2")) return true;
  const bool multi = std::strncmp(name, "Mu", 2) == 0;
  switch (mode) {
    case PLAY_TUTORIAL: return std::strncmp(name, "0_", 2) == 0;
    case PLAY_SINGLE: {
      if (shift) return true;
      // Matches "3_x.gh2" as well as "12_x.gh2". Testing name[1] first keeps name[2] from being
      // read past the end of a short name.
      const bool numbered =
          std::isdigit(static_cast<unsigned char>(name[0])) && (name[1] == '_' || (name[1] && name[2] == '_'));
      return !numbered && !multi;
    }
    case PLAY_MULTI: return multi;
    default: return true;
  }
}

FileList rebuild_file_list(MenuListBox* list) {
  const char* pattern = list->file.get<const char>();
  if (!pattern) return FileList::UNCHANGED;
  int64_t total = 0;
  // Counts names before filtering and two bytes more than each length, while an item needs only
  // one more, so the buffer has some slack.
  for (const std::string& name : matching_names(pattern)) total += static_cast<int64_t>(name.size()) + 2;
  if (total == 0 || total > INT32_MAX) return FileList::UNCHANGED;
  if (list->items.value()) {
    if (levelListCacheMode == playMode && strcasecmp(levelListCachePattern, pattern) == 0) return FileList::KEPT;
    plat::heap_free(menuHeap, list->items.get<void>());
    // Cleared at once, so a failed allocation below leaves an empty list, not a freed pointer;
    // with no items the next call cannot return KEPT and tries again.
    list->items.set(nullptr);
  }
  levelListCacheMode = static_cast<int8_t>(playMode);
  copy_pattern(pattern);
  list->itemsUsed = list->itemCount = list->itemsCapacity = 0;
  auto* items = static_cast<char*>(plat::heap_alloc(menuHeap, static_cast<size_t>(total)));
  if (!items) return FileList::REBUILT;
  list->items.set(items);
  list->itemsCapacity = static_cast<int32_t>(total);
  // Read once, so that one Shift state filters the whole list.
  const bool shift = shiftDown.load() != 0;
  for (const std::string& name : matching_names(pattern))
    if (level_listed(name.c_str(), playMode, shift) && loadable(pattern, name)) insert_sorted(list, items, name);
  return FileList::REBUILT;
}
