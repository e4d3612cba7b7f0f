// The list of the file chooser: the folders of the current folder (with "." and ".." below a
// drive's root), the files that match the pattern and the drives, sorted by kind and then by name
// without regard to case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

constexpr int kFileEntryNameSize = 260;
enum : uint8_t { FILE_KIND_FOLDER = 0, FILE_KIND_FILE = 1, FILE_KIND_DRIVE = 2 };

struct FileEntry {
  char name[kFileEntryNameSize];
  uint8_t kind;  // FILE_KIND_
};

// -1, 0 or 1: folders before files before drives, then by name without regard to case.
int compare_file_entries(const FileEntry* a, const FileEntry* b);

struct FileList {
  std::unique_ptr<FileEntry[]> entries;
  int32_t count = 0;
};

// How many entries the current folder gives for the pattern; folders and drives only with `browse`.
size_t count_file_entries(const char* pattern, bool browse);
// Writes the same entries, at most `capacity` of them (a folder may have gained some since it was
// counted), and returns how many it wrote. Not sorted.
size_t fill_file_entries(FileEntry* out, size_t capacity, const char* pattern, bool browse);
// Counts, allocates exactly that many, fills and sorts; false (and an empty list) when there is no
// memory for it.
bool build_file_list(FileList& list, const char* pattern, bool browse);
