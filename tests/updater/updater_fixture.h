// Helpers of the updater tests: zip archives written with minizip, the updater run as a child
// process, and a record in shared memory of a name of the test's own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/testsupport.h"
#include "updater/update_info.h"

namespace updtest {

namespace fs = std::filesystem;

struct ZipEntry {
  std::string name;
  std::string content;
  bool stored = false;  // true: no compression, so the test can damage the data in place
};

// Every entry carries this date and time (even seconds: MS-DOS times have 2 s steps).
constexpr int kYear = 2004, kMonth = 5, kDay = 17, kHour = 13, kMinute = 42, kSecond = 36;
// The same moment as seconds since 1970, taken as UTC.
int64_t entry_time_utc();

void make_zip(const fs::path& path, const std::vector<ZipEntry>& entries);
// Changes the first byte of `needle` in the file (the data of a stored entry).
void damage_file(const fs::path& path, const std::string& needle);

std::string read_text(const fs::path& path);
void write_text(const fs::path& path, const std::string& text, fs::perms perms = fs::perms::none);
int64_t mtime_of(const fs::path& path);

struct RunResult {
  int exitCode = -1;
  std::string out;     // standard output (the status texts)
  long pausedMs = -1;  // the time the run paused on its clock
};
// How many times `text` occurs in `out`.
int count_of(const std::string& out, const std::string& text);
// Runs the tests' copy of the updater (child/updater_under_test.cpp) with the given words in
// `workDir`, its pauses on a clock that does not wait, local time UTC and the shared memory name
// `shmName`.
RunResult run_updater(const std::vector<std::string>& args, const fs::path& workDir, const std::string& shmName);

// Waits until the file exists (the started game writes it); false after a generous limit.
bool wait_for_file(const fs::path& path);

// A shared memory name unique to this test process.
std::string unique_shm_name();

}  // namespace updtest
