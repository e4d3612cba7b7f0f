// Files and paths. Game and editor paths keep their backslashes and drive letters ("c:\Movie3\a.tga");
// the layer turns them into host paths. A drive letter X maps to $GH2_HOME/drive_x; a path that starts
// with '/' is already a host path; a relative path is taken from the current folder. Every lookup of an
// existing file or folder ignores case, component by component; components that do not exist yet keep
// the spelling given (so new files can be created). A ".." at a drive's root stays at the root.
// Failures set the last error as Windows does (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND when a
// folder on the way is missing, ERROR_ALREADY_EXISTS).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The root of the drive folders and the settings store: $GH2_HOME, else ~/.local/share/gh2.
std::filesystem::path gh2_home();
// Tests point the home at a folder of their own; an empty path returns to the environment's choice.
void set_gh2_home(const std::filesystem::path& home);

// The host path of a game path, with existing components resolved without regard to case.
std::filesystem::path host_path(std::string_view path);

// GetFullPathName: a relative game path made absolute against the current folder; "." and ".."
// components are folded. The result keeps the style of the input (backslashes stay backslashes).
std::string full_path(std::string_view path);

bool file_exists(std::string_view path);  // an existing regular file
bool dir_exists(std::string_view path);   // an existing folder
bool create_dir(std::string_view path);   // one level, like CreateDirectory; false if it exists
bool create_dirs(std::string_view path);  // every missing level
bool delete_file(std::string_view path);
bool rename_replace(std::string_view from, std::string_view to);  // MoveFileEx with replace
// failIfExists: an existing target fails with ERROR_ALREADY_EXISTS.
bool copy_file(std::string_view from, std::string_view to, bool failIfExists);
bool set_current_dir(std::string_view path);
std::string current_dir();  // a host path

// File attributes as Windows reports them.
enum : uint32_t {
  FILE_ATTRIBUTE_READONLY = 0x01,
  FILE_ATTRIBUTE_HIDDEN = 0x02,
  FILE_ATTRIBUTE_DIRECTORY = 0x10,
  FILE_ATTRIBUTE_ARCHIVE = 0x20,
  FILE_ATTRIBUTE_NORMAL = 0x80,
};

struct FindEntry {
  std::string name;  // the name as stored on disk
  uint32_t attributes = 0;
  uint64_t size = 0;
  int64_t writeTime = 0;  // seconds since 1970
};

// FindFirstFile/FindNextFile: the entries of one folder whose names match the last component of
// `pattern` ('*' and '?', without regard to case; "*.*" matches every name). "." and ".." are not listed.
// Sorted by name without regard to case. Empty: ERROR_FILE_NOT_FOUND, or ERROR_PATH_NOT_FOUND when the
// folder is missing.
std::vector<FindEntry> find_files(std::string_view pattern);
// GetLogicalDriveStrings: the root of each drive that has a folder under the home ("C:" and a
// backslash for drive_c), in the order of the letters.
std::vector<std::string> logical_drives();

// The running program's file (a host path) and the folder that holds it (no final separator).
std::string program_path();
std::string program_dir();

// Reads a whole file; false when it cannot be opened.
bool read_file(std::string_view path, std::vector<uint8_t>& out);
bool write_file(std::string_view path, const void* data, size_t size);
// Splits a text file into lines; CR LF and LF end lines alike, and a last line without an end counts.
bool read_text_lines(std::string_view path, std::vector<std::string>& lines);
void split_text_lines(std::string_view text, std::vector<std::string>& lines);

}  // namespace plat
