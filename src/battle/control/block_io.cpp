#include "battle/control/block_io.h"

#include <cctype>

bool write_bytes(std::FILE* file, const void* data, size_t size) {
  return size == 0 || std::fwrite(data, 1, size, file) == size;
}

bool read_bytes(std::FILE* file, void* data, size_t size) {
  return size == 0 || std::fread(data, 1, size, file) == size;
}

bool read_block_tag(std::FILE* file, const char* tag, size_t length) {
  char read[16] = {};
  if (length > sizeof(read)) return false;
  const size_t got = std::fread(read, 1, length, file);
  bool same = got == length;
  for (size_t i = 0; same && i < length; ++i) {
    same = std::tolower(static_cast<unsigned char>(read[i])) == std::tolower(static_cast<unsigned char>(tag[i]));
  }
  if (!same && got > 0) std::fseek(file, -static_cast<long>(got), SEEK_CUR);
  return same;
}

void rewind_to(std::FILE* file, long position) {
  if (position >= 0) std::fseek(file, position, SEEK_SET);
}
