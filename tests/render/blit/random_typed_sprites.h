// Random well-formed sprites of encoding types 1 and 2 (types 0 and 2 share no run layout: type 2
// has no block runs, type 1 selectors stop at 15).
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace blittest {

// A sprite of encoding type 1 (palette pixels, selectors 0..15) or 2 (any selector byte, a random
// sprite slice, literal runs of selector 63 among them, of count 4 and others), up to
// maxWidth x maxHeight, with up to maxChain - 1 appended sprites of the same type.
std::vector<uint8_t> random_typed_sprite(std::mt19937& rng, int maxWidth, int maxHeight, int maxChain, int type);

}  // namespace blittest
