#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <vector>

#include <minizip/unzip.h>

#include "platform/sys/clock.h"
#include "platform/sys/paths.h"
#include "updater/file_install.h"
#include "updater/status_window.h"
#include "updater/unzip_update.h"

namespace {

bool is_sep(char c) { return c == '\\' || c == '/'; }

void end_with_backslash(std::string& folder) {
  if (!folder.empty() && !is_sep(folder.back())) folder += '\\';
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

bool entry_name_safe(std::string_view name) {
  if (name.empty() || is_sep(name[0]) || name.find(':') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !is_sep(name[end])) ++end;
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

namespace {

// MS-DOS date and time of an entry, taken as local time.
time_t zip_entry_time(const unz_file_info64& info) {
  struct tm t {};
  t.tm_sec = static_cast<int>(info.tmu_date.tm_sec);
  t.tm_min = static_cast<int>(info.tmu_date.tm_min);
  t.tm_hour = static_cast<int>(info.tmu_date.tm_hour);
  t.tm_mday = static_cast<int>(info.tmu_date.tm_mday);
  t.tm_mon = static_cast<int>(info.tmu_date.tm_mon);
  t.tm_year = static_cast<int>(info.tmu_date.tm_year) - 1900;
  t.tm_isdst = -1;  // local time, with or without summer time as the date has it
  return mktime(&t);
}

// Writes the current entry of the open archive to `targetPath`; 0 on success, -1 on failure (the
// old file then stays in place).
int extract_zip_entry(unzFile zf, const unz_file_info64& info, const std::string& targetPath) {
  if (!zf || targetPath.empty()) return -1;
  size_t sep = targetPath.find_last_of("\\/");
  if (sep == std::string::npos) return -1;
  if (!create_folders(std::string_view(targetPath).substr(0, sep))) return -1;

  PendingFile pf;
  if (!pending_open(targetPath, pf)) return -1;
  if (unzOpenCurrentFile(zf) != UNZ_OK) {
    pending_abort(pf);
    return -1;
  }
  std::vector<char> buf(1 << 16);
  uint64_t total = 0;
  for (;;) {
    int n = unzReadCurrentFile(zf, buf.data(), static_cast<unsigned>(buf.size()));
    if (n < 0 || (n > 0 && !pending_write(pf, buf.data(), static_cast<size_t>(n)))) {
      unzCloseCurrentFile(zf);
      pending_abort(pf);
      return -1;
    }
    if (n == 0) break;
    total += static_cast<uint64_t>(n);
  }
  // Closing checks the entry's check value; only a complete, matching entry replaces the old file.
  if (unzCloseCurrentFile(zf) != UNZ_OK || total != info.uncompressed_size) {
    pending_abort(pf);
    return -1;
  }
  time_t fileTime = zip_entry_time(info);
  return pending_commit(pf, &fileTime) ? 0 : -1;
}

}  // namespace

namespace {

// The name of the current entry with "/" turned into "\\" and, without keepPaths, only the part
// after its last "\\". False when the entry's information cannot be read (`name` then holds what was
// read of it).
bool current_entry(unzFile zf, bool keepPaths, unz_file_info64& info, std::string& name, std::string& rel) {
  char raw[513] = {};
  info = unz_file_info64{};
  const bool ok = unzGetCurrentFileInfo64(zf, &info, raw, sizeof raw - 1, nullptr, 0, nullptr, 0) == UNZ_OK;
  name = raw;
  std::replace(name.begin(), name.end(), '/', '\\');
  rel = name;
  if (!keepPaths) {
    if (size_t last = name.rfind('\\'); last != std::string::npos) rel = name.substr(last + 1);
  }
  return ok;
}

// Moves to entry `i` (entries are visited in order from the first).
bool go_to_entry(unzFile zf, uint64_t i) {
  return i == 0 ? unzGoToFirstFile(zf) == UNZ_OK : unzGoToNextFile(zf) == UNZ_OK;
}

}  // namespace

int unzip_update(const std::string& archive, const char* entryName, std::string target, bool keepPaths,
                 std::string backup, UnzipRun& run) {
  if (target.empty()) return -1;
  end_with_backslash(target);
  end_with_backslash(backup);

  unzFile zf = unzOpen64(plat::host_path(archive).c_str());
  if (!zf) return -1;
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(zf, &global) != UNZ_OK || unzGoToFirstFile(zf) != UNZ_OK) {
    unzClose(zf);
    return -1;
  }
  const auto wanted = [&](const unz_file_info64& info, const std::string& name) {
    return info.uncompressed_size != 0 && (!entryName || strcasecmp(name.c_str(), entryName) == 0);
  };

  // Every name is checked before anything is written: an archive with a name that would leave the
  // target folder is refused whole, at its first such name.
  unz_file_info64 info{};
  std::string name, rel;
  for (uint64_t i = 0; i < global.number_entry; ++i) {
    if (!go_to_entry(zf, i)) {
      unzClose(zf);
      return -1;
    }
    if (!current_entry(zf, keepPaths, info, name, rel)) {
      unzClose(zf);
      run.failedName = name;
      return -1;
    }
    if (wanted(info, name) && !entry_name_safe(rel)) {
      unzClose(zf);
      run.failedName = name;
      return kUnzipUnsafeName;
    }
  }

  std::vector<std::string> failed;
  for (uint64_t i = 0; i < global.number_entry; ++i) {
    if (!go_to_entry(zf, i) || !current_entry(zf, keepPaths, info, name, rel)) {
      unzClose(zf);
      run.failedName = name;
      return -1;
    }
    if (!wanted(info, name)) continue;  // folders, and other entries than the one asked for

    const std::string targetPath = target + rel;
    const std::string key = lower(targetPath);
    // Back up the file as it was before the update: a retry must not back up what this run has
    // already installed.
    if (!backup.empty() && run.replaced.count(key) == 0) {
      const std::string backupPath = backup + rel;
      create_folders(std::string_view(backupPath).substr(0, backupPath.rfind('\\')));
      plat::copy_file(targetPath, backupPath, false);  // fails when there is no old file yet
    }
    if (extract_zip_entry(zf, info, targetPath) == 0) {
      run.replaced.insert(key);
    } else {
      failed.push_back(name);
    }
  }
  unzClose(zf);
  // Entries that could not be written are shown once, the first by name, long enough to be read.
  if (!failed.empty()) {
    if (failed.size() == 1) {
      show_status_f("Datei konnte nicht entpackt werden:\n%s", failed[0].c_str());
    } else {
      show_status_f("Datei konnte nicht entpackt werden:\n%s (und %d weitere)", failed[0].c_str(),
                    static_cast<int>(failed.size() - 1));
    }
    plat::Sleep(1000);
  }
  return 0;
}
