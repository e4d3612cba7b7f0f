// The image export "Als .tga exportieren...": the whole map at full size as a 16-bit TGA picture in
// the data folder "pics", after the question "Tga wird ca. %i MB groß. Fortfahren?" with the size
// in whole megabytes (27 for a 100 x 100 map, 4224 x 3417 pixels).
#pragma once

#include <cstdint>
#include <string>

struct WholeMapSize {
  int32_t width;   // mapWidth x 42 + 25 with the two low bits cleared
  int32_t height;  // mapHeight x 34 + 17
};
WholeMapSize whole_map_size(int32_t mapWidth, int32_t mapHeight);

// The size question for the current map (code page 1252).
std::string tga_size_question(int32_t mapWidth, int32_t mapHeight);

void export_tga();
