// Primitives drawn a tile at a time on several threads against the same primitives drawn whole by
// the caller, and by the scalar reference: the same pixels and depths for every kind of span (each
// target format, blend, texture addressing and filter, key, one colour or Gouraud, each depth
// mode), in scenes of triangles of every size that straddle tiles (tiny ones on tile corners,
// slivers, ones past the guard band), screen rectangles and other quads, lines, perspective
// triangles and planes that leave their limits inside a row (depth beyond 0..1, colours beyond
// 0..255, texel co-ordinates far out), on 1, 2, 3, 8 and 13 threads and on tiles of odd sizes.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "frame_compare.h"
#include "platform/d3d/raster.h"
#include "platform/d3d/tile_queue.h"
#include "raster_frame.h"
#include "span_compare.h"

namespace tiled_raster_test {

using namespace plat::d3d;

namespace {

using d3dtest::Kind;
using d3dtest::SpanIsa;
using d3dtest::Tex;

constexpr int kW = 200, kH = 136;
constexpr int kThreadCounts[] = {1, 2, 3, 8, 13};

// Every kind of span: the sources cycle through the kinds rather than multiply them.
std::vector<Kind> kinds() {
  static std::deque<std::string> names;
  const Source sources[][2] = {{Source::Modulate, Source::Modulate},
                               {Source::Texture, Source::Texture},
                               {Source::Diffuse, Source::Texture},
                               {Source::Texture, Source::Diffuse}};
  static const char* const blends[] = {"opaque", "add", "alpha"};
  static const char* const texes[] = {"untextured", "wrap 2^n", "wrap odd", "clamp"};
  std::vector<Kind> out;
  int n = 0;
  for (bool f565 : {true, false})
    for (BlendMode b : {BlendMode::Opaque, BlendMode::Add, BlendMode::Alpha})
      for (Tex tex : {Tex::None, Tex::WrapPow2, Tex::WrapOdd, Tex::Clamp})
        for (bool bilinear : {false, true})
          for (bool key : {false, true})
            for (bool gouraud : {false, true})
              for (int depth = 0; depth < 3; ++depth) {
                if (tex == Tex::None && (bilinear || key)) continue;
                const auto& src = sources[n++ % 4];
                names.push_back(std::string(f565 ? "565 " : "555 ") + blends[static_cast<int>(b)] + " " +
                                texes[static_cast<int>(tex)] + (bilinear ? " bilinear" : "") + (key ? " keyed" : "") +
                                (gouraud ? " gouraud" : "") +
                                (depth == 1   ? " z"
                                 : depth == 2 ? " z-no-write"
                                              : ""));
                const Source cs = tex == Tex::None ? Source::Diffuse : src[0];
                const Source as = tex == Tex::None ? Source::Diffuse : src[1];
                out.push_back(
                    Kind{names.back().c_str(), f565, b, tex, bilinear, key, gouraud, depth > 0, depth == 1, cs, as});
              }
  return out;
}

// A primitive as the device hands it over.
struct Prim {
  enum Type { Triangle, Quad, Line } type;
  RVertex v[4];
  int cull = 0;
};

class SceneMaker {
 public:
  explicit SceneMaker(uint32_t seed) : rng_(seed) {}

  // Sixteen-odd primitives: big and small triangles around the tile edges (every 64 pixels and
  // every few pixels of the small tiles), tiny ones on tile corners, quads, lines and a few with
  // values beyond their limits.
  std::vector<Prim> scene(bool gouraud) {
    std::vector<Prim> out;
    gouraud_ = gouraud;
    for (int i = 0; i < 4; ++i)
      out.push_back(triangle(real(-30, kW + 30), real(-30, kH + 30), real(40, 160)));  // big, many tiles
    for (int i = 0; i < 4; ++i) out.push_back(triangle(64 * (1 + rnd(2)) + real(-6, 6), 64 + real(-6, 6), real(4, 24)));
    for (int i = 0; i < 3; ++i)
      out.push_back(triangle(13 * rnd(14) + real(-2, 2), 7 * rnd(18) + real(-2, 2), real(1, 9)));
    out.push_back(perspective());
    out.push_back(beyond_limits());
    out.push_back(past_guard_band());
    out.push_back(rectangle());
    out.push_back(quad());
    for (int i = 0; i < 3; ++i) out.push_back(line());
    return out;
  }

 private:
  uint32_t rnd(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
  float real(double lo, double hi) { return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(rng_)); }

  RVertex vertex(float x, float y) {
    RVertex v;
    v.x = x;
    v.y = y;
    v.z = real(0.05, 0.95);
    v.rhw = 1;
    v.a = gouraud_ ? real(0, 255) : 200;
    v.r = gouraud_ ? real(0, 255) : 90;
    v.g = gouraud_ ? real(0, 255) : 250;
    v.b = gouraud_ ? real(0, 255) : 30;
    v.u = real(-2, 2);
    v.v = real(-2, 2);
    return v;
  }
  Prim triangle(float cx, float cy, float size) {
    Prim p{Prim::Triangle, {}, static_cast<int>(rnd(3)) - 1};
    for (int i = 0; i < 3; ++i) p.v[i] = vertex(cx + real(-size, size), cy + real(-size, size));
    return p;
  }
  Prim perspective() {
    Prim p = triangle(real(60, 140), real(40, 96), 70);
    for (int i = 0; i < 3; ++i) p.v[i].rhw = real(0.05, 2);
    return p;
  }
  // Depth beyond 0..1 and colours beyond 0..255 at the corners, texel co-ordinates far out: rows
  // whose starts clamp a value that the columns right of them do not.
  Prim beyond_limits() {
    Prim p = triangle(real(60, 140), real(40, 96), 90);
    for (int i = 0; i < 3; ++i) {
      p.v[i].z = real(-0.6, 1.6);
      if (gouraud_) p.v[i].r = real(-900, 1100);
      p.v[i].u = real(-3e4, 3e4);
    }
    return p;
  }
  Prim past_guard_band() {
    Prim p = triangle(real(20, 180), real(20, 116), 30);
    p.v[1].x = 40000;
    p.v[1].y = real(-20000, 20000);
    return p;
  }
  // A strip's quad that is a rectangle on the screen with one plane.
  Prim rectangle() {
    const float l = real(-10, 120), t = real(-10, 80), r = l + real(10, 120), b = t + real(10, 80);
    Prim p{Prim::Quad, {vertex(l, t), vertex(r, t), vertex(l, b), vertex(r, b)}, 0};
    for (RVertex& v : p.v) {
      v.z = 0.4f;
      v.a = 180, v.r = 40, v.g = 200, v.b = 120;
    }
    const float u = p.v[0].u, v = p.v[0].v;
    const float us[] = {u, u + 1.5f, u, u + 1.5f}, vs[] = {v, v, v + 1, v + 1};
    for (int i = 0; i < 4; ++i) p.v[i].u = us[i], p.v[i].v = vs[i];
    return p;
  }
  Prim quad() {
    Prim p{Prim::Quad, {}, static_cast<int>(rnd(3)) - 1};
    const float cx = real(30, 170), cy = real(30, 106);
    for (int i = 0; i < 4; ++i) p.v[i] = vertex(cx + real(-50, 50), cy + real(-50, 50));
    return p;
  }
  Prim line() {
    Prim p{Prim::Line,
           {vertex(real(-10, kW + 10), real(-10, kH + 10)), vertex(real(-10, kW + 10), real(-10, kH + 10))}};
    if (rnd(2)) p.v[1].y = p.v[0].y;  // along a row
    if (rnd(3) == 0) p.v[1] = p.v[0], p.v[1].y += real(-100, 100);
    return p;
  }

  std::mt19937 rng_;
  bool gouraud_ = false;
};

// A frame with the kind's texture, and the primitives drawn into copies of it whole or in tiles.
struct Bench {
  d3dtest::RandomFrame frame;
  std::vector<uint8_t> keyed;
  RasterState state;
  int clip[4];

  Bench(const Kind& k, uint32_t seed) : frame(kW, kH, 37 * 8, seed), keyed(frame.texels.size()) {
    std::mt19937 rng(seed);
    for (size_t i = 0; i < keyed.size(); ++i) {
      keyed[i] = k.key && rng() % 5 == 0;
      if (keyed[i] || rng() % 7 == 0) frame.texels[i] = 0;  // keyed texels are transparent black
    }
    const int tw = k.tex == Tex::WrapOdd ? 37 : 32, th = k.tex == Tex::WrapOdd ? 5 : 8;
    state = d3dtest::kind_state(k, frame.texels.data(), keyed.data(), tw, th);
    state.zFunc = 1 + seed % 8;
    state.flat = !k.gouraud && seed % 2;
    // Now the whole frame, now a viewport inside it.
    const int inset = seed % 3 == 0 ? 0 : 5;
    clip[0] = inset;
    clip[1] = inset / 2;
    clip[2] = kW - inset;
    clip[3] = kH - inset;
  }

  RasterPass pass(d3dtest::Drawn& into, bool rgb565, SpanIsa isa) {
    RasterTarget t = frame.target(clip);
    t.pixels = reinterpret_cast<uint8_t*>(into.first.data());
    t.z = into.second.data();
    t.rgb565 = rgb565;
    RasterPass p = prepare_raster(t, state);
    p.shader = select_span(state, rgb565, isa);
    return p;
  }

  d3dtest::Drawn whole(const std::vector<Prim>& prims, bool rgb565, SpanIsa isa) {
    d3dtest::Drawn out{frame.pixels, frame.depths};
    const RasterPass p = pass(out, rgb565, isa);
    for (const Prim& q : prims) {
      if (q.type == Prim::Triangle) draw_triangle(p, q.v[0], q.v[1], q.v[2], q.cull);
      if (q.type == Prim::Quad) draw_quad(p, q.v[0], q.v[1], q.v[2], q.v[3], q.cull);
      if (q.type == Prim::Line) draw_line(p, q.v[0], q.v[1]);
    }
    return out;
  }

  d3dtest::Drawn tiled(const std::vector<Prim>& prims, bool rgb565, SpanIsa isa, int threads, int tw, int th) {
    d3dtest::Drawn out{frame.pixels, frame.depths};
    TileQueue queue(threads, tw, th, /*shareFrom=*/0);  // every batch shared out, however small
    queue.set_pass(pass(out, rgb565, isa), 1, kW, kH, nullptr);
    for (const Prim& q : prims) {
      if (q.type == Prim::Triangle) queue.triangle(q.v[0], q.v[1], q.v[2], q.cull);
      if (q.type == Prim::Quad) queue.quad(q.v[0], q.v[1], q.v[2], q.v[3], q.cull);
      if (q.type == Prim::Line) queue.line(q.v[0], q.v[1]);
    }
    queue.finish();
    return out;
  }
};

SpanIsa best_isa() { return d3dtest::vector_sets().back(); }

TEST(TiledRaster, EveryKindDrawsThePixelsAndDepthsOfTheWholePrimitives) {
  uint32_t seed = 1;
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    Bench b(k, seed);
    const std::vector<Prim> prims = SceneMaker(seed++).scene(k.gouraud);
    const d3dtest::Drawn reference = b.whole(prims, k.rgb565, SpanIsa::Scalar);
    ASSERT_TRUE(d3dtest::same_frame(b.whole(prims, k.rgb565, best_isa()), reference, kW));
    for (int threads : kThreadCounts) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      ASSERT_TRUE(d3dtest::same_frame(
          b.tiled(prims, k.rgb565, best_isa(), threads, TileQueue::kTileWidth, TileQueue::kTileHeight), reference, kW));
    }
    // Tiles of a few pixels cut nearly every row, with the reference's shader and the vector one.
    ASSERT_TRUE(d3dtest::same_frame(b.tiled(prims, k.rgb565, best_isa(), 3, 13, 7), reference, kW));
    ASSERT_TRUE(d3dtest::same_frame(b.tiled(prims, k.rgb565, SpanIsa::Scalar, 3, 13, 7), reference, kW));
  }
}

// Rows that start left of a tile with their depth clamped at the start (beyond the far plane): the
// tile's part of each row must take the depths the row's own start gives, not the plane's at the
// tile's first column, which the depth test against stored depths close to the row's would show.
TEST(TiledRaster, ARowCutByATileKeepsTheValuesClampedAtItsOwnStart) {
  Kind k{"z beyond far", true, BlendMode::Opaque, Tex::None,      false, false, false,
         true,           true, Source::Diffuse,   Source::Diffuse};
  Bench b(k, 7);
  b.state.zFunc = D3DCMP_LESSEQUAL;
  b.state.flat = true;
  std::vector<Prim> prims(1);
  prims[0].type = Prim::Triangle;
  const float xs[] = {2, 198, 2}, ys[] = {2, 60, 130}, zs[] = {1.8f, 0.2f, 1.7f};
  for (int i = 0; i < 3; ++i) {
    prims[0].v[i].x = xs[i];
    prims[0].v[i].y = ys[i];
    prims[0].v[i].z = zs[i];
  }
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      b.frame.depths[static_cast<size_t>(y) * kW + x] = static_cast<uint16_t>(65535 - x * 200);
  const d3dtest::Drawn reference = b.whole(prims, true, SpanIsa::Scalar);
  ASSERT_NE(reference, (d3dtest::Drawn{b.frame.pixels, b.frame.depths}));
  for (int tw : {64, 13, 5})
    for (int threads : {1, 8})
      EXPECT_TRUE(d3dtest::same_frame(b.tiled(prims, true, best_isa(), threads, tw, tw), reference, kW));
}

// Two queues drawn at once from two threads, sharing the workers: each gives its own frame.
TEST(TiledRaster, TwoQueuesDrawnAtOnceEachGiveTheirOwnFrame) {
  const std::vector<Kind> all = kinds();
  const Kind& a = all[40];
  const Kind& c = all[200];
  Bench ba(a, 11), bc(c, 12);
  const std::vector<Prim> pa = SceneMaker(11).scene(a.gouraud), pc = SceneMaker(12).scene(c.gouraud);
  const d3dtest::Drawn ra = ba.whole(pa, a.rgb565, SpanIsa::Scalar), rc = bc.whole(pc, c.rgb565, SpanIsa::Scalar);
  for (int round = 0; round < 10; ++round) {
    d3dtest::Drawn ga, gc;
    std::thread other([&] { gc = bc.tiled(pc, c.rgb565, best_isa(), 8, 64, 64); });
    ga = ba.tiled(pa, a.rgb565, best_isa(), 3, 32, 16);
    other.join();
    ASSERT_TRUE(d3dtest::same_frame(ga, ra, kW));
    ASSERT_TRUE(d3dtest::same_frame(gc, rc, kW));
  }
}

// The helpers a queue asks for: halved by each stall down to none, back one at a time after a run
// of batches without one, the run longer after each stall in a row and shorter after each rise.
TEST(HelperGauge, StallsHalveTheHelpersAndCalmBatchesBringThemBack) {
  // Calm batches until the gauge asks for `target` helpers (at most `limit` batches); -1 if never.
  auto calm_until = [](HelperGauge& g, int target, int limit) {
    for (int n = 1; n <= limit; ++n) {
      EXPECT_FALSE(g.note_wait(0));
      if (g.helpers() == target) return n;
    }
    return -1;
  };
  HelperGauge g(7);
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(g.note_wait(HelperGauge::kStallSeconds / 2));
  EXPECT_EQ(g.helpers(), 7);
  const struct { int after; } halves[] = {{3}, {1}, {0}, {0}};
  for (const auto& h : halves) {
    EXPECT_TRUE(g.note_wait(2 * HelperGauge::kStallSeconds));
    EXPECT_EQ(g.helpers(), h.after);
  }
  // Four stalls in a row: the first helper comes back only after 16 × kLeastCalm calm batches, and
  // the second after as many (the first rise has yet to hold); each rise that held halves the run.
  EXPECT_EQ(calm_until(g, 1, 10000), 16 * HelperGauge::kLeastCalm);
  EXPECT_EQ(calm_until(g, 2, 10000), 16 * HelperGauge::kLeastCalm);
  EXPECT_EQ(calm_until(g, 3, 10000), 8 * HelperGauge::kLeastCalm);
  EXPECT_EQ(calm_until(g, 7, 10000), (4 + 2 + 1 + 1) * HelperGauge::kLeastCalm);
  calm_until(g, 8, 1000);
  EXPECT_EQ(g.helpers(), 7);  // never more than it was given
  // A stall on every probe: the run between probes grows up to kMostCalm and stays there.
  HelperGauge busy(1);
  int run = 0;
  for (int round = 0; round < 12; ++round) {
    EXPECT_TRUE(busy.note_wait(1.0));
    ASSERT_EQ(busy.helpers(), 0);
    run = calm_until(busy, 1, 2 * HelperGauge::kMostCalm);
  }
  EXPECT_EQ(run, HelperGauge::kMostCalm);
}

}  // namespace
}  // namespace tiled_raster_test
