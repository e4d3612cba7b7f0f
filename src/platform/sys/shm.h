// Named shared memory. The name "X" is the POSIX object "/X" (so "UpdateData" is /dev/shm/UpdateData).
#pragma once

#include <cstddef>
#include <string_view>

namespace plat {

struct SharedMemory;

// CreateFileMapping on the paging file: creates (or opens, when it exists) an object of `size` bytes.
// The creator removes the name when it closes.
SharedMemory* shm_create(std::string_view name, size_t size);
// OpenFileMapping: null when no object of that name exists.
SharedMemory* shm_open_existing(std::string_view name);
// MapViewOfFile: the whole object, read-write; the same pointer for every call on one handle.
void* shm_data(SharedMemory* shm);
size_t shm_size(const SharedMemory* shm);
void shm_close(SharedMemory* shm);

}  // namespace plat
