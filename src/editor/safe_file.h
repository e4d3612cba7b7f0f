// Writing a whole file so that a failure never destroys the old one: the bytes go into a temporary
// file beside it (the path with ".tmp" appended), which is then renamed over the old file. On any
// failure the temporary file is deleted and the old file stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

bool write_file_safely(const std::string& path, const void* data, size_t size);
inline bool write_file_safely(const std::string& path, const std::vector<uint8_t>& bytes) {
  return write_file_safely(path, bytes.data(), bytes.size());
}
