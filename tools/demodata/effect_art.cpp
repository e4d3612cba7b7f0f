#include "demodata/effect_art.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <numbers>

#include "demodata/canvas.h"

namespace demodata {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

uint32_t argb(Rgb c, float alpha) {
  const auto a = static_cast<uint32_t>(std::clamp(std::lround(alpha * 255), 0L, 255L));
  return a << 24 | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
}

// Colour and alpha of a texture at (u, v) in -1..1, the centre at (0, 0).
using Texel = std::function<uint32_t(float u, float v)>;

Texel glow(Rgb c) {
  return [c](float u, float v) {
    const float r = std::min(1.0f, std::sqrt(u * u + v * v));
    const float fall = (1 - r) * (1 - r);
    return argb(lit(c, 1 + 0.6f * fall * fall), fall);
  };
}

Texel star(Rgb c) {
  return [c](float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    const float rays = std::max(0.0f, 1 - std::fabs(u) * 8) + std::max(0.0f, 1 - std::fabs(v) * 8);
    const float a = std::clamp((1 - r) * (0.5f * rays + std::max(0.0f, 1 - r * 3)), 0.0f, 1.0f);
    return argb(lit(c, 1.3f), a);
  };
}

Texel smoke(uint32_t seed) {
  return [seed](float u, float v) {
    const float r = std::min(1.0f, std::sqrt(u * u + v * v));
    const float n = noise(seed, (u + 1) * 16, (v + 1) * 16, 5);
    const float a = std::clamp((1 - r) * (0.4f + 0.8f * n), 0.0f, 1.0f) * 0.8f;
    return argb(lit(Rgb{120, 118, 112}, 0.8f + 0.4f * n), a);
  };
}

Texel fire(uint32_t seed) {
  return [seed](float u, float v) {
    // A flame: wide at the bottom (v = 1), pointed at the top, hottest at its core.
    const float width = 0.25f + 0.55f * (v + 1) / 2;
    const float flicker = 0.15f * (noise(seed, (u + 1) * 12, (v + 1) * 12, 4) - 0.5f);
    const float across = std::fabs(u + flicker) / width;
    if (across >= 1 || v < -0.95f) return 0u;
    const float heat = (1 - across) * (0.4f + 0.6f * (v + 1) / 2);
    const Rgb c = heat > 0.6f ? Rgb{255, 236, 150} : heat > 0.3f ? Rgb{255, 160, 40} : Rgb{210, 60, 20};
    return argb(c, std::min(1.0f, heat * 1.8f));
  };
}

Texel rain() {
  return [](float u, float v) {
    const float a = std::max(0.0f, 1 - std::fabs(u) * 10) * std::max(0.0f, 1 - std::fabs(v));
    return argb(Rgb{200, 214, 240}, a * 0.8f);
  };
}

Texel splash() {
  return [](float u, float v) {
    const float r = std::sqrt(u * u + v * v * 4);
    const float ring = std::max(0.0f, 1 - std::fabs(r - 0.6f) * 6);
    return argb(Rgb{210, 224, 246}, ring * 0.8f);
  };
}

Texel flake() {
  return [](float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    const float arms = std::max(
        {0.0f, 1 - std::fabs(u) * 10, 1 - std::fabs(v) * 10, 1 - std::fabs(u - v) * 7, 1 - std::fabs(u + v) * 7});
    const float a = std::clamp((1 - r) * (arms + std::max(0.0f, 1 - r * 4)), 0.0f, 1.0f);
    return argb(Rgb{250, 252, 255}, a);
  };
}

// A strip across the texture: brightest along its middle row, fading to the edges, crackling
// along its length for lightning.
Texel beam(Rgb c, uint32_t seed, bool crackle) {
  return [=](float u, float v) {
    const float wobble = crackle ? 0.5f * (noise(seed, (u + 1) * 16, 0, 3) - 0.5f) : 0;
    const float across = std::fabs(v - wobble);
    const float core = std::max(0.0f, 1 - across * 6), halo = std::max(0.0f, 1 - across * 1.6f);
    return argb(lit(c, 1 + 0.8f * core), std::min(1.0f, core + 0.5f * halo * halo));
  };
}

Texel rough(Rgb c, uint32_t seed) {
  return [=](float u, float v) {
    const float n =
        noise(seed, (u + 1) * 16, (v + 1) * 16, 4) + 0.5f * noise(seed + 1, (u + 1) * 16, (v + 1) * 16, 1.5f);
    return argb(lit(c, 0.7f + 0.4f * n), 1);
  };
}

// The clock-and-compass widget of the battle's top corners. The compass: a round plate with the
// four points of the wind rose, north up, transparent around it.
Texel compass() {
  return [](float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    if (r > 0.96f) return argb(Rgb{0, 0, 0}, 0);
    if (r > 0.86f) return argb(Rgb{90, 64, 40}, 1);
    // A four-pointed star: narrow along the axes, the north point red.
    const float au = std::fabs(u), av = std::fabs(v);
    const bool point = au + av < 0.8f && std::min(au, av) < 0.16f * (0.8f - std::max(au, av)) / 0.8f + 0.02f;
    if (point) return argb(v < 0 && au < av ? Rgb{190, 40, 30} : Rgb{60, 50, 40}, 1);
    return argb(Rgb{226, 210, 170}, 1);
  };
}

// The wind arrow over the compass: pointing up (north) before the view turns it by the wind.
Texel wind_arrow() {
  return [](float u, float v) {
    const float au = std::fabs(u);
    const bool head = v > -0.75f && v < -0.35f && au < (v + 0.75f) * 0.6f;
    const bool shaft = v >= -0.35f && v < 0.6f && au < 0.06f;
    return head || shaft ? argb(Rgb{30, 60, 150}, 1) : argb(Rgb{0, 0, 0}, 0);
  };
}

// The clock's frame: a wooden border around the window, 100 x 50 pixels at (10, 10) of the
// frame's 127 x 127, through which the turning disc shows; a pin marks the hour at the top.
Texel clock_frame() {
  return [](float u, float v) {
    const float x = (u + 1) / 2 * 127, y = (v + 1) / 2 * 127;
    const bool window = x >= 10 && x < 110 && y >= 10 && y < 60;
    const bool border = x >= 5 && x < 115 && y >= 5 && y < 65;
    const bool pin = std::fabs(x - 60) < 2.5f && y >= 10 && y < 18;
    if (pin) return argb(Rgb{240, 220, 120}, 1);
    if (border && !window) return argb(Rgb{110, 76, 44}, 1);
    return argb(Rgb{0, 0, 0}, 0);
  };
}

// The clock disc: day above (a sky with the sun), night below (dark blue with the moon); the view
// shows its upper half turned once a day.
Texel clock_disc() {
  return [](float u, float v) {
    if (u * u + v * v > 1) return argb(Rgb{0, 0, 0}, 0);
    const auto near = [u, v](float cu, float cv, float r) { return (u - cu) * (u - cu) + (v - cv) * (v - cv) < r * r; };
    if (v < 0) return near(0, -0.6f, 0.22f) ? argb(Rgb{255, 220, 60}, 1) : argb(Rgb{120, 180, 235}, 1);
    if (near(0, 0.6f, 0.2f) && !near(0.1f, 0.55f, 0.17f)) return argb(Rgb{235, 235, 210}, 1);
    return argb(Rgb{20, 30, 80}, 1);
  };
}

uint32_t name_seed(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char ch : name) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
  return h;
}

Texel texel_for(const std::string& file) {
  const std::string n = lower(file);
  const uint32_t seed = name_seed(n);
  if (starts(n, "spark") || starts(n, "star")) return star(Rgb{255, 240, 190});
  if (starts(n, "smoke")) return smoke(seed);
  if (starts(n, "fire") || starts(n, "tfire")) return fire(seed);
  if (starts(n, "regen")) return rain();
  if (starts(n, "platsch")) return splash();
  if (starts(n, "schnee")) return flake();
  if (starts(n, "w01_") || starts(n, "wind")) return beam(Rgb{170, 200, 255}, seed, true);
  if (starts(n, "ef02") || starts(n, "ef04") || starts(n, "ef33")) return beam(Rgb{255, 210, 120}, seed, false);
  if (starts(n, "ef")) return glow(Rgb{140, 200, 255});
  if (starts(n, "stone") || starts(n, "erdteile")) return rough(Rgb{128, 118, 104}, seed);
  if (starts(n, "gold")) return glow(Rgb{255, 210, 80});
  if (n == "nswo.tga") return compass();
  if (n == "pfeil.tga") return wind_arrow();
  if (n == "rahmen_tex.tga") return clock_frame();
  if (n == "scheibe.tga") return clock_disc();
  if (starts(n, "glaser") || starts(n, "portale")) return glow(Rgb{180, 140, 255});
  const Rgb tint{static_cast<uint8_t>(80 + seed % 120), static_cast<uint8_t>(80 + (seed >> 8) % 120),
                 static_cast<uint8_t>(80 + (seed >> 16) % 120)};
  return rough(tint, seed);
}

// A rough ball: a subdivided octahedron pushed onto a sphere, each corner moved in or out by
// `roughness`.
testdata::TestMesh ball(float roughness, uint32_t seed) {
  testdata::TestMesh m;
  constexpr int kRings = 6, kSegments = 8;
  for (int i = 0; i <= kRings; ++i) {
    const double theta = std::numbers::pi * i / kRings;
    for (int j = 0; j < kSegments; ++j) {
      const double phi = 2 * std::numbers::pi * j / kSegments;
      const float bump =
          1 + roughness * (noise(seed, static_cast<float>(i) * 3, static_cast<float>(j) * 3, 1) - 0.5f) * 2;
      m.positions.push_back({static_cast<float>(std::sin(theta) * std::cos(phi)) * bump,
                             static_cast<float>(std::sin(theta) * std::sin(phi)) * bump,
                             static_cast<float>(std::cos(theta)) * bump * 0.8f});
      m.uvs.push_back({static_cast<float>(j) / kSegments, static_cast<float>(i) / kRings});
    }
  }
  for (int i = 0; i < kRings; ++i) {
    for (int j = 0; j < kSegments; ++j) {
      const auto at = [](int r, int s) { return static_cast<uint32_t>(r * kSegments + (s % kSegments)); };
      m.faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      m.faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  }
  return m;
}

// A flag on its pole: a strip of quads waving along x.
testdata::TestMesh flag() {
  testdata::TestMesh m;
  constexpr int kSteps = 6;
  for (int i = 0; i <= kSteps; ++i) {
    const float x = static_cast<float>(i) / kSteps * 2;
    const float z = 0.2f * std::sin(x * 3);
    m.positions.push_back({x, 0, z});
    m.positions.push_back({x, 1.2f, z});
    m.uvs.push_back({x / 2, 1});
    m.uvs.push_back({x / 2, 0});
  }
  for (uint32_t i = 0; i < kSteps; ++i) {
    m.faces.push_back({2 * i, 2 * i + 2, 2 * i + 3});
    m.faces.push_back({2 * i, 2 * i + 3, 2 * i + 1});
  }
  return m;
}

}  // namespace

testdata::TestTga effect_texture(const std::string& name) {
  const Texel texel = texel_for(name);
  testdata::TestTga t;
  t.width = t.height = kTextureSize;
  t.depth = 32;
  // The file's first row is the picture's bottom row (v = 1).
  for (int row = 0; row < kTextureSize; ++row) {
    const float v = 1 - (static_cast<float>(row) + 0.5f) / kTextureSize * 2;
    for (int col = 0; col < kTextureSize; ++col) {
      const float u = (static_cast<float>(col) + 0.5f) / kTextureSize * 2 - 1;
      t.pixels.push_back(texel(u, v));
    }
  }
  return t;
}

std::vector<uint8_t> effect_texture_file(const std::string& name) { return testdata::tga_bytes(effect_texture(name)); }

bool effect_mesh(const std::string& name, testdata::TestMesh& mesh) {
  const std::string n = lower(name);
  if (starts(n, "stein")) {
    mesh = ball(0.35f, name_seed(n));
  } else if (starts(n, "ku.")) {
    mesh = ball(0.05f, 1);
  } else if (starts(n, "fly") || starts(n, "ef38_w")) {
    mesh = flag();
  } else {
    return false;
  }
  return true;
}

}  // namespace demodata
