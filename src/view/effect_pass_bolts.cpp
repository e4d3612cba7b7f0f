// The effect pass's lightning: the bolt with a target that lives one frame (kind 6), the bolt
// between two points (52), random bolts between cells (33), turning bolts above a troop (11), the
// bolt from the top edge (46) and the glow with its bolts (50).
#include <cstdint>

#include "base/screen_mode.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_tables.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/ray_ring.h"
#include "platform/sys/crt_rand.h"
#include "view/effect_pass.h"
#include "view/frame_state.h"
#include "view/main_pass_calls.h"

namespace effectpass {

namespace {

// Turns effect slots into lightning. Each drawer works out its end points in view pixels, which
// are map pixels less the frame scroll, and hands them to the bolt and light calls; where it tests
// the screen, it does so before drawing. draw_target_bolt frees its slot, while the others take
// theirs const and leave it as it was. The random choices made here come from the shared
// plat::rand, so adding or reordering a call changes the values that later calls get.
constexpr uint32_t kGreyGlow = 0x35353535;
constexpr int32_t kGlowTexture = 100;
constexpr uint32_t kGlowColour = 0xDDDDFF;
constexpr int32_t kSkyHeight = 200;
constexpr int kUnknown = -0x8000;

void pass_for_bolts() {
  if (three_d())
    open_pass();
  else
    close_pass();
}

Point moved(Point v, int32_t dx, int32_t dy) { return {v.x + dx, v.y + dy}; }

// A bolt between two view points lit along its line and along the unseen cells it crosses.
void lit_bolt(int slot, Point from, Point to, int32_t colour) {
  // The callback carries the lighting, so the light follows the same two ends as the bolt itself.
  bolt(slot, from, to, 0, 15, colour, 0, [&] {
    call_light_line(from.x, from.y, to.x, to.y);
    // The hex line works in map pixels, so the scroll is added back: a view x of 100 with a scroll
    // of 500 becomes 600. The plain light line above takes view pixels.
    call_light_hex_line(from.x + frameScrollX, from.y + frameScrollY, to.x + frameScrollX, to.y + frameScrollY,
                        frameScrollX, frameScrollY, viewMap);
  });
}

// The cell p13 steps from (col, row) in one direction.
void walk(int32_t* col, int32_t* row, int dir, int32_t steps) {
  for (int32_t i = 0; i < steps; ++i) {
    // Hex rows are staggered, so the column change depends on the row's parity. The table is read
    // again at each step because a step may have changed the row. Zero steps leave the cell as it
    // is.
    const HexStep& d = hexNeighbours[*row & 1][dir];
    *col += d.dx, *row += d.dy;
  }
}

}  // namespace

void draw_target_bolt(int slot, EffectSlot& s) {
  Point a = view_point(s);
  if (p(s, 3) >= 1) {
    // If the figure or a member of its troop can't be found, the end stays at the slot's own view
    // point.
    if (const Figure* target = figure_at(p(s, 3))) {
      const Member m = random_member(target->troop.get());
      if (m.found) {
        const Point j = jittered_cell_point(m.col, m.row);
        a = {j.x - frameScrollX, j.y - frameScrollY - figure_at(m.figure)->altitude};
      }
    }
  }
  Point b{p(s, 6) - frameScrollX, p(s, 7) - frameScrollY};
  if (p(s, 10) >= 0 && owner(s) != nullptr) {
    const Member m = random_member(p(s, 10));
    if (m.found) {
      // Odd rows lie half a cell, 21 pixels, to the right. Column 3, row 4 gives q = 1, so x = 10
      // * 42 + 21 = 441 and y = 11 * 34 = 374, before scroll and altitude.
      const int32_t q = ((m.row + 7) & 1) != 0 ? 1 : 0;
      b = {(m.col + 7) * 42 + 21 * q - frameScrollX, (m.row + 7) * 34 - frameScrollY - figure_at(m.figure)->altitude};
    }
  }
  // One end within the margin is enough, since the bolt may still cross the view.
  if (on_screen(b, 50) || on_screen(a, 50)) {
    pass_for_bolts();
    lit_bolt(slot, b, a, owner_colour(s));
    count_end(a);
    count_end(b);
  }
  // Freed even when nothing was drawn, so an off-screen bolt doesn't wait to appear in a later
  // frame.
  s.kind = kEffectFree;
}

void draw_point_bolt(int slot, const EffectSlot& s) {
  const Point a = view_point(s);
  const Point b{p(s, 6) - frameScrollX, p(s, 7) - frameScrollY};
  if (!on_screen(b, 50) && !on_screen(a, 50)) return;
  pass_for_bolts();
  lit_bolt(slot, a, b, owner_colour(s));
  count_end(b);
  count_end(a);
}

void draw_random_bolts(int slot, const EffectSlot& s) {
  // One to three bolts, chosen anew at each draw.
  const int32_t n = plat::rand() % 3 + 1;
  const int32_t steps = p(s, 13);
  for (int32_t i = 0; i < n; ++i) {
    const int d1 = plat::rand() % 6;
    // Drawn again until it differs from d1, so the two ends leave the centre cell in different
    // directions.
    int d2 = plat::rand() % 6;
    while (d2 == d1) d2 = plat::rand() % 6;
    int32_t ac = p(s, 6), ar = p(s, 7), bc = ac, br = ar;
    walk(&ac, &ar, d1, steps);
    walk(&bc, &br, d2, steps);
    const Point am = jittered_cell_point(ac, ar);
    const Point bm = jittered_cell_point(bc, br);
    // Both forms are kept: a and b in view pixels for the bolt, am and bm in map pixels for the
    // hex light.
    const Point a = moved(am, -frameScrollX, -frameScrollY), b = moved(bm, -frameScrollX, -frameScrollY);
    bolt(slot, a, b, 0, 15, owner_colour(s), kGreyGlow, [&] {
      call_light_line(a.x, a.y, b.x, b.y);
      call_light_hex_line(am.x, am.y, bm.x, bm.y, frameScrollX, frameScrollY, viewMap);
    });
    count_end(b);
    count_end(a);
  }
}

void draw_turning_bolts(int slot, const EffectSlot& s) {
  pass_for_bolts();
  const Troop* t = owner(s);
  if (t == nullptr) return;
  // The sentinel shows whether figure_cell filled in both values; if either is still unset,
  // nothing is drawn.
  int col = kUnknown, row = kUnknown;
  figure_cell(p(s, 10), troop_member(*t, 0), &col, &row);
  if (col == kUnknown || row == kUnknown) return;
  const int32_t q = ((row + 6) & 1) != 0 ? 1 : 0;
  const int32_t j = plat::rand() % 43;
  const int32_t k = plat::rand() % 43;
  const Point a{(col + 7) * 42 - 21 * q + j - frameScrollX, (row + 6) * 34 + k - frameScrollY};
  // Each pair is a range and a start: rand % 31 gives -15 to 15, 105 to 135 and 225 to 255, three
  // sectors 120 apart around the common point a.
  const int32_t bases[3][2] = {{31, -15}, {31, 105}, {31, 225}};
  for (const auto& base : bases) {
    const int32_t g = plat::rand() % base[0] + base[1];
    int16_t dx = 0, dy = 0;
    float angle = 0;
    polar_offset(&dx, &dy, &angle, p(s, 6), 5, 1, 1, 36, 10, g);
    const Point b{a.x + dx, a.y + dy};
    // The count returned here is what the draw call below needs, so the bolt must be started
    // first.
    const int32_t count = call_start_lightning(a.x, a.y, b.x, b.y, 0, 15, bolt_seed(slot));
    call_light_line(a.x, a.y, b.x, b.y);
    const int32_t colour = plat::rand() % 3;
    call_draw_lightning(a.x, a.y, b.x, b.y, count, colour, 0);
  }
}

void draw_vertical_bolt(int slot, const EffectSlot& s) {
  const Point v = view_point(s);
  if (v.x <= -20 || v.x >= screenWidth + 50 || v.y <= -20 || v.y >= screenHeight + 50) return;
  // Starts at y = 0 straight above the point. The empty callback means that no light is added
  // here.
  bolt(slot, {v.x, 0}, v, 0, 15, 0, kGreyGlow, [] {});
}

void draw_glow_bolts(int slot, const EffectSlot& s) {
  const Point v = view_point(s);
  if (!(v.x > -10 && v.x < screenWidth && v.y >= -10 && v.y < screenHeight)) return;
  // Half the side of the glow, 50 to 90 pixels, so its size flickers from draw to draw.
  const int32_t h = plat::rand() % 41 + 50;
  const Point sky{v.x, v.y - kSkyHeight};
  call_textured_quad(sky.x - h, sky.y - h, sky.x + h, sky.y + h, call_slot_texture(kGlowTexture), kBlendAdditive,
                     kGlowColour, 0);
  call_flare_source(sky.x, sky.y);
  if (p(s, 2) < 1) {
    bolt(slot, sky, v, -6, 5, 0, kGreyGlow, [] {});
    return;
  }
  int32_t count = 0;
  const les16* list = figure_list(s, &count);
  // With p2 at 1 or more, each listed figure that has a point gets its own bolt from the glow; the
  // rest are skipped.
  for (int32_t i = 0; i < count; ++i) {
    Point f{};
    if (figure_point(list[i].get(), false, &f)) bolt(slot, sky, f, 0, 15, 0, kGreyGlow, [] {});
  }
}

}  // namespace effectpass
