/*
 * Draws a ring of ten glowing rays and a textured column, computing their corners on the CPU as
 * finished screen vertices. For the rays, polar_offset() derives place and angle from the step
 * through linear(); for the column, a 3x3 matrix turns the corners and their depth is dropped.
 * Each drawer fills static vertex arrays and submits them between begin_own_scene() and
 * end_own_scene().
 */
#include "gfx3d/ray_ring.h"

#include <cmath>

#include "display/frame_present.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/matrix3.h"
#include "gfx3d/own_scene.h"
#include "gfx3d/texture.h"

using namespace plat::d3d;

namespace {

constexpr float kPi = 3.1415f;
constexpr int kRays = 10;
constexpr int kRayTexture = 32;
constexpr int kPrismTexture = 34;
// The three tables are read in parallel by ray index, so a change to kRays needs an entry in each.
constexpr int32_t kAngleSlopes[kRays] = {36, 30, 40, 50, 70, 25, 90, 15, 35, 30};
constexpr int32_t kLengthBases[kRays] = {-5, 10, 50, 0, 0, 5, -30, 50, 0, 7};
constexpr int32_t kLengthSlopes[kRays] = {100, 80, 70, 60, 50, 90, 75, 81, 83, 86};

D3DTLVERTEX rayVertices[6];
D3DTLVERTEX prismSides[14];
D3DTLVERTEX prismEnds[2][6];

// a + t s / divisor, or a + t s for a divisor of 0, in 32-bit integers.
int32_t linear(int32_t t, int32_t s, int32_t divisor, int32_t a) {
  // The product is formed in 64 bits so that it cannot overflow before the division. The quotient
  // truncates: t = 7, s = 100, divisor 15 and a = -5 give 46 - 5 = 41.
  const int64_t ts = static_cast<int64_t>(t) * s;
  return static_cast<int32_t>(a + (divisor != 0 ? ts / divisor : ts));
}

bool own_scene_keeps_back_locked() { return (renderOptions.load() & RO_FRAME_BUFFER) != 0; }

void set_vertex(D3DTLVERTEX& v, float x, float y, float u, float tv) {
  v = D3DTLVERTEX{x, y, 0, 1, 0xFFFFFFFF, 0, u, tv};
}

}  // namespace

int16_t polar_offset(int16_t* dx, int16_t* dy, float* angle, int32_t t, int32_t b, int32_t c, int32_t d, int32_t e,
                     int32_t f, int32_t g) {
  const float h = static_cast<float>(linear(t, e, f, g)) * kPi / 180;
  *angle = h + kPi;
  // A negative length puts the ray on the opposite side of the centre. The results below pass
  // through int32_t first, since casting a float beyond the 16-bit range straight to int16_t is
  // undefined.
  const float l = static_cast<float>(linear(t, b, c, d));
  *dx = static_cast<int16_t>(static_cast<int32_t>(std::cos(h) * l));
  *dy = static_cast<int16_t>(static_cast<int32_t>(l * std::sin(h)));
  return *dy;
}

void draw_ray_ring(int32_t x, int32_t y, int32_t step) {
  Device* device = driver_device();
  if (!device) return;
  // Read once and used for both begin and end, so the scene closes the way it opened even if
  // renderOptions changes in between.
  const bool keepLocked = own_scene_keeps_back_locked();
  begin_own_scene(device, !keepLocked);
  device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
  device->SetTexture(0, nullptr);
  device->SetTexture(0, slot_texture(kRayTexture));
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
  device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  // One plus one adds each ray to the picture: black texels leave the background as it is, and
  // overlapping rays brighten each other.
  device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);

  // Each entry is x, y, u, v. Three rows of two corners form the square as one strip of four
  // triangles.
  constexpr float kLocal[6][4] = {{-20, -20, 0, 0}, {20, -20, 1, 0}, {-20, 0, 0, 0.5f},
                                  {20, 0, 1, 0.5f}, {-20, 20, 0, 1}, {20, 20, 1, 1}};
  for (int ray = 0; ray < kRays; ++ray) {
    int16_t dx = 0, dy = 0;
    float theta = 0;
    // The rays start 36 degrees apart and then turn and fly at their own rates. Ray 0 at step 30
    // has turned 30 * 36 = 1080 degrees, three full turns, and its length is 3000 / 15 - 5 = 195.
    polar_offset(&dx, &dy, &theta, step, kLengthSlopes[ray], 15, kLengthBases[ray], kAngleSlopes[ray], 1, 36 * ray);
    const float c = std::cos(theta), s = std::sin(theta);
    const float cx = static_cast<float>(x + dx), cy = static_cast<float>(y + dy);
    for (int i = 0; i < 6; ++i) {
      const float px = kLocal[i][0], py = kLocal[i][1];
      // Turns the corner about the ray's own middle, then moves it into place. At theta = π the
      // corner (-20, -20) lands at about (20, 20) from the centre.
      set_vertex(rayVertices[i], cx + px * c - py * s, cy + px * s + py * c, kLocal[i][2], kLocal[i][3]);
    }
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, rayVertices, 6, D3DDP_WAIT);
  }
  end_own_scene(device, !keepLocked);
}

void draw_prism(int32_t x, int32_t y, float c, float d) {
  Device* device = driver_device();
  if (!device) return;
  float m[9];
  const float ry[9] = {std::cos(c), 0, std::sin(c), 0, 1, 0, -std::sin(c), 0, std::cos(c)};
  const float rx[9] = {1, 0, 0, 0, std::cos(d), std::sin(d), 0, -std::sin(d), std::cos(d)};
  multiply_matrix3(m, rx, ry);
  // Only x and y of the turned corner are used, so there is no perspective and the far end is
  // drawn as large as the near one.
  const auto place = [&](D3DTLVERTEX& v, float px, float py, float pz, float u, float tv) {
    float p[3] = {px, py, pz};
    transform_vector3(p, m);
    set_vertex(v, static_cast<float>(x) + p[0], static_cast<float>(y) + p[1], u, tv);
  };

  // The cross-section round the column, and the order that fans it out as a 6-vertex strip.
  constexpr float kSection[6][2] = {{0, 50}, {35, 35}, {35, -5}, {0, -20}, {-35, -5}, {-35, 35}};
  constexpr float kAround[7] = {0, 0.16f, 0.33f, 0.5f, 0.66f, 0.83f, 1.0f};
  // Zigzags from the right side to the left, so that four strip triangles cover the hexagon.
  // kEndUV follows this strip order, not the order of kSection.
  constexpr int kEndOrder[6] = {1, 2, 0, 3, 5, 4};
  constexpr float kEndUV[6][2] = {{1, 0.15f}, {1, 0.85f}, {0.5f, 0}, {0.5f, 1}, {0, 0.15f}, {0, 0.85f}};
  // The column turns about z = 0, which lies 25 from one end and 200 from the other, so the near
  // end stays close to (x, y) while the far end swings out.
  constexpr float kNear = -25, kFar = 200;
  // Seven steps for six corners: the last repeats the first corner with v = 1. Reusing its v = 0
  // would run the whole texture backwards across the closing side.
  for (int i = 0; i < 7; ++i) {
    const float* p = kSection[i % 6];
    place(prismSides[2 * i], p[0], p[1], kNear, 0, kAround[i]);
    place(prismSides[2 * i + 1], p[0], p[1], kFar, 1, kAround[i]);
  }
  for (int end = 0; end < 2; ++end)
    for (int i = 0; i < 6; ++i) {
      const float* p = kSection[kEndOrder[i]];
      place(prismEnds[end][i], p[0], p[1], end == 0 ? kNear : kFar, kEndUV[i][0], kEndUV[i][1]);
    }

  const bool keepLocked = own_scene_keeps_back_locked();
  begin_own_scene(device, !keepLocked);
  device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
  device->SetTexture(0, nullptr);
  CTexture& texture = textureSlots[kPrismTexture];
  // A non-zero result means that the device refused the texture; it is then committed and its
  // pointer fetched anew for a second try.
  if (device->SetTexture(0, texture.GetTexture()) != 0) {
    texture.Commit();
    device->SetTexture(0, texture.GetTexture());
  }
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, prismSides, 14, D3DDP_WAIT);
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, prismEnds[0], 6, D3DDP_WAIT);
  // Both ends use the same corner order and so wind alike on the screen. Opposite cull modes let
  // at most one of them through, which matters because no depth test hides the other.
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CW);
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, prismEnds[1], 6, D3DDP_WAIT);
  end_own_scene(device, !keepLocked);
}
