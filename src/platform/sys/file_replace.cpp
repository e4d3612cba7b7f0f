#include "platform/sys/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sys/last_error.h"
#include "platform/sys/paths.h"

namespace plat {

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

// The file that a write to `target` should replace: the path itself when nothing or a regular
// file is there, the regular file at the end of a chain of links. Empty (with the last error set)
// when something else is there.
std::string file_to_replace(const std::string& target) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return target;  // a new file
    set_last_error_from_errno(errno);
    return {};
  }
  if (S_ISREG(st.st_mode)) return target;
  if (S_ISLNK(st.st_mode) && ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    if (char* resolved = ::realpath(target.c_str(), nullptr)) {
      std::string file = resolved;
      std::free(resolved);
      return file;
    }
  }
  SetLastError(ERROR_ACCESS_DENIED);
  return {};
}

}  // namespace

bool replace_file(std::string_view path, const void* data, size_t size) {
  const std::string target = file_to_replace(host_path(path).string());
  if (target.empty()) return false;
  const std::string temporary = target + ".tmp";
  // A fresh temporary file: whatever had its name (a stale one, a link) is not written through.
  ::unlink(temporary.c_str());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    set_last_error_from_errno(errno);
    return false;
  }
  bool ok = write_all(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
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
    set_last_error_from_errno(error);
  }
  return ok;
}

}  // namespace plat
