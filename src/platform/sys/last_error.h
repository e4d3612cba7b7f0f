// The last error of the calling thread: a Windows error code that the platform layer's calls set
// when they fail, and that callers read as the game's code does.
#pragma once

#include <cstdint>

namespace plat {

enum : uint32_t {
  ERROR_SUCCESS = 0,
  ERROR_FILE_NOT_FOUND = 2,
  ERROR_PATH_NOT_FOUND = 3,
  ERROR_ACCESS_DENIED = 5,
  ERROR_NOT_ENOUGH_MEMORY = 8,
  ERROR_WRITE_PROTECT = 19,
  ERROR_GEN_FAILURE = 31,
  ERROR_INVALID_PARAMETER = 87,
  ERROR_DISK_FULL = 112,
  ERROR_INVALID_NAME = 123,
  ERROR_ALREADY_EXISTS = 183,
  ERROR_FILE_TOO_LARGE = 223,
  ERROR_MORE_DATA = 234,
  ERROR_DIRECTORY = 267,
  ERROR_IO_DEVICE = 1117,
};
uint32_t GetLastError();
void SetLastError(uint32_t code);
// Sets the last error from an errno value: ENOENT 2, ENOTDIR 3, EACCES and EPERM 5, ENOMEM 8,
// EROFS 19, ENOSPC and EDQUOT 112, EEXIST 183, EFBIG 223, EIO 1117, 0 to 0, anything else 31.
void set_last_error_from_errno(int err);

}  // namespace plat
