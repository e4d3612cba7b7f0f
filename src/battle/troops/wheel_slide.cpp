// The slide of a wheeled block (`B_ROTUNIT`): the figures already hold their new cells and are
// drawn at their old places; each pass measures the offset left and walks it back toward 0. Longer
// ways get a larger share per pass (a fifteenth of the way), so all figures arrive together.
#include "battle/troops/facing_turn.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/line_steps.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/state_handlers.h"

namespace {

constexpr int kCatchUpShare = 15;
constexpr int kLastLeader = 4090;

void set_up_slide(Figure& f, FigureMotion& m) {
  if (!figure_airborne(f)) f.animKind = kAnimWalk;
  start_pixel_line(m, f.pixelX, f.pixelY);
  m.animTicks = 1;
  m.blockedTicks = static_cast<uint8_t>(hex_direction12(0, 0, f.pixelX, f.pixelY));
  m.moveCarry = 0;
}

// Slides one figure for the pass; false when it no longer moves.
bool slide(Figure& f, FigureMotion& m, int budget) {
  if (pixel_line_done(m)) return false;
  const int frames = anim_frames(f, figure_airborne(f) ? f.animKind : kAnimWalk);
  const int want = budget + m.moveTotal / kCatchUpShare;
  const int n = want < pixel_line_rest(m) ? want : pixel_line_rest(m);
  bool framed = false;
  for (int i = 0; i < n; ++i) {
    apply_pixel_step(f, pixel_substep(m));
    if (m.animTicks++ > 1) {
      f.facing = static_cast<uint8_t>(turn_facing(f.facing, m.blockedTicks));
      if (!framed) f.animFrame = static_cast<uint8_t>(frames > 0 && f.animFrame + 1 < frames ? f.animFrame + 1 : 0);
      framed = true;
      m.animTicks = 0;
    }
  }
  return true;
}

}  // namespace

void wheel_troop_tick(int troop, int ticks) {
  Troop* t = troop_at(troop);
  if (!t) return;
  t->fightMode = 0;
  int budget = ticks * t->speedPercent / 100;
  if (t->resumeState == B_FASTUNIT) budget *= 2;
  const int leader = troop_member(*t, 0);
  if (leader < 1 || leader > kLastLeader || !figures[leader]) return;

  bool moved = false;
  for (int i = 0; i < troop_figure_count(*t); ++i) {
    const int figure = t->figureList[i];
    Figure* f = figure_at(figure);
    FigureMotion* m = f ? figureMotions[figure] : nullptr;
    if (!m) continue;
    set_up_slide(*f, *m);
    if (slide(*f, *m, budget)) {
      moved = true;
    } else {
      f->facing = t->facing;
    }
  }
  if (moved) return;
  t->state = static_cast<uint8_t>(t->resumeState);
  if (FigureMotion* m = figureMotions[leader]) m->moveCarry = 0;
  for (int i = 0; i < troop_figure_count(*t); ++i)
    if (Figure* f = member_figure(*t, i)) {
      f->pixelX = 0;
      f->pixelY = 0;
      f->facing = t->facing;
    }
}
