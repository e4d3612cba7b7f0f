/*
 * Draws flat, pre-transformed triangles and quads whose rotation is worked out on the CPU. The
 * arrow turns its corner points, while the widget parts keep their corners fixed and turn the
 * texture co-ordinates instead. Each public draw function fetches the effect device, returns
 * without drawing if there is none, and sets alpha blending itself. The battle window, the clock
 * and the wind are read through gfx3dHooks on every call, and the vertex arrays are refilled
 * before each draw.
 */
#include "gfx3d/clock_widget.h"

#include <cmath>
#include <cstdlib>

#include "base/screen_mode.h"
#include "battle/troops/hex_geometry.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/gfx3d_inputs.h"
#include "gfx3d/hooks.h"

using namespace plat::d3d;

namespace {

constexpr int kArrowSlot = 40;
constexpr int kCompassSlot = 73, kWindSlot = 74, kFrameSlot = 75, kClockSlot = 76;
constexpr int kLayoutWidth = 1024;
constexpr int kOrderMove = 1, kOrderRun = 6;
constexpr double kPi = 3.1415;

// Model points with their texture co-ordinates.
constexpr float kArrowPoints[3][4] = {{0, 0.5f, 0, 0.5f}, {0.75f, -0.5f, 1, 0}, {-0.75f, -0.5f, 1, 1}};
D3DTLVERTEX arrow[3];
D3DTLVERTEX widget[4];

bool arrow_wanted(const BattleWindowView& v) {
  if (!v.leftButtonHeld || (v.pendingOrderKind != kOrderMove && v.pendingOrderKind != kOrderRun)) return false;
  return std::abs(v.hoverCol - v.orderTargetCol) >= 2 || std::abs(v.hoverRow - v.orderTargetRow) >= 2;
}

void draw_arrow(Device* device, const BattleWindowView& v) {
  // Cells are 42 pixels apart across and 34 down, with odd rows half a cell to the left. Column 3,
  // row 1 without scrolling gives x = 126 + 294 − 21 = 399 and y = 34 + 238 = 272.
  const int sx = v.orderTargetCol * 42 + 294 - ((v.orderTargetRow & 1) ? 21 : 0) - v.scrollX;
  const int sy = v.orderTargetRow * 34 + 238 - v.scrollY;
  const int d = direction_from_vector(v.orderTargetCol, v.orderTargetRow, v.hoverCol, v.hoverRow);
  // Reduces to 60 × d − 360 degrees, so each hex direction turns the triangle by a further 60.
  // With d = 1 the model point (0, 0.5) lands about 28 pixels left of the centre and 16 below it.
  const double theta = (90 - (360 - 60 * d + 90)) * kPi / 180;
  const double c = std::cos(theta), s = std::sin(theta);
  for (int i = 0; i < 3; ++i) {
    const double px = kArrowPoints[i][0], py = kArrowPoints[i][1];
    arrow[i] = D3DTLVERTEX{static_cast<float>((px * c - py * s) * 64 + sx),
                           static_cast<float>((px * s + py * c) * 64 + sy),
                           -25,
                           1,
                           0xFFFFFFFF,
                           0,
                           kArrowPoints[i][2],
                           kArrowPoints[i][3]};
  }
  device->SetTexture(0, slot_texture(kArrowSlot));
  device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, arrow, 3, kEffectDrawFlags);
}

// The quad (left, top)–(right, bottom) with texture co-ordinates (0, 0), (1, 0), (0, vMax),
// (1, vMax) turned about (0.5, 0.5) by `angle` radians.
void draw_widget_quad(Device* device, int left, int top, int right, int bottom, float vMax, double angle, int slot) {
  const double c = std::cos(angle), s = std::sin(angle);
  const float xs[4] = {static_cast<float>(left), static_cast<float>(right), static_cast<float>(left),
                       static_cast<float>(right)};
  const float ys[4] = {static_cast<float>(top), static_cast<float>(top), static_cast<float>(bottom),
                       static_cast<float>(bottom)};
  const float us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, vMax, vMax};
  for (int i = 0; i < 4; ++i) {
    // Shifted so that the turn is about the texture's centre, then shifted back. At 90 degrees the
    // corner (0, 0) becomes (0, 1).
    const double u = us[i] - 0.5, v = vs[i] - 0.5;
    widget[i] = D3DTLVERTEX{xs[i],
                            ys[i],
                            -25,
                            1,
                            0xFFFFFFFF,
                            0,
                            static_cast<float>(u * c + v * s + 0.5),
                            static_cast<float>(v * c - u * s + 0.5)};
  }
  device->SetTexture(0, slot_texture(slot));
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, widget, 4, kEffectDrawFlags);
}

}  // namespace

void draw_facing_arrow() {
  Device* device = effect_device();
  if (!device) return;
  set_effect_states(device, kBlendAlpha);
  device->SetTexture(0, nullptr);
  BattleWindowView v;
  gfx3dHooks.battleWindow(&v);
  if (arrow_wanted(v)) {
    // Happens only when the arrow is drawn; otherwise the order parameter is left alone here.
    gfx3dHooks.setOrderParameter(-1);
    draw_arrow(device, v);
  }
  draw_clock_and_compass();
}

void draw_clock_and_compass() {
  Device* device = effect_device();
  if (!device) return;
  set_effect_states(device, kBlendAlpha);
  // At a screen width of 800 the shift is 224, which puts the clock disc's left edge at 656.
  const int shift = kLayoutWidth - screenWidth;
  // Minutes since midnight as a fraction of 1440, times a full turn: 6:00 is 360 minutes and gives
  // a quarter turn.
  const double time = (gfx3dHooks.clockHour() * 60 + gfx3dHooks.clockMinute()) * 2 * 3.14159265358979 / 1440;
  // A turned texture reaches outside 0..1 at the corners, where wrapping would repeat the opposite
  // side of the disc.
  device->SetRenderState(D3DRENDERSTATE_TEXTUREADDRESS, D3DTADDRESS_CLAMP);
  // With vMax = 0.5 the quad shows half of the texture, and the turn brings the other half into
  // view over the day.
  draw_widget_quad(device, 880 - shift, 30, 980 - shift, 80, 0.5f, time, kClockSlot);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREADDRESS, D3DTADDRESS_WRAP);
  // Drawn after the disc, so that the frame lies over it.
  draw_widget_quad(device, 870 - shift, 20, 997 - shift, 147, 1, 0, kFrameSlot);
  draw_widget_quad(device, 10, 20, 110, 120, 1, 0, kCompassSlot);
  draw_widget_quad(device, 10, 20, 110, 120, 1, gfx3dHooks.windDirection() * kPi / 180, kWindSlot);
}

void reset_clock_widget() {
  for (D3DTLVERTEX& v : arrow) v = D3DTLVERTEX{};
}
