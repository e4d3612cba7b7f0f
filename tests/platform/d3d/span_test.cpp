// The vector span shaders against the scalar reference: the same pixels and the same interpolants
// afterwards, for every kind they serve, on random textures, destinations and co-ordinates.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/raster_span.h"

using namespace plat::d3d;

namespace {

struct Kind {
  bool rgb565;
  BlendMode blend;
  bool bilinear;
  int width, height;
  bool wrapU, wrapV;
  bool key;
  Source colour, alpha;
};

std::string describe(const Kind& k) {
  static const char* blends[] = {"Opaque", "Add", "Alpha"};
  static const char* sources[] = {"Diffuse", "Texture", "Modulate"};
  return std::string(k.rgb565 ? "565 " : "555 ") + blends[static_cast<int>(k.blend)] +
         (k.bilinear ? " bilinear " : " point ") + std::to_string(k.width) + "x" + std::to_string(k.height) +
         (k.wrapU ? " wrapU" : " clampU") + (k.wrapV ? " wrapV" : " clampV") + (k.key ? " key " : " ") +
         sources[static_cast<int>(k.colour)] + "/" + sources[static_cast<int>(k.alpha)];
}

std::vector<Kind> kinds() {
  std::vector<Kind> out;
  const int sizes[][2] = {{64, 32}, {37, 5}, {1, 256}};
  const bool addr[][2] = {{true, true}, {false, false}, {true, false}};
  const Source src[][2] = {{Source::Texture, Source::Texture},
                           {Source::Modulate, Source::Modulate},
                           {Source::Diffuse, Source::Texture},
                           {Source::Texture, Source::Diffuse}};
  for (bool f565 : {true, false})
    for (BlendMode b : {BlendMode::Opaque, BlendMode::Add, BlendMode::Alpha})
      for (bool bil : {false, true})
        for (const auto& sz : sizes)
          for (const auto& ad : addr)
            for (bool key : {false, true})
              for (const auto& cs : src) out.push_back({f565, b, bil, sz[0], sz[1], ad[0], ad[1], key, cs[0], cs[1]});
  return out;
}

TEST(VectorSpans, MatchTheScalarReferenceBitForBit) {
  std::mt19937 rng(4711);
  auto rnd = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  std::vector<SpanIsa> sets;
  for (SpanIsa isa : {SpanIsa::Vector, SpanIsa::Avx2})
    if (span_isa_available(isa)) sets.push_back(isa);
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(describe(k));
    const size_t n = static_cast<size_t>(k.width) * k.height;
    std::vector<uint32_t> texels(n);
    std::vector<uint8_t> keyed(n);
    for (size_t i = 0; i < n; ++i) {
      keyed[i] = k.key && rnd(5) == 0;
      texels[i] = keyed[i] ? 0u : static_cast<uint32_t>(rng());
    }
    RasterTarget target;
    RasterState s;
    s.blend = k.blend;
    s.colour = k.colour;
    s.alpha = k.alpha;
    s.tex.texels = texels.data();
    s.tex.keyed = k.key ? keyed.data() : nullptr;
    s.tex.width = k.width;
    s.tex.height = k.height;
    s.bilinear = k.bilinear;
    s.wrapU = k.wrapU;
    s.wrapV = k.wrapV;
    s.colorKey = k.key;
    const SpanFn reference = select_span(s, k.rgb565, SpanIsa::Scalar);
    for (int trial = 0; trial < 12; ++trial) {
      SpanSetup ss;
      ss.state = &s;
      ss.target = &target;
      // Mostly one colour a span, now and then white (the texel passes unchanged).
      ss.colour = trial % 3 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(rng());
      plat::d3d::Run run;
      // Co-ordinates around the texture, far outside it, and beyond 32 bits.
      const int64_t scale = trial % 4 == 3 ? (int64_t{1} << 40) : trial % 4 == 2 ? (int64_t{1} << 24) : 1 << 18;
      run.u = static_cast<int64_t>(rng() % (2 * scale)) - scale;
      run.v = static_cast<int64_t>(rng() % (2 * scale)) - scale;
      run.du = static_cast<int64_t>(rnd(1 << 18)) - (1 << 17);
      run.dv = trial % 2 ? 0 : static_cast<int64_t>(rnd(1 << 17)) - (1 << 16);
      run.z = rnd(1 << 20);
      run.dz = rnd(1 << 10);
      const int count = 1 + static_cast<int>(rnd(45));
      std::vector<uint16_t> dst(static_cast<size_t>(count));
      for (auto& p : dst) p = static_cast<uint16_t>(rng());
      std::vector<uint16_t> expect = dst;
      plat::d3d::Run expectRun = run;
      reference(ss, expectRun, expect.data(), nullptr, count);
      for (SpanIsa isa : sets) {
        SCOPED_TRACE(isa == SpanIsa::Avx2 ? "avx2" : "vector");
        std::vector<uint16_t> got = dst;
        plat::d3d::Run gotRun = run;
        select_span(s, k.rgb565, isa)(ss, gotRun, got.data(), nullptr, count);
        ASSERT_EQ(got, expect) << "trial " << trial << " count " << count;
        EXPECT_EQ(gotRun.u, expectRun.u);
        EXPECT_EQ(gotRun.v, expectRun.v);
        EXPECT_EQ(gotRun.z, expectRun.z);
      }
    }
  }
}

}  // namespace
