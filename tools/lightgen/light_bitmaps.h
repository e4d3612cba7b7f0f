// The game program's own light and glow bitmaps: grey brightness pictures (palette index =
// brightness) that the model list loads as texture slots and light bitmap surfaces by resource
// number. Round lights fall off from the centre; the twelve directional lights are round lights
// pushed toward one of twelve directions; the shade is a soft dark spot; the 4-bit pictures are
// glows in 16 grey levels.
#pragma once

#include <cstdint>
#include <vector>

namespace lightgen {

struct LightBitmapShape {
  int resource;
  int width, height;
  int bits;  // 8 or 4
};
constexpr int kLightBitmapCount = 23;
extern const LightBitmapShape lightBitmapShapes[kLightBitmapCount];

// The BMP file (with its file header) of a resource of the list; empty for any other number.
std::vector<uint8_t> light_bitmap_file(int resource);

}  // namespace lightgen
