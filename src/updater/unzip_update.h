// Unpacking the update archive into the game folder: every entry is written through a pending file
// (a damaged entry leaves the old file in place) with the entry's date and time, each file it
// replaces is first copied to a backup folder once per run, and an archive with an entry name that
// would leave the target folder is refused whole. Paths are game paths (code page 1252).
#pragma once

#include <set>
#include <string>
#include <string_view>

// What one run of the update keeps across the retries of unzip_update.
struct UnzipRun {
  std::set<std::string> replaced;  // targets already installed (lower case): backed up once only
  std::string failedName;          // the entry at which reading the archive failed, or the unsafe name
};

// unzip_update's result for an archive refused for an unsafe entry name (nothing was written).
constexpr int kUnzipUnsafeName = -2;

// True when an entry name (with "/" or "\") stays inside the target folder: not absolute, no
// drive, no ".." component.
bool entry_name_safe(std::string_view name);

// Unpacks the archive into `target` (folders of the entry names kept with keepPaths), each existing
// file first copied to the same place under `backup` (empty: no backups). With `entryName` only
// that entry. 0 when the archive was read to its end, -1 when it could not be opened or read,
// kUnzipUnsafeName when a name would leave the target folder (checked before anything is written).
// Entries that could not be written are shown once at the end.
int unzip_update(const std::string& archive, const char* entryName, std::string target, bool keepPaths,
                 std::string backup, UnzipRun& run);
