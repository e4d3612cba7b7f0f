/*
 * Plans closed running loops for a troop and puts it into B_LAUFEN. The entry point first settles
 * whether this machine may start the run, then resets the old paths, sets the state and picks one
 * of two planners. Each planner draws a sense and a start, copies the loop table rotated by that
 * start, and tells the peers only after the plan is filled in.
 */
#include "battle/control/circle_run.h"

#include "battle/control/ai_troop_fields.h"
#include "battle/control/hooks.h"
#include "battle/control/player_table.h"
#include "battle/control/random_draw.h"

const uint8_t circleLoop12[2][12] = {{6, 1, 7, 2, 8, 3, 9, 4, 10, 5, 11, 0}, {6, 0, 11, 5, 10, 4, 9, 3, 8, 2, 7, 1}};
const uint8_t circleLoop6[2][6] = {{1, 2, 3, 4, 5, 0}, {0, 5, 4, 3, 2, 1}};

namespace {

FigureMotion* motion_of(int figure) { return figure >= 1 && figure < kFigureSlots ? figureMotions[figure] : nullptr; }

void aim_at_own_cell(FigureMotion& m, const Figure& f) {
  m.targetCol = f.col;
  m.targetRow = f.row;
}

void loop_every_figure(int troop, const Troop& t, bool network) {
  for (int i = 0; i < troop_figure_count(t); ++i) {
    const int index = troop_member(t, i);
    const Figure* f = figure_record(index);
    FigureMotion* m = motion_of(index);
    if (!f || !m) continue;
    m->pathStatus = kCircleFigurePath;
    m->pathStep = 0;
    m->blockedTicks = 0;
    m->animTicks = 0;
    m->isLeader = 1;
    const int sense = random_upto(1);
    const int start = random_upto(11);
    // The modulo folds a start of 0..11 onto six entries: sense 0 with start 8 begins at entry 2
    // and gives 3, 4, 5, 0, 1, 2.
    for (int k = 0; k < 6; ++k) m->pathDirs[k] = circleLoop6[sense][(start + k) % 6];
    aim_at_own_cell(*m, *f);
    if (network) controlHooks.sendUnitGoto(troop, index);
  }
}

void loop_troop_path(int troop, const Troop& t, bool network) {
  TroopPath* path = troopPaths[troop];
  const int index = troop_member(t, 0);
  const Figure* f = figure_record(index);
  FigureMotion* m = motion_of(index);
  if (!path || !f || !m) return;
  path->last = kCircleTroopPath;
  path->step = 0;
  path->waitCount = 0;
  path->turnCounter = 0;
  m->blockedTicks = 0;
  m->animTicks = 0;
  const int sense = random_upto(1);
  const int start = random_upto(11);
  for (int k = 0; k < 12; ++k) path->dirs[k] = circleLoop12[sense][(start + k) % 12];
  aim_at_own_cell(*m, *f);
  if (network) {
    controlHooks.sendUnitGoto(troop, 0);
    // The state sent is already B_LAUFEN, because start_circle_run sets it before it calls a
    // planner.
    controlHooks.sendMultibasMove(troop, t.state);
  }
}

}  // namespace

void start_circle_run(int troop) {
  Troop* t = troop_record(troop);
  if (!t || !leader_of(*t)) return;
  const bool network = controlHooks.networkGame();
  if (network && t->controller != kControllerLocal) return;
  controlHooks.resetTroopPaths(troop);
  t->state = B_LAUFEN;
  // Figures get separate loops only when there are several and they do not move as a block;
  // otherwise the first figure stands for the troop.
  if (troop_figure_count(*t) > 1 && !moves_as_block(*t))
    loop_every_figure(troop, *t, network);
  else
    loop_troop_path(troop, *t, network);
}
