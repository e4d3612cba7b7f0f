// Lens flares of one frame: up to four sources within 300 pixels of the screen centre, each drawn
// as a grey glow over it and three coloured quads on the line through the centre, all fading with
// the distance (brightness 255 at the centre, 0 at 300 pixels). The battle view clears the count
// at the start of every frame.
#pragma once

#include <cstdint>

constexpr int kFlareSources = 4;
constexpr int kFlareReach = 300;

struct FlareSource {
  int16_t x, y, distance;
};
struct FlareSources {
  FlareSource source[kFlareSources];
  int16_t count;
};
extern FlareSources flareSources;

// A source at screen (x, y) for this frame: ignored when four are registered, dropped when farther
// than 300 pixels from the centre.
void add_flare_source(int x, int y);
void draw_lens_flares();

void reset_lens_flares();
