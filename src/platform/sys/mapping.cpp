/*
 * Opens regular files read-only and maps parts of them over address ranges taken from
 * window_reserve. Each live view is kept in its file's table, which lets mapping_close release
 * those left open. The table's mutex covers adding and removing views, but mapping_close takes no
 * lock, so no other thread may be using the file by then.
 */
#include "platform/sys/mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "platform/sys/addrwin.h"
#include "platform/sys/last_error.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"

namespace plat {

struct MappedFile {
  int fd = -1;
  uint64_t size = 0;
  std::mutex m;
  std::map<const void*, size_t> views;  // start -> mapped length
};

MappedFile* mapping_open(std::string_view path, MapStatus* status) {
  MapStatus dummy;
  MapStatus& st = status ? *status : dummy;
  const std::string host = host_path(path).string();
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    set_last_error_from_errno(err);
    st = (err == ENOENT || err == ENOTDIR) ? MapStatus::NotFound : MapStatus::Failed;
    return nullptr;
  }
  struct stat sb {};
  if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    ::close(fd);
    st = MapStatus::Failed;
    return nullptr;
  }
  auto* f = new MappedFile;
  f->fd = fd;
  f->size = static_cast<uint64_t>(sb.st_size);
  st = MapStatus::Ok;
  return f;
}

uint64_t mapping_size(const MappedFile* file) { return file ? file->size : 0; }

const void* mapping_view(MappedFile* file, uint64_t offset, size_t length) {
  // An empty file has no valid offset, so it never yields a view.
  if (!file || offset % kAllocationGranularity != 0 || offset >= file->size) return nullptr;
  if (length == 0) length = static_cast<size_t>(file->size - offset);
  // Subtracting cannot underflow after the offset check, whereas offset + length could wrap.
  if (length > file->size - offset) return nullptr;
  void* range = window_reserve(length);
  if (!range) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // MAP_FIXED puts the file pages over the range just reserved, which keeps the view inside the
  // window.
  void* p = mmap(range, length, PROT_READ, MAP_PRIVATE | MAP_FIXED, file->fd, static_cast<off_t>(offset));
  if (p == MAP_FAILED) {
    set_last_error_from_errno(errno);
    window_free(range);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(file->m);
  file->views[p] = length;
  return p;
}

void mapping_unview(MappedFile* file, const void* view) {
  if (!file || !view) return;
  {
    std::lock_guard<std::mutex> lock(file->m);
    // A pointer that is not in this file's table is ignored, so its range is not freed.
    if (!file->views.erase(view)) return;
  }
  window_free(const_cast<void*>(view));
}

void mapping_close(MappedFile* file) {
  if (!file) return;
  for (auto& [view, length] : file->views) window_free(const_cast<void*>(view));
  ::close(file->fd);
  delete file;
}

}  // namespace plat
