// Installing files in place: folders created from the left, and files written beside their target
// and renamed over it only when complete, so a failed write never leaves a damaged file. Paths are
// game paths (code page 1252); failures set the last error.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

// Creates every folder of the path from the left (a "\" or "/" right after a drive's ":" is skipped);
// 1 when the whole path exists as a folder afterwards, 0 when a folder cannot be created.
int create_folders(std::string_view path);

// A file being written beside its target, renamed over the target only when complete. It takes the
// target's permissions (so a program file stays executable) and can replace a running program.
struct PendingFile {
  std::string target;  // host path
  std::string temp;    // host path of the temporary file
  int fd = -1;
};
bool pending_open(std::string_view targetPath, PendingFile& pf);
bool pending_write(PendingFile& pf, const void* data, size_t size);
// Closes the file, sets its access and modification time (when given) and renames it over the
// target. On failure the temporary file is removed and the target left as it was.
bool pending_commit(PendingFile& pf, const time_t* fileTime);
void pending_abort(PendingFile& pf);

// Replaces `target` by a copy of `source` through a pending file; false with the last error set.
bool replace_file_with_copy(std::string_view source, std::string_view target);
