// Seeds of the fuzz targets (fuzz/): small well-formed inputs of each reader, in the layout its
// target reads (parts: a 32-bit little-endian length before each part but the last).
#pragma once

#include <string>

namespace testdata {

// Writes <dir>/<target>/seed_<n> for every fuzz target; false when a file cannot be written.
bool write_fuzz_seeds(const std::string& dir);

}  // namespace testdata
