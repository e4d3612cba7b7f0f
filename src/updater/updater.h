// The update tool: takes the game's UpdateInfo record over, backs up and installs the update (a zip
// archive unpacked into the game folder, or one program file copied over the game program), renews
// "zlib.dll" from "zlib.neu" and starts the game again. Paths are game paths (code page 1252).
#pragma once

#include <cstdint>
#include <ctime>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <minizip/unzip.h>

// ---- Status window -------------------------------------------------------------------------------

// The small window "Velmora Dateiupdater" that shows one status text at a time, drawn into a
// 16-bit surface and presented; while it is open, its messages are pumped at every status text and
// during every pause (Sleep). Every status text also goes to standard output; headless, there is
// no window.
void status_window_create();
// Tests: with `on`, status_window_create opens the window headless too (a headless window and a
// memory surface), so the text it draws is recorded by the gdi layer.
void status_window_draw_headless(bool on);
void status_window_destroy();
void show_status(const std::string& text);
// printf-style status text.
void show_status_f(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Every status text shown since the last reset, in order (tests read it).
const std::vector<std::string>& status_log();
void status_log_reset();

// ---- Files ---------------------------------------------------------------------------------------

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

// ---- Archive -------------------------------------------------------------------------------------

// What one run of the update keeps across the retries of unzip_update.
struct UnzipRun {
  std::set<std::string> replaced;  // targets already installed (lower case): backed up once only
  std::string failedName;          // the entry at which reading the archive failed
};

// True when an entry name (with "/" or "\") stays inside the target folder: not absolute, no
// drive, no ".." component.
bool entry_name_safe(std::string_view name);

// Unpacks the archive into `target` (folders of the entry names kept with keepPaths), each existing
// file first copied to the same place under `backup` (empty: no backups). With `entryName` only
// that entry. 0 when the archive was read to its end, -1 when it could not be opened or read.
int unzip_update(const std::string& archive, const char* entryName, std::string target,
                 bool keepPaths, std::string backup, UnzipRun& run);

// Writes the current entry of the open archive to `targetPath`; 0 on success, -1 on failure (the
// old file then stays in place).
int extract_zip_entry(unzFile zf, const unz_file_info64& info, const std::string& targetPath);

// MS-DOS date and time of an entry, taken as local time.
time_t zip_entry_time(const unz_file_info64& info);

// ---- The update ----------------------------------------------------------------------------------

// Copies the program to its ".bak" name and the update file over the program, with retries.
void install_single_file(const std::string& program, const std::string& updateFile);

// Moves "zlib.neu" over "zlib.dll" in the current folder when it exists.
void renew_zlib();

// The whole update for a command line (the words after the program name); 1 after the game has been
// started, 0 when the record was missing or wrong. The shared memory name is "UpdateData" unless
// GH2_UPDATE_SHM names another (tests).
int updater_main(std::string_view commandLine);
