/*
 * Draws a figure's glow and, depending on the options, its status bars and bracket.
 * draw_troop_marker draws the glow with the pass's texture bound and unbinds it before the bars,
 * which are plain lines sent through draw_bar and draw_lines. draw_extra_bars moves the caller's
 * row down and returns how many bars it drew, from which the bracket gets its height. The lines
 * share one vertex array that is refilled before each draw call.
 */
#include "gfx3d/troop_marker.h"

#include <algorithm>

#include "battle/troops/troop_records.h"
#include "battle/troops/troop_tables.h"
#include "display/frame_present.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/hooks.h"
#include "gfx3d/screen_quad.h"

using namespace plat::d3d;

namespace {

constexpr uint8_t kNoMarkerClass = 255;
constexpr uint8_t kCasterClass = 36, kCasterKind = 34;
constexpr uint32_t kBracketGrey = 0x7F7F7F7F;

// Line-list vertices of one bar or the bracket: two lines.
D3DTLVERTEX lines[4];

void draw_lines(Device* device, const float (&xs)[4], const float (&ys)[4], uint32_t colour) {
  // Vertices 0 and 1 form the first line, 2 and 3 the second.
  for (int i = 0; i < 4; ++i) lines[i] = D3DTLVERTEX{xs[i], ys[i], -25, 1, colour, 0, 0, 0};
  device->DrawPrimitive(D3DPT_LINELIST, D3DFVF_TLVERTEX, lines, 4, kEffectDrawFlags);
}

// Two horizontal lines of length `length` from x at rows y and y + 1.
void draw_bar(Device* device, int x, int y, int length, uint32_t colour) {
  const float left = static_cast<float>(x), right = static_cast<float>(x + length);
  const float top = static_cast<float>(y);
  draw_lines(device, {left, right, left, right}, {top, top, top + 1, top + 1}, colour);
}

// The share of a cooldown that has run: 384 × (full − left) / (full × 10), limited to 0..50 so a
// countdown longer than its full value draws an empty bar, not one running backwards.
int recovered(int full, int left) { return std::clamp(384 * (full - left) / (full * 10), 0, 50); }

int health_level(const Troop& t, const Figure& f) {
  // Taking 1 off puts round tens in the lower level: 91 to 100 percent give 9, 90 gives 8. A
  // figure with 0 points stays at level 0, as -1 / 10 is 0.
  const int p = t.hitPoints == 0 ? 1 : f.hp * 100 / t.hitPoints;
  return std::clamp((p - 1) / 10, 0, kHealthLevels - 1);
}

int glow_size(int timer, const Figure& f) {
  if (timer < 70 || f.classLetter == kNoMarkerClass) return 7;
  // Grows from 10 at timer 70 to 24 at 359, where it meets the fixed size without a jump.
  return timer < 360 ? timer / 21 + 7 : 24;
}

// The extra bars below the health bar; the number drawn.
int draw_extra_bars(Device* device, const Troop& t, const Figure& f, int figure, int left, int& row) {
  int bars = 0;
  auto bar = [&](int length, uint32_t colour) {
    // The row moves before drawing, so the first extra bar lies two rows below the health bar.
    row += 2;
    draw_bar(device, left, row, length, colour);
    ++bars;
  };
  const FigureMotion* motion = figureMotions[figure];
  if (t.staminaValue != 0) {
    // Without a motion record the bar is empty but still takes its row and counts for the bracket.
    const int stamina = motion ? motion->stamina : 0;
    // Reaches 38 pixels when the stamina is five times staminaValue: 384 * 50 / (10 * 50) = 38 for
    // a value of 10.
    bar(std::clamp(384 * stamina / (t.staminaValue * 50), 0, 50), 0x4F6F0000);
  }
  const uint8_t meleeRecovery = t.reserved182[0], reloadTime = t.reserved182[1];
  // recovered divides by the full time, so each bar is drawn only when that is not 0. With a full
  // time of 100, 50 left gives 19 pixels and 0 left gives 38.
  if (meleeRecovery != 0) bar(recovered(meleeRecovery, f.meleeCooldown), 0x4F006F6F);
  if (t.rangedKind != 0 && reloadTime != 0) bar(recovered(reloadTime, f.reload), 0x4F6F006F);
  if ((t.troopClass == kCasterClass || t.unitKind == kCasterKind) && t.castTime != 0)
    bar(recovered(t.castTime, f.actionTimer), 0x4F00007F);
  return bars;
}

}  // namespace

void draw_troop_marker(SpriteQueuePass& pass, int troop, int figure, int x, int y) {
  const Troop* t = troop_at(troop);
  const Figure* f = figure_at(figure);
  if (!t || !f) return;
  build_health_colours();
  const int k = health_level(*t, *f);
  // The sizes 7 to 24 become half sides of 24 to 85 pixels.
  const int h = glow_size(gfx3dHooks.troopEffectTimer(troop), *f) * 32 / 9;
  const uint32_t options = renderOptions.load();
  const bool sideColours = (options & RO_OPTION_BIT2) != 0;
  const uint32_t glow = sideColours && t->side < kMarkerSides ? sideMarkerColours[t->side] : healthColours[k];
  pass.BindGlow();
  pass.quad->DrawSquare(pass.device, static_cast<float>(x), static_cast<float>(y), static_cast<float>(h), glow);
  if (!sideColours || f->classLetter == kNoMarkerClass) return;

  pass.Unbind();
  const int left = x - h;
  int row = y + h;
  // Level 9 gives 38 pixels, the width of the bracket; level 0 gives a length of 0.
  draw_bar(pass.device, left, row, 384 * k / 90, healthColours[k]);
  const int extra = (options & RO_OPTION_BIT3) ? draw_extra_bars(pass.device, *t, *f, figure, left, row) : 0;
  const int o = 2 + 2 * extra;
  const float a = static_cast<float>(left), b = static_cast<float>(left + 38);
  const float base = static_cast<float>(y + h);
  // Two upright lines, 38 pixels apart. With three extra bars o is 8, so the left one runs from
  // base - 1 to base + 9 and the right one from base - 2 to base + 8.
  draw_lines(pass.device, {a, a, b, b},
             {base - 1, base + 1 + static_cast<float>(o), base - 2, base + static_cast<float>(o)}, kBracketGrey);
}
