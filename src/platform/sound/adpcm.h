// IMA ADPCM, mono, in blocks: each block starts with a 4-byte head (the first sample as a
// little-endian 16-bit value, the step index, a reserved byte), followed by 4-bit codes, low
// nibble first. A full block of n bytes gives 2 × (n − 4) + 1 samples; a shorter last block gives
// what its bytes hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// Decodes `size` bytes in blocks of `blockSize` bytes (at least 5), appending to `out`.
// Returns the number of samples appended; 0 for a block size below 5.
size_t ima_adpcm_decode(const uint8_t* data, size_t size, uint32_t blockSize, std::vector<int16_t>& out);

}  // namespace plat
