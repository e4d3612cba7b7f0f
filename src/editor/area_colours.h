// The colours with which the map view tints the cells of the 13 areas ("Gebiet" 1 to 13), in area
// order, as 5-5-5 pixels: blue, green, cyan, red, magenta, yellow, white, dark blue, dark green,
// dark red, dark magenta, olive, black.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int kAreaCount = 13;

constexpr std::array<uint16_t, kAreaCount> areaColours = {0x001F, 0x03E0, 0x03FF, 0x7C00, 0x7C1F, 0x7FE0, 0x7FFF,
                                                          0x000F, 0x01E0, 0x3C00, 0x3C0F, 0x3DE0, 0x0000};

// The parameter of draw_sprite_tinted for area k (0..12) at a level 0..16.
constexpr uint32_t area_tint(int k, int32_t level) {
  return static_cast<uint32_t>(areaColours[static_cast<size_t>(k)]) | static_cast<uint32_t>(level) << 16;
}
