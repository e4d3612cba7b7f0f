#include "editor/safe_file.h"

#include "platform/sys/paths.h"

bool write_file_safely(const std::string& path, const void* data, size_t size) {
  const std::string temporary = path + ".tmp";
  if (plat::write_file(temporary, data, size) && plat::rename_replace(temporary, path)) return true;
  plat::delete_file(temporary);
  return false;
}
