// Primitives drawn a tile at a time (internal to the device's queue). Each is set up once against
// its pass's clip, exactly as when it is drawn whole (raster.h): the same edges, row bounds and
// planes anchored at the same pixel. A tile then draws only the rows and columns inside its own
// rectangle, with a target whose clip is that rectangle, so that no shader loads or stores a pixel
// of another tile (vector tails stop at the tile's right edge). A row that starts left of the tile
// keeps the values its own start gave it: where the start clamped a value that the tile's first
// column would not (planes that leave their limits), the rest of the row is drawn from the row's
// own values by the reference shader. Tiles drawn on different threads thus write disjoint pixels
// and depths, and together exactly those of the whole primitive.
#pragma once

#include <cstdint>

#include "platform/d3d/raster.h"
#include "platform/d3d/raster_setup.h"

namespace plat::d3d {

// A rectangle of a target: columns left..right − 1, rows top..bottom − 1.
struct TileRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The pass of a tile: the pass with its clip cut to the tile (empty where they do not meet).
RasterPass tile_pass(const RasterPass& pass, const TileRect& tile);

// A triangle inside the guard band, set up against its pass's clip as draw_triangle sets it up.
struct TriangleSetup {
  setup::Snapped p;
  setup::Edges e;
  setup::Box box;
  int64_t rowFirst = 0, rowLast = 0;  // the rows inside the clip; the planes' anchor row is rowFirst
  bool tiny = false;                  // its columns come from the centres of its box
  setup::Reach reach = setup::Reach::None;
  setup::Planes pl;  // perspective rows read it
  SpanPlanes f;
};
// False when the triangle draws nothing: culled, without area or without a centre inside the clip.
bool setup_triangle(const RasterPass& pass, const RVertex& v0, const RVertex& v1, const RVertex& v2, int cull,
                    TriangleSetup& out);
// The set-up triangle's pixels inside the clip of `tile` (a tile_pass of `pass`).
void draw_triangle_tile(const RasterPass& pass, const RasterPass& tile, const TriangleSetup& s);

// A strip's quad inside the guard band: one rectangle of one plane, or its two triangles.
struct QuadSetup {
  setup::RectForm form = setup::RectForm::Other;
  setup::RectangleSetup rect;
  bool draws[2] = {};  // of the two triangles, when they are drawn as triangles
  TriangleSetup tri[2];
};
void setup_quad(const RasterPass& pass, const RVertex& v0, const RVertex& v1, const RVertex& v2, const RVertex& v3,
                int cull, QuadSetup& out);
void draw_quad_tile(const RasterPass& pass, const RasterPass& tile, const QuadSetup& s);

// A line's pixels inside the clip of `tile`: a line walks and lights the same pixels whatever the
// clip, each with values that do not depend on where its run starts.
void draw_line_tile(const RasterPass& tile, const RVertex& v0, const RVertex& v1);

}  // namespace plat::d3d
