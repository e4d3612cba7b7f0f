/*
 * Walks the current folder and turns what it finds into one sorted array. list_entries does the
 * walking for both the counting and the filling pass, so the two agree on what belongs in the list
 * unless the disk changes in between. build_file_list joins them and hands the array to the
 * caller's FileList only once it is sorted.
 */
#include "ui/screen/file_list.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "platform/sys/paths.h"

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// The current folder is a drive's root (or the host's): Windows lists no "." and ".." there.
bool at_root() {
  // "C:\" passes with its three characters, "C:\GAMES\" does not; a lone "\" is the host's root.
  const std::string folder = plat::full_path(".\\");
  return folder == "\\" || (folder.size() == 3 && folder[1] == ':' && folder[2] == '\\');
}

// Hands every entry, in list order before sorting, to sink(name, kind).
template <class Sink>
void list_entries(const char* pattern, bool browse, Sink&& sink) {
  if (browse) {
    if (!at_root()) {
      sink(".", FILE_KIND_FOLDER);
      sink("..", FILE_KIND_FOLDER);
    }
    // Folders are searched with "*.*", so a pattern such as "*.txt" does not hide them.
    for (const plat::FindEntry& e : plat::find_files("*.*")) {
      if (e.attributes & plat::FILE_ATTRIBUTE_DIRECTORY) sink(e.name.c_str(), FILE_KIND_FOLDER);
    }
  }
  for (const plat::FindEntry& e : plat::find_files(pattern ? pattern : "*.*")) {
    if (!(e.attributes & plat::FILE_ATTRIBUTE_DIRECTORY)) sink(e.name.c_str(), FILE_KIND_FILE);
  }
  if (browse) {
    for (const std::string& drive : plat::logical_drives()) sink(drive.c_str(), FILE_KIND_DRIVE);
  }
}

}  // namespace

int compare_file_entries(const FileEntry* a, const FileEntry* b) {
  if (a->kind != b->kind) return a->kind < b->kind ? -1 : 1;
  for (size_t i = 0; i < sizeof a->name; ++i) {
    // Compared unsigned, so bytes above 127 sort after the ASCII letters whatever the sign of
    // char.
    const auto x = static_cast<unsigned char>(lower(a->name[i]));
    const auto y = static_cast<unsigned char>(lower(b->name[i]));
    if (x != y) return x < y ? -1 : 1;
    // Both names end here; the bytes behind the terminator were never written.
    if (x == 0) break;
  }
  return 0;
}

size_t count_file_entries(const char* pattern, bool browse) {
  size_t n = 0;
  list_entries(pattern, browse, [&n](const char*, uint8_t) { ++n; });
  return n;
}

size_t fill_file_entries(FileEntry* out, size_t capacity, const char* pattern, bool browse) {
  size_t n = 0;
  list_entries(pattern, browse, [&](const char* name, uint8_t kind) {
    // Entries beyond the counted number are dropped, not written past the array.
    if (n >= capacity) return;
    std::snprintf(out[n].name, sizeof out[n].name, "%s", name);
    out[n].kind = kind;
    ++n;
  });
  return n;
}

bool build_file_list(FileList& list, const char* pattern, bool browse) {
  list.entries.reset();
  list.count = 0;
  const size_t counted = count_file_entries(pattern, browse);
  // An empty folder gives a valid array of length 0, so it counts as success.
  std::unique_ptr<FileEntry[]> entries(new (std::nothrow) FileEntry[counted]);
  if (!entries) return false;
  const size_t filled = fill_file_entries(entries.get(), counted, pattern, browse);
  std::sort(entries.get(), entries.get() + filled,
            [](const FileEntry& a, const FileEntry& b) { return compare_file_entries(&a, &b) < 0; });
  list.entries = std::move(entries);
  list.count = static_cast<int32_t>(filled);
  return true;
}
