// Writing a whole file so that a failure never destroys the old one: the bytes go into a temporary
// file beside the target (its name with ".tmp" appended), are flushed to the disk, and the temporary
// file is then renamed over the target. Only a regular file is replaced: a symbolic link is followed
// to the regular file it names (that file is replaced and the link stays), and anything else at the
// path (a folder, a device, a pipe, a link to nothing) is refused with ERROR_ACCESS_DENIED before
// anything is written. On failure the temporary file is deleted, the old file stays as it was and
// the last error holds the reason.
#pragma once

#include <cstddef>
#include <string_view>

namespace plat {

bool replace_file(std::string_view path, const void* data, size_t size);

}  // namespace plat
