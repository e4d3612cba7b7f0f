/*
 * Draws weather particles and moves them in the same loop, writing places, heights and kinds back
 * into arrays obtained through a hook. begin_frame() collects count, ticks, screen size and scroll
 * for both drawers, wrap() brings a particle back on screen, and respawn() starts it anew after
 * its fall. The kind byte is a state machine in draw_rain() but a sway phase in draw_snow().
 */
#include "gfx3d/precipitation.h"

#include <algorithm>
#include <cmath>

#include "base/screen_mode.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_records.h"
#include "battle/troops/map_tables.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/gfx3d_inputs.h"
#include "gfx3d/hooks.h"
#include "platform/sys/crt_rand.h"

using namespace plat::d3d;

namespace {

constexpr int kRainSlot = 36;
constexpr int kSnowSlot = 41;
constexpr int kSwaySteps = 100;
// Water states are the land states plus 10. A splash counts up from 1 or 11, and the 4 or 14 it
// ends on matches no drawn state and so leads to a respawn.
enum : uint8_t { kDropLand = 0, kDropWater = 10, kSplashLand = 1, kSplashWater = 11 };

// Apex (0.5, 0), then (1, 1) and (0, 1).
D3DTLVERTEX triangle[3] = {
    {0, 0, -25, 1, 0xFFFFFFFF, 0, 0.5f, 0},
    {0, 0, -25, 1, 0xFFFFFFFF, 0, 1, 1},
    {0, 0, -25, 1, 0xFFFFFFFF, 0, 0, 1},
};
int swayX[kSwaySteps], swayY[kSwaySteps];
bool swayBuilt = false;

// The first point takes the texture's apex; both drawers pass their lowest screen point there.
void draw_triangle(Device* device, float x0, float y0, float x1, float y1, float x2, float y2) {
  triangle[0].sx = x0;
  triangle[0].sy = y0;
  triangle[1].sx = x1;
  triangle[1].sy = y1;
  triangle[2].sx = x2;
  triangle[2].sy = y2;
  device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, triangle, 3, kEffectDrawFlags);
}

// Both ends are included. An empty or reversed range returns lo without using up a random number,
// and the modulus stays above zero.
int rand_in(int lo, int hi) { return hi > lo ? lo + plat::rand() % (hi - lo + 1) : lo; }

// The frame's particles, intensity and geometry; false when nothing is to be drawn.
struct Frame {
  PrecipitationArrays p;
  int n, t, w, h, ox, oy;
};
bool begin_frame(int scrollX, int scrollY, Frame* fr) {
  fr->n = std::min(gfx3dHooks.precipitation(), kPrecipitationParticles);
  fr->w = screenWidth;
  fr->h = screenHeight;
  // The sizes must be tested before the remainders below, which would otherwise divide by zero.
  if (fr->n <= 0 || fr->w <= 0 || fr->h <= 0 || !gfx3dHooks.precipitationArrays(&fr->p)) return false;
  if (!fr->p.x || !fr->p.height || !fr->p.y || !fr->p.kind) return false;
  fr->t = troopsHooks.passTicks();
  // The remainder keeps the sign of the scroll: on a screen 800 wide, 850 gives 50 and -10 stays
  // -10.
  fr->ox = scrollX % fr->w;
  fr->oy = scrollY % fr->h;
  return true;
}

// Moves the stored coordinate by a screen so that its screen value lies in 0..size; the screen value.
int wrap(int32_t& stored, int offset, int size) {
  // Corrects by one screen at most: stored 30 with offset 50 and size 800 is at -20, so stored
  // becomes 830 and 780 is returned.
  const int screen = stored - offset;
  if (screen > size) stored -= size;
  if (screen < 0) stored += size;
  return stored - offset;
}

// The place is drawn without regard to the scroll; the next frame's wrap() shifts it into view.
void respawn(const Frame& fr, int i) {
  fr.p.x[i] = rand_in(0, fr.w);
  fr.p.y[i] = rand_in(0, fr.h);
  fr.p.height[i] = rand_in(fr.h >> 1, fr.h);
}

// The splash of a drop landing at map pixel (x, y): on water-like terrain of the cell there.
uint8_t landing_state(int x, int y) {
  if (!mapCells || mapWidth <= 0 || mapHeight <= 0) return kSplashLand;
  const int r = (y + 34) / 34;
  // Cells are 42 by 34 pixels, with odd r shifted by half a cell, 21. For (500, 300), r = 334 / 34
  // = 9 is odd, so c = 513 / 42 = 12, which selects column 4, row 2.
  const int c = ((r & 1) ? x + 34 - 21 : x + 34 - 42) / 42;
  const int col = std::clamp(c - 8, 0, mapWidth - 1), row = std::clamp(r - 7, 0, mapHeight - 1);
  const int terrain = mapCells[row * mapWidth + col].terrain;
  return terrain >= 9 && terrain <= 13 ? kSplashWater : kSplashLand;
}

void build_sway() {
  if (swayBuilt) return;
  for (int k = 0; k < kSwaySteps; ++k) {
    // Each step is 3.6 degrees. The casts truncate, so step 0 gives (10, 0) and step 25 gives (0,
    // 9).
    const double a = k * 3.6 * 3.1415 / 180;
    swayX[k] = static_cast<int>(std::cos(a) * 10);
    swayY[k] = static_cast<int>(std::sin(a) * 10);
  }
  swayBuilt = true;
}

}  // namespace

void draw_rain(int, int scrollX, int scrollY) {
  Frame fr;
  if (!begin_frame(scrollX, scrollY, &fr)) return;
  Device* device = effect_device();
  if (!device) return;
  set_effect_states(device, kBlendAlpha);
  // Heavier rain falls faster: 10 ticks at n = 750 give 15 + 10 = 25, at n = 1500 they give 40.
  const int fall = fr.t * fr.n / 500 + fr.t;
  const float streak = 4.0f * static_cast<float>(fr.n) / 750.0f;
  // No slot used here is negative, so the first bind() always sets a texture.
  int key = -1;
  auto bind = [&](int slot) {
    if (slot == key) return;
    key = slot;
    device->SetTexture(0, slot_texture(slot));
  };
  for (int i = 0; i < fr.n; ++i) {
    const int sx = wrap(fr.p.x[i], fr.ox, fr.w);
    const int sy = wrap(fr.p.y[i], fr.oy, fr.h);
    const float X = static_cast<float>(sx), Y = static_cast<float>(sy);
    // Grows from 3 at the top of the screen to 19 at the bottom, which makes lower drops look
    // nearer.
    const int size = sy * 16 / fr.h + 3;
    uint8_t& state = fr.p.kind[i];
    if (state == kDropLand || state == kDropWater) {
      const float half = static_cast<float>(size) / 2.5f;
      const float q = Y / (4.0f * static_cast<float>(fr.h)) + 0.75f;
      // The stored y is the ground point; the height lifts the drop above it, scaled by 0.75 at
      // the top to 1 at the bottom. With Y = 300, height 400 and a 600-pixel screen, q is 0.875
      // and top is -50.
      const float top = -static_cast<float>(fr.p.height[i]) * q + Y;
      const float tail = top - static_cast<float>(size) * streak;
      bind(kRainSlot);
      draw_triangle(device, X, top, X + half, tail, X - half, tail);
      if (fr.p.height[i] > fall) {
        fr.p.height[i] -= fall;
      } else {
        const float middle = top - static_cast<float>(size) * streak / 2;
        // The whole scroll is added, not its remainder, because the cell lookup needs map pixels.
        state = landing_state(sx + scrollX, static_cast<int>(middle + static_cast<float>(scrollY)));
      }
    } else if ((state >= 1 && state <= 3) || (state >= 11 && state <= 13)) {
      // A water splash is twice as large as one on land: size 10 gives 16 against 8.
      const float k = static_cast<float>(state <= 3 ? size * 16 / 20 : size * 16 / 10);
      bind(kRainSlot + state);
      draw_triangle(device, X, Y + k, X + k, Y, X - k, Y);
      // Advances one picture per drawn frame, whatever the tick count.
      ++state;
    } else {
      respawn(fr, i);
      // Read after respawn(), as it depends on the new place. A result of 255 brings the particle
      // back to this branch next frame, so it tries places until one takes rain.
      state = gfx3dHooks.screenToHexTerrain(fr.p.x[i], fr.p.y[i]);
    }
  }
}

void draw_snow(int, int scrollX, int scrollY) {
  Frame fr;
  if (!begin_frame(scrollX, scrollY, &fr)) return;
  Device* device = effect_device();
  if (!device) return;
  set_effect_states(device, kBlendAlpha);
  build_sway();
  int fall = (fr.t * fr.n / 500 + fr.t) / 2;
  // Keeps flakes falling even in a pass that counts no ticks.
  if (fall < 1) fall = 2;
  for (int i = 0; i < fr.n; ++i) {
    uint8_t& phase = fr.p.kind[i];
    if (phase >= kSwaySteps) phase = 0;
    // Taking the sway off the offset adds it to the screen place, while the stored x keeps no
    // trace of the sway itself.
    int sx = wrap(fr.p.x[i], fr.ox - swayX[phase], fr.w);
    // Folds in what the single step in wrap() left outside, for this draw only; the stored x stays
    // as it is.
    if (sx > fr.w) sx -= fr.w;
    if (sx < 0) sx += fr.w;
    const int sy = wrap(fr.p.y[i], fr.oy - swayY[phase], fr.h);
    const int size = sy * 16 / fr.h + 4;
    const float X = static_cast<float>(sx), top = static_cast<float>(sy - fr.p.height[i]);
    const float L = static_cast<float>(size);
    device->SetTexture(0, slot_texture(kSnowSlot + plat::rand() % 4));
    draw_triangle(device, X, top + L, X + L, top, X - L, top);
    if (fr.p.height[i] > fall) {
      fr.p.height[i] -= fall;
      // The sway speeds up with the fall: fall 25 moves the phase by 12. Passing the end restarts
      // at 0, so 95 + 12 gives 0, not 7.
      const int next = phase + (fall > 1 ? fall >> 1 : 1);
      phase = static_cast<uint8_t>(next >= kSwaySteps || next < 0 ? 0 : next);
    } else {
      respawn(fr, i);
      phase = 0;
    }
  }
}

void reset_precipitation() {
  swayBuilt = false;
  for (D3DTLVERTEX& v : triangle) v.sx = v.sy = 0;
}
