// Read-only memory mapping of files, placed inside the address window. Views start at offsets that
// are multiples of kAllocationGranularity, as MapViewOfFile requires.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

enum class MapStatus { Ok, NotFound, Failed };

struct MappedFile;

// Opens a file for mapping (a game path or a host path, see paths.h). NotFound when there is no such file, Failed when
// it exists but cannot be opened or mapped.
MappedFile* mapping_open(std::string_view path, MapStatus* status = nullptr);
uint64_t mapping_size(const MappedFile* file);
// A read-only view of `length` bytes at `offset` (offset a multiple of the granularity; length 0 means
// to the end of the file). Null on failure or when the range passes the end of the file.
const void* mapping_view(MappedFile* file, uint64_t offset, size_t length);
void mapping_unview(MappedFile* file, const void* view);
// Closes the file and every view still open on it.
void mapping_close(MappedFile* file);

}  // namespace plat
