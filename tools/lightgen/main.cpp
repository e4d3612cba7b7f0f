// Writes the light bitmaps into a folder, each file named by its resource number, for embedding as
// the game program's "BITMAP" resources.
#include <cstdio>
#include <string>

#include "lightgen/light_bitmaps.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gh2_lightgen <output folder>\n");
    return 2;
  }
  for (const lightgen::LightBitmapShape& s : lightgen::lightBitmapShapes) {
    const std::string path = std::string(argv[1]) + "/" + std::to_string(s.resource);
    const std::vector<uint8_t> bytes = lightgen::light_bitmap_file(s.resource);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
      std::fprintf(stderr, "gh2_lightgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
