#include "platform/sys/shm.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/sys/last_error.h"
#include "platform/sys/process.h"

namespace plat {

struct SharedMemory {
  std::string posixName;
  int fd = -1;
  size_t size = 0;
  void* data = nullptr;
  bool creator = false;
};

namespace {

// "X" is the object "/X"; a name with a slash of its own names no object.
bool posix_name(std::string_view name, std::string& out) {
  if (name.empty() || name.size() > 250 || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  out.assign(1, '/');
  out.append(name);
  return true;
}

// Opens the existing object named s->posixName and reads its size; on failure the last error is set
// and s is deleted.
bool open_existing_object(SharedMemory* s, struct stat& sb) {
  s->fd = ::shm_open(s->posixName.c_str(), O_RDWR | O_CLOEXEC, 0600);
  if (s->fd < 0 || fstat(s->fd, &sb) != 0) {
    set_last_error_from_errno(errno);
    if (s->fd >= 0) ::close(s->fd);
    delete s;
    return false;
  }
  return true;
}

SharedMemory* finish(SharedMemory* s) {
  void* p = mmap(nullptr, s->size, PROT_READ | PROT_WRITE, MAP_SHARED, s->fd, 0);
  if (p == MAP_FAILED) {
    set_last_error_from_errno(errno);
    ::close(s->fd);
    if (s->creator) shm_unlink(s->posixName.c_str());
    delete s;
    return nullptr;
  }
  s->data = p;
  return s;
}

}  // namespace

SharedMemory* shm_create(std::string_view name, size_t size) {
  std::string pn;
  if (!posix_name(name, pn)) return nullptr;
  if (size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* s = new SharedMemory;
  s->posixName = pn;
  s->fd = ::shm_open(pn.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (s->fd >= 0) {
    s->creator = true;
    if (ftruncate(s->fd, static_cast<off_t>(size)) != 0) {
      set_last_error_from_errno(errno);
      ::close(s->fd);
      shm_unlink(pn.c_str());
      delete s;
      return nullptr;
    }
    s->size = size;
    SetLastError(ERROR_SUCCESS);
    return finish(s);
  }
  if (errno != EEXIST) {
    set_last_error_from_errno(errno);
    delete s;
    return nullptr;
  }
  // It exists: use that object, as CreateFileMapping does, and say so in the last error.
  struct stat sb {};
  if (!open_existing_object(s, sb)) return nullptr;
  s->size = static_cast<size_t>(sb.st_size);
  if (s->size < size) {
    // An object left short (its creator died before sizing it) is brought to the size asked.
    if (ftruncate(s->fd, static_cast<off_t>(size)) != 0) {
      set_last_error_from_errno(errno);
      ::close(s->fd);
      delete s;
      return nullptr;
    }
    s->size = size;
  }
  SharedMemory* r = finish(s);
  if (r) SetLastError(ERROR_ALREADY_EXISTS);
  return r;
}

SharedMemory* shm_open_existing(std::string_view name) {
  std::string pn;
  if (!posix_name(name, pn)) return nullptr;
  auto* s = new SharedMemory;
  s->posixName = pn;
  struct stat sb {};
  if (!open_existing_object(s, sb)) return nullptr;
  if (sb.st_size <= 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);  // a name whose creator has not sized it yet
    ::close(s->fd);
    delete s;
    return nullptr;
  }
  s->size = static_cast<size_t>(sb.st_size);
  return finish(s);
}

void* shm_data(SharedMemory* shm) { return shm ? shm->data : nullptr; }

size_t shm_size(const SharedMemory* shm) { return shm ? shm->size : 0; }

void shm_close(SharedMemory* shm) {
  if (!shm) return;
  if (shm->data) munmap(shm->data, shm->size);
  ::close(shm->fd);
  if (shm->creator) shm_unlink(shm->posixName.c_str());
  delete shm;
}

}  // namespace plat
