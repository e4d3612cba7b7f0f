// Random encoding type 0 sprites for comparing drawers, and the mutations that make them malformed.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace blittest {

// A well-formed sprite of up to maxWidth x maxHeight with every run kind and selector, random
// colour bytes (odd ones too), a random bank and hot spot, and up to `maxChain` - 1 appended sprites.
std::vector<uint8_t> random_sprite(std::mt19937& rng, int maxWidth, int maxHeight, int maxChain);

// Overwrites a few random bytes (header, row lengths, run codes).
void mutate(std::mt19937& rng, std::vector<uint8_t>& bytes);

// Zero bytes added behind the sprite until it holds every byte its header, row lengths and chain of
// appended sprites (up to 64) name, so that a drawer may read all of them and nothing more.
void extend_to_declared_extent(std::vector<uint8_t>& bytes);

}  // namespace blittest
