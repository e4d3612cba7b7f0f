/*
 * Holds the last error in a thread-local value, so a failure on one thread never shows on another,
 * and translates errno values into Windows codes.
 */
#include "platform/sys/last_error.h"

#include <cerrno>

namespace plat {

namespace {
thread_local uint32_t t_lastError = ERROR_SUCCESS;
}

uint32_t GetLastError() { return t_lastError; }
void SetLastError(uint32_t code) { t_lastError = code; }

void set_last_error_from_errno(int err) {
  switch (err) {
    case 0: t_lastError = ERROR_SUCCESS; break;
    // ENOENT alone cannot tell a missing file from a missing folder; set_not_found in paths.cpp
    // looks at the parent to decide.
    case ENOENT: t_lastError = ERROR_FILE_NOT_FOUND; break;
    case ENOTDIR: t_lastError = ERROR_PATH_NOT_FOUND; break;
    case EACCES:
    case EPERM: t_lastError = ERROR_ACCESS_DENIED; break;
    case ENOMEM: t_lastError = ERROR_NOT_ENOUGH_MEMORY; break;
    case EEXIST: t_lastError = ERROR_ALREADY_EXISTS; break;
    case EROFS: t_lastError = ERROR_WRITE_PROTECT; break;
    case ENOSPC:
    case EDQUOT: t_lastError = ERROR_DISK_FULL; break;
    case EFBIG: t_lastError = ERROR_FILE_TOO_LARGE; break;
    case EIO: t_lastError = ERROR_IO_DEVICE; break;
    default: t_lastError = ERROR_GEN_FAILURE; break;
  }
}

}  // namespace plat
