// The shortcuts per primitive give the very pixels and depths of the long way: lines drawn as runs
// against the same line one pixel at a time (with every shader set), and a mesh whose shared
// vertices are put on the screen once against its triangles drawn one at a time.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "d3d_fixture.h"
#include "platform/d3d/raster.h"
#include "platform/d3d/raster_span.h"
#include "raster_frame.h"

namespace {

using namespace plat::d3d;

constexpr int kW = 48, kH = 40;

// A frame of random pixels, depths and texels.
struct Frame : d3dtest::RandomFrame {
  explicit Frame(uint32_t seed) : RandomFrame(kW, kH, 8 * 8, seed) {}
};

struct LineCase {
  const char* name;
  RVertex a, b;
  bool textured = false, bilinear = false, alpha = false, depth = false, flat = false;
  int clip[4] = {0, 0, kW, kH};  // left, top, right, bottom
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

RVertex at(float x, float y, uint32_t argb = 0xC080A040, float z = 0.5f, float u = 0.25f, float v = 0.5f,
           float rhw = 1.0f) {
  RVertex r;
  r.x = x;
  r.y = y;
  r.z = z;
  r.rhw = rhw;
  r.a = static_cast<float>(argb >> 24);
  r.r = static_cast<float>((argb >> 16) & 255);
  r.g = static_cast<float>((argb >> 8) & 255);
  r.b = static_cast<float>(argb & 255);
  r.u = u;
  r.v = v;
  return r;
}

class LineRunTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRunTest, DrawsWhatThePerPixelLineDraws) {
  const LineCase& c = GetParam();
  for (const SpanIsa isa : {SpanIsa::Scalar, SpanIsa::Vector, SpanIsa::Avx2}) {
    if (!span_isa_available(isa)) continue;
    SCOPED_TRACE(static_cast<int>(isa));
    auto draw = [&](bool runs) {
      Frame f(7);
      RasterState s;
      if (c.textured) s.tex = TexelView{f.texels.data(), nullptr, 8, 8};
      s.colour = c.textured ? Source::Modulate : Source::Diffuse;
      s.alpha = c.textured ? Source::Modulate : Source::Diffuse;
      s.bilinear = c.bilinear;
      s.blend = c.alpha ? BlendMode::Alpha : BlendMode::Opaque;
      s.zTest = c.depth;
      s.zFunc = D3DCMP_LESSEQUAL;
      s.flat = c.flat;
      RasterPass p = prepare_raster(f.target(c.clip[0], c.clip[1], c.clip[2], c.clip[3]), s);
      p.shader = select_span(s, true, isa);
      if (runs)
        draw_line(p, c.a, c.b);
      else
        draw_line_pixels(p, c.a, c.b);
      return f;
    };
    const Frame runs = draw(true), pixels = draw(false), untouched(7);
    EXPECT_NE(pixels.pixels, untouched.pixels) << "the line draws no pixel";
    for (int i = 0; i < kW * kH; ++i) {
      ASSERT_EQ(runs.pixels[i], pixels.pixels[i]) << "pixel " << i % kW << "," << i / kW;
      ASSERT_EQ(runs.depths[i], pixels.depths[i]) << "depth " << i % kW << "," << i / kW;
    }
  }
}

constexpr uint32_t kOther = 0x40F02080;

INSTANTIATE_TEST_SUITE_P(
    Table, LineRunTest,
    ::testing::Values(
        // One colour, one depth, one texel: runs along rows, down columns, both ways.
        LineCase{"RightAlongARow", at(3, 5), at(40, 5)}, LineCase{"LeftAlongARow", at(40.4f, 9), at(2.6f, 9)},
        LineCase{"DownAColumn", at(7, 2), at(7, 37)}, LineCase{"UpAColumn", at(30, 36), at(30, 1.5f)},
        LineCase{"ShallowDown", at(1.2f, 3.7f), at(45.3f, 15.1f)}, LineCase{"ShallowUp", at(44.8f, 30.2f), at(2, 21)},
        LineCase{"SteepRight", at(4.3f, 1), at(15.9f, 38.2f)}, LineCase{"SteepLeft", at(40, 38.5f), at(31.5f, 0.7f)},
        LineCase{"Diagonal", at(2, 2), at(38, 38)}, LineCase{"AntiDiagonal", at(38, 2), at(2, 38)},
        // More steps than columns: some pixels come twice and are blended twice.
        LineCase{"PixelsDrawnTwiceBlendTwice", at(0.5f, 4), at(11.1f, 4), false, false, true},
        LineCase{"SteepPixelsDrawnTwice", at(6, 0.5f), at(9, 31.1f), false, false, true},
        LineCase{"LongerThanARun", at(1, 0), at(46, 39.6f), false, false, true},
        // Reaching past the clip on every side; starting outside it.
        LineCase{"ClippedAcrossTheFrame", at(-20, 30), at(70, 4), false, false, true, false, false, {5, 6, 40, 33}},
        LineCase{"ClippedDownward", at(20, -10), at(22, 60), false, false, false, false, false, {0, 8, kW, 30}},
        // Textured with the same co-ordinates at both ends, point and bilinear, blended.
        LineCase{"TexturedPoint", at(2, 7, 0xFFFFFFFF, 0.5f, 0.3f, 0.6f), at(44, 19, 0xFFFFFFFF, 0.5f, 0.3f, 0.6f),
                 true},
        LineCase{"TexturedBilinearBlended", at(3, 30, 0xFFE0C040, 0.5f, 0.37f, 0.61f, 0.5f),
                 at(41, 8, 0xFFE0C040, 0.5f, 0.37f, 0.61f, 0.5f), true, true, true},
        // Depth tested and written with one depth; a depth of its own at each end.
        LineCase{"DepthTestedOneDepth", at(1, 20, 0xFF00FF00, 0.4f), at(46, 22, 0xFF00FF00, 0.4f), false, false, false,
                 true},
        LineCase{"DepthTestedSlope", at(1, 20, 0xFF00FF00, 0.1f), at(46, 28, 0xFF00FF00, 0.9f), false, false, false,
                 true},
        // Values that change along the line: drawn pixel by pixel.
        LineCase{"GouraudEnds", at(2, 3), at(45, 36, kOther), false, false, true},
        LineCase{"FlatTakesTheFirstColour", at(2, 36), at(45, 3, kOther), false, false, true, false, true},
        LineCase{"TextureCoordinatesChange", at(3, 11, 0xFFFFFFFF, 0.5f, 0, 0), at(44, 12, 0xFFFFFFFF, 0.5f, 1, 0.9f),
                 true},
        LineCase{"PerspectiveEnds", at(3, 14, 0xFFFFFFFF, 0.5f, 0.5f, 0.5f, 1),
                 at(44, 28, 0xFFFFFFFF, 0.5f, 0.5f, 0.5f, 0.25f), true, true}));

// A textured, depth-tested grid seen in perspective from a camera at the origin looking along +z;
// its far rows recede and its near rows reach behind the near plane (z = 1), so one call mixes
// triangles wholly in front with ones the clip cuts.
TEST(MeshVertices, SharedVerticesDrawWhatTheTrianglesDrawOneByOne) {
  constexpr int kCols = 7, kRows = 6, kSize = 64;
  std::vector<d3dtest::D3DVERTEX> verts;
  for (int r = 0; r <= kRows; ++r)
    for (int c = 0; c <= kCols; ++c) {
      d3dtest::D3DVERTEX v;
      v.x = -3.5f + static_cast<float>(c) + 0.1f * static_cast<float>(r % 2);
      v.y = -2.0f;
      v.z = -1.5f + 1.7f * static_cast<float>(r);
      v.tu = static_cast<float>(c) / kCols;
      v.tv = static_cast<float>(r) / kRows;
      verts.push_back(v);
    }
  std::vector<uint16_t> idx;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const auto a = static_cast<uint16_t>(r * (kCols + 1) + c), b = static_cast<uint16_t>(a + 1);
      const auto d = static_cast<uint16_t>(a + kCols + 1), e = static_cast<uint16_t>(d + 1);
      idx.insert(idx.end(), {a, b, d, b, e, d});
    }
  std::vector<uint16_t> texels(16 * 16);
  std::mt19937 rng(5);
  for (auto& t : texels) t = static_cast<uint16_t>(rng());
  auto draw = [&](bool indexed) {
    d3dtest::DeviceFixture f(kSize, kSize, d3dtest::Format::Rgb565, true);
    f.fill(0);
    std::fill(f.z->data(), f.z->data() + kSize * kSize, uint16_t{0xFFFF});
    D3DMATRIX proj = d3dtest::perspective(1, 20);
    f.device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &proj);
    Texture* tex = nullptr;
    EXPECT_EQ(create_texture(16, 16, pixel_format_of(TexFormat::Rgb565), &tex), D3D_OK);
    TextureLock lock;
    EXPECT_EQ(tex->Lock(&lock), D3D_OK);
    for (int y = 0; y < 16; ++y) std::memcpy(lock.pixels + y * lock.pitch, &texels[static_cast<size_t>(y) * 16], 32);
    tex->Unlock();
    f.device->SetTexture(0, tex);
    f.device->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
    f.device->BeginScene();
    if (indexed) {
      EXPECT_EQ(f.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, verts.data(),
                                               static_cast<uint32_t>(verts.size()), idx.data(),
                                               static_cast<uint32_t>(idx.size()), D3DDP_DONOTLIGHT),
                D3D_OK);
    } else {
      for (size_t i = 0; i < idx.size(); i += 3) {
        const d3dtest::D3DVERTEX tri[3] = {verts[idx[i]], verts[idx[i + 1]], verts[idx[i + 2]]};
        EXPECT_EQ(f.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, tri, 3, D3DDP_DONOTLIGHT), D3D_OK);
      }
    }
    f.device->EndScene();
    std::vector<uint16_t> out;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) out.push_back(f.px(x, y));
    out.insert(out.end(), f.z->data(), f.z->data() + kSize * kSize);
    f.device->SetTexture(0, nullptr);
    release_texture(tex);
    return out;
  };
  const std::vector<uint16_t> mesh = draw(true), oneByOne = draw(false);
  EXPECT_NE(std::count(mesh.begin(), mesh.begin() + kSize * kSize, uint16_t{0}), kSize * kSize) << "nothing drawn";
  for (size_t i = 0; i < mesh.size(); ++i)
    ASSERT_EQ(mesh[i], oneByOne[i]) << (i < kSize * kSize ? "pixel " : "depth ") << i % (kSize * kSize) % kSize << ","
                                    << i % (kSize * kSize) / kSize;
}

}  // namespace
