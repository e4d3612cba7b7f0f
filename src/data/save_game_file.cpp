// Writing a save file safely, and the particle buffer sizes of its effect section.

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <string>

#include "battle/troops/effect_slot.h"
#include "data/save_game.h"
#include "data/save_game_format.h"
#include "platform/sys/last_error.h"
#include "platform/sys/paths.h"

namespace {

bool write_all(int fd, const uint8_t* p, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool write_save_file(const char* path, const std::vector<uint8_t>& bytes) {
  const std::string target = plat::host_path(path).string();
  const std::string temporary = target + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    plat::set_last_error_from_errno(errno);
    return false;
  }
  bool ok = write_all(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    plat::set_last_error_from_errno(error);
  }
  return ok;
}

int particle_buffer_bytes(int kind, int count) {
  if (effect_keeps_particles(kind)) return count < 0 ? -1 : count * kParticleBytes;
  switch (kind) {
    case 15: return count < 0 ? -1 : count * 12;
    case 49:  // count 16-bit values in whole particle blocks
      return count < 0 ? -1 : (2 * count / kParticleBytes + 1) * kParticleBytes;
    case 50:
    case 57: return count < 0 ? -1 : 2 * count;
    case 58: return 312;
    default: return 0;
  }
}

bool particle_kind(int kind) { return particle_buffer_bytes(kind, 1) > 0; }
