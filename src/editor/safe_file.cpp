/*
 * Hands the buffer to plat::replace_file and returns its result unchanged.
 */
#include "editor/safe_file.h"

#include "platform/sys/file_replace.h"

bool write_file_safely(const std::string& path, const void* data, size_t size) {
  return plat::replace_file(path, data, size);
}
