// Writing a whole file of the editor so that a failure never destroys the old one (see
// plat::replace_file: only a regular file, or the one a link names, is replaced).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

bool write_file_safely(const std::string& path, const void* data, size_t size);
inline bool write_file_safely(const std::string& path, const std::vector<uint8_t>& bytes) {
  return write_file_safely(path, bytes.data(), bytes.size());
}
