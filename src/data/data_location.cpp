#include "data/data_location.h"

#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/registry.h"
#include "base/text_search.h"
#include "platform/sys/paths.h"

namespace {

constexpr int DRIVE_COUNT = 26;

// Built by the first search and kept for the program's life.
struct SearchState {
  bool built = false;
  char programFolder[PATH_BUFFER_SIZE] = {};
  char drives[DRIVE_COUNT][4] = {};
};
SearchState state;

const char* const kSystemDrive = "c:\\";

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The folder of "gh2.exe" in the current folder, cut after the separator before the first
// "Debug", "DEBUG" or "debug" (spellings tried in this order).
void build_program_folder() {
  std::string full = plat::full_path("gh2.exe");
  size_t cut = full.find_last_of("\\/");
  full = cut == std::string::npos ? std::string() : full.substr(0, cut + 1);
  for (const char* spelling : {"Debug", "DEBUG", "debug"}) {
    const size_t len = std::strlen(spelling);
    size_t found = std::string::npos;
    for (size_t i = 0; i + 1 + len <= full.size(); ++i) {
      if (is_separator(full[i]) && full.compare(i + 1, len, spelling) == 0) {
        found = i;
        break;
      }
    }
    if (found != std::string::npos) {
      full.resize(found + 1);
      break;
    }
  }
  if (full.size() >= PATH_BUFFER_SIZE) full.clear();
  std::memcpy(state.programFolder, full.c_str(), full.size() + 1);
}

// The drive roots in letter order; A and B become C so floppy drives are never searched.
void build_drive_list() {
  int n = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char root[4] = {letter, ':', '\\', 0};
    if (!plat::dir_exists(root)) continue;
    char* entry = state.drives[n++];
    std::memcpy(entry, root, sizeof root);
    if (letter == 'A' || letter == 'B') entry[0] = 'C';
  }
  for (; n < DRIVE_COUNT; ++n) state.drives[n][0] = 0;
}

// Tries name in folder (or in folder\sub); on success copies the joined path into `path`.
bool try_folder(char* path, const char* folder, const char* sub, const char* name) {
  char dir[PATH_BUFFER_SIZE];
  if (sub != nullptr) {
    if (!join_path_into(dir, sizeof dir, folder, sub)) return false;
    folder = dir;
  }
  char joined[PATH_BUFFER_SIZE];
  if (!join_path_into(joined, sizeof joined, folder, name)) return false;
  if (file_missing(joined)) return false;
  std::memcpy(path, joined, std::strlen(joined) + 1);
  return true;
}

bool is_archive_name(const char* path) {
  for (const char* ext : {".dat", ".DAT", ".key", ".KEY"}) {
    if (find_text(path, ext) != nullptr) return true;
  }
  return false;
}

}  // namespace

int file_missing(const char* path) {
  if (path == nullptr || *path == 0) return 1;
  return plat::find_files(path).empty() ? 1 : 0;
}

void reset_data_location() { state = SearchState(); }

bool locate_data_file(char* path) {
  if (path == nullptr) return false;
  if (!state.built) {
    state.built = true;
    build_program_folder();
    build_drive_list();
    if (state.programFolder[0] == 0 || !plat::dir_exists(state.programFolder)) return false;
  }
  if (!file_missing(path)) return true;

  const char* slash = find_last_char(path, '\\');
  char name[PATH_BUFFER_SIZE];
  std::strncpy(name, slash != nullptr ? slash + 1 : path, sizeof name - 1);
  name[sizeof name - 1] = 0;

  // 1. The folders stored in the registry.
  for (const char* value : {"GH2_GRF", "GH2_ART", "GH2_SND", "GH2_MENU"}) {
    char folder[REGISTRY_STRING_SIZE] = {};
    read_registry_string(value, folder);
    if (folder[0] != 0 && try_folder(path, folder, nullptr, name)) return true;
  }
  // 2. The data folder and its subfolders.
  for (const char* sub : {static_cast<const char*>(nullptr), "p256", "modelle", "Scripts"}) {
    if (try_folder(path, saveDir, sub, name)) return true;
  }
  // 3. The program folder and its subfolders.
  for (const char* sub : {static_cast<const char*>(nullptr), "gh2level", "gh2level\\p256", "gh2level\\modelle",
                          "gh2level\\Scripts", "Scripts", "resource"}) {
    if (try_folder(path, state.programFolder, sub, name)) return true;
  }
  if (is_archive_name(path)) {
    // 4. Archives: the "lib" folders.
    for (const char* sub : {"lib", "gh2lib"}) {
      if (try_folder(path, state.programFolder, sub, name)) return true;
    }
    for (const auto& drive : state.drives) {
      for (const char* sub : {static_cast<const char*>(nullptr), "gh2lib", "lib"}) {
        if (try_folder(path, drive, sub, name)) return true;
      }
    }
    for (const char* sub : {"lib", "gh2lib"}) {
      if (try_folder(path, kSystemDrive, sub, name)) return true;
    }
  } else {
    // 5. Other files: the level and script folders.
    for (const auto& drive : state.drives) {
      for (const char* sub : {static_cast<const char*>(nullptr), "gh2level", "Scripts"}) {
        if (try_folder(path, drive, sub, name)) return true;
      }
    }
    for (const char* sub : {static_cast<const char*>(nullptr), "gh2level", "Scripts"}) {
      if (try_folder(path, kSystemDrive, sub, name)) return true;
    }
  }
  return false;
}
