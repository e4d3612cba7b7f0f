/*
 * One string is the whole state: while it is set, later notes return at once, so the first absent
 * path stays until the reset.
 */
#include "editor/missing_data.h"

#include <filesystem>
#include <system_error>

#include "platform/sys/paths.h"

namespace {
std::string firstMissing;
}  // namespace

void note_missing_data(const std::string& path) {
  if (!firstMissing.empty()) return;
  // A check that itself fails returns false and so counts as missing.
  std::error_code error;
  const std::filesystem::path host = plat::host_path(path);
  if (std::filesystem::exists(host, error)) return;  // there, only unreadable or damaged
  const std::filesystem::path absolute = std::filesystem::absolute(host, error);
  firstMissing = (error ? host : absolute).lexically_normal().string();
}

const std::string& missing_data() { return firstMissing; }

void reset_missing_data() { firstMissing.clear(); }
