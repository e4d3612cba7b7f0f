/*
 * Reads and writes save blocks through standard file streams, including blocks held in memory.
 * `append_block` and `read_block` wrap a byte buffer in a stream, so the same callbacks can serve
 * files and memory.
 */
#include "battle/control/block_io.h"

#include <cctype>
#include <cstdlib>

// A size of 0 succeeds without touching the data or the file.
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
  // Steps back over what was read, so the caller can try another tag at the same place.
  if (!same && got > 0) std::fseek(file, -static_cast<long>(got), SEEK_CUR);
  return same;
}

void rewind_to(std::FILE* file, long position) {
  // A negative position, such as the -1 of a failed `ftell`, is ignored.
  if (position >= 0) std::fseek(file, position, SEEK_SET);
}

bool append_block(std::vector<uint8_t>* out, const std::function<bool(std::FILE*)>& write) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  if (!stream) return false;
  const bool written = write(stream);
  // The buffer and size are final once the stream is closed, so closing comes before the copy; a
  // failed write adds nothing to `out`.
  const bool closed = std::fclose(stream) == 0;
  if (written && closed && size > 0) out->insert(out->end(), buffer, buffer + size);
  std::free(buffer);
  return written && closed;
}

int64_t read_block(const uint8_t* bytes, int64_t size, const std::function<bool(std::FILE*, bool*)>& read) {
  if (!bytes || size <= 0) return 0;
  // The stream only reads, whatever its buffer's type says.
  std::FILE* stream = fmemopen(const_cast<uint8_t*>(bytes), static_cast<size_t>(size), "rb");
  if (!stream) return 0;
  bool refused = false;
  const bool taken = read(stream, &refused);
  const long end = std::ftell(stream);
  std::fclose(stream);
  // Success gives the position reached, a refusal -1, and any other failure 0.
  if (taken) return end;
  return refused ? -1 : 0;
}
