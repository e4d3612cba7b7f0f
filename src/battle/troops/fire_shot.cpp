/*
 * Turns an order to shoot into a launched missile or a refusal. fire_shot picks the struck figure,
 * works out the aim cell and both heights, and applies the cave, engine, line and range tests;
 * only then does it claim an effect slot, turn the shooter, play the sound, tell the peers and
 * call launch_shot. Refusals before the claim leave the records unchanged, while a shot that fails
 * in launch_shot has already been heard and sent.
 */
#include "battle/troops/fire_shot.h"

#include "battle/troops/cell_slots.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/line_of_fire.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/missile_launch.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kHeightUnit = 34;
constexpr int kFirstRemoteController = 5;
constexpr int kShotSoundKind = 7;
constexpr int kHeavyBallKind = 10;
constexpr int kComplexOpen = 1;
constexpr int kComplexDestroyed = 4;
constexpr int kHighCover = 11;

int roll() { return troopsHooks.random(); }

bool in_cave(const Figure& f) {
  const MapCell* m = map_cell_at(f.col, f.row);
  return m && (m->terrain == kCaveTerrain || m->terrain == kDeepCaveTerrain);
}

struct Cell {
  int col, row;
};

// The offsets depend on whether the row is odd or even, so a longer way must be walked one step at
// a time.
Cell step(Cell c, int dir) {
  const HexStep& s = hexNeighbours[c.row & 1][dir];
  return {c.col + s.dx, c.row + s.dy};
}

// Pixel positions: a shot leaves from the middle of the shooter's cell.
int pixel_x(Cell c) { return (c.col + 7) * kCellPixelWidth + ((c.row + 7) & 1 ? 21 : 0); }
int pixel_y(Cell c) { return (c.row + 7) * kRowPixelHeight; }

// A cell target: the troop's `targetCell`, spread by a troop of several figures.
Cell cell_target(const Troop& t, int& h2) {
  // The low half of targetCell is the column, the high half the row. With 8 figures the spread is
  // roll % 5 - 2, so -2 to 2 for a roll that is not negative; with 2 figures it is 0 or 1.
  Cell c{static_cast<int16_t>(t.targetCell & 0xffff), static_cast<int16_t>(t.targetCell >> 16)};
  if (t.figureCount > 1) {
    c.col += roll() % (t.figureCount / 2 + 1) - t.figureCount / 4;
    c.row += roll() % (t.figureCount / 2 + 1) - t.figureCount / 4;
  }
  const MapCell* m = map_cell_at(c.col, c.row);
  if (!m) {
    h2 = 1;
  } else {
    const int cover = cell_cover(c.row * mapWidth + c.col);
    // Elevation 2 with cover 12 gives 68 + 34 + 6 = 108; cover below 11 adds nothing.
    h2 = m->elevation * kHeightUnit + (cover >= kHighCover ? kHeightUnit + cover / 2 : 0);
  }
  return c;
}

// A moving target is led along its facing: by a tenth of the distance walking, a fifth running.
Cell led_target(int figure, int struck, const Troop& e) {
  const Figure& g = *figures[struck];
  Cell c{g.col, g.row};
  // A figure_distance of 30 leads by 3 cells when walking or attacking and by 6 when running; in
  // other states the aim stays on the figure.
  int lead = 0;
  if (e.state == B_BEWEGEN || e.state == B_ATTACK) lead = figure_distance(figure, struck) / 10;
  if (e.state == B_LAUFEN) lead = figure_distance(figure, struck) / 5;
  for (int i = 0; i < lead; ++i) c = step(c, g.facing % 6);
  return c;
}

// An engine standing in a closed gate or an intact tower cannot shoot.
bool engine_blocked(const Figure& f) {
  if (!cellAreas || !complexes) return false;
  const int cell = f.row * mapWidth + f.col;
  if (cell < 0 || cell >= mapCellCount) return false;
  // kComplexNone serves both as the mask for the index bits and as the index that means no
  // complex.
  const int complex = cellAreas[cell].complexRef & kComplexNone;
  if (complex == kComplexNone || complex >= complexCount) return false;
  const Complex& c = complexes[complex];
  if (c.complexState == kComplexOpen || c.complexState == kComplexDestroyed) return false;
  // The structure blocks only if its definition has an open state with a valid picture; one that
  // cannot open lets the engine shoot.
  StructureStateView open{};
  return troopsHooks.structureState(c.definition, kComplexOpen, &open) && open.picture < troopsHooks.levelObjectCount();
}

bool needs_sight(int kind) { return kind == 1 || kind == 2 || kind == 28 || kind == 29; }
bool cave_bound(int kind) { return kind == 28 || kind == 29; }

// A heavy ball aimed at a walking troop aims two steps further along the struck figure's path.
Cell along_path(Cell c, int struck) {
  const FigureMotion* m = figureMotions[struck];
  if (!m) return c;
  for (int s = m->pathStep; s <= m->pathStep + 1 && s < kFigurePathDirs; ++s) {
    // Steps beyond pathStatus are not part of the path, so near its end the aim moves by one step
    // or none.
    if (m->pathStatus == kPathNone || m->pathStatus < s) continue;
    if (m->pathDirs[s] < kHexDirections) c = step(c, m->pathDirs[s]);
  }
  return c;
}

}  // namespace

bool may_fire_at(int, int, int, int, int, int, int, int) { return true; }

int fire_shot(int troopArg, int member, int target, int kind) {
  const bool remote = troopArg < 0;
  // The complement lets troop 0 be marked as remote too: it arrives as -1.
  const int troop = remote ? ~troopArg : troopArg;
  Troop* t = troop_at(troop);
  if (!t || t->figureCount == 0) return 0;
  Troop* e = target >= 0 ? troop_at(target) : nullptr;
  if (target >= 0 && (!e || e->figureCount == 0)) return 0;
  const bool network = troopsHooks.multiplayerOn() != 0;
  if (network && !remote && t->controller >= kFirstRemoteController) return 0;

  Figure* f = member_figure(*t, member);
  if (!f || !map_cell_at(f->col, f->row)) return 0;
  const int figure = t->figureList[member];
  int struck = kCellShotFigure;
  if (e) struck = e->figureList[e->figureCount == 1 ? 0 : roll() % e->figureCount];
  // Index 0 is refused, which keeps the result 0 free to mean that no shot was made.
  if (e && (struck < 1 || struck >= kFigureSlots || !figures[struck])) return 0;

  const Cell from{f->col, f->row};
  int h1 = (map_cell_at(from.col, from.row)->elevation + f->height) * kHeightUnit + f->altitude;
  const Figure* first = member_figure(*t, 0);
  Cell to{};
  int h2 = 0;
  if (!e) {
    // A shot at a cell looks at the troop's first figure for the cave test; a shot at a troop
    // looks at the shooter itself.
    if (cave_bound(kind) && first && in_cave(*first)) return 0;
    to = cell_target(*t, h2);
  } else {
    to = led_target(figure, struck, *e);
    const MapCell* m = map_cell_at(figures[struck]->col, figures[struck]->row);
    // The height is taken where the struck figure stands now, not at the led cell.
    h2 = (m ? m->elevation * kHeightUnit : 0) + figures[struck]->altitude;
    if (is_engine_troop(troop)) {
      h1 += kHeightUnit;
      if (engine_blocked(*f)) return 0;
    }
    if (cave_bound(kind) && in_cave(*f)) return 0;
    const bool line = needs_sight(kind) ? line_of_sight(from.col, from.row, troop, to.col, to.row, target)
                                        : line_of_fire(from.col, from.row, troop, to.col, to.row, target);
    if (!line) return 0;
  }

  const int d = cell_distance(from.col, from.row, to.col, to.row);
  // Distance is measured to the led cell. Kind 0 skips this test but has already passed the line
  // test.
  if (e && kind != 0 &&
      (d < t->shortRange || d > t->longRange ||
       !may_fire_at(from.col, from.row, h1, troop, to.col, to.row, h2, target)))
    return 0;

  // From here on there is no early return, so the claimed slot always reaches release_effect_slot.
  const int slot = claim_effect_slot(1);
  if (slot < 0) return 0;
  // This comes after the line and range tests, so they hold for the led cell and not for the
  // shifted one; the facing below follows the shifted one.
  if (e && t->rangedKind == kHeavyBallKind && e->state == B_BEWEGEN) to = along_path(to, struck);
  f->facing = static_cast<uint8_t>(direction_from_vector(from.col, from.row, to.col, to.row));
  if (kind != 0 && t->rangedKind != 0)
    troopsHooks.playEventSound(from.col, from.row, from.row * mapWidth + from.col, kShotSoundKind, troop, t->shotSound,
                               t->soundVariants[1]);

  // pixel_x adds 7 before it tests the row, so even map rows get the 21-pixel shift. The extra 21
  // on both axes applies to the start only.
  ShotPlan plan{
      troop,       member,     figure, target, struck, slot, d, h1, h2, pixel_x(from) + 21, pixel_y(from) + 21,
      pixel_x(to), pixel_y(to)};
  // The struck figure is not sent, so a replay draws its own; targetCell goes out without the
  // spread.
  if (network && !remote) troopsHooks.sendInitSchuss(troop, member, target, kind, t->targetCell);
  const bool made = launch_shot(plan, kind);
  release_effect_slot(slot);
  return made ? struck : 0;
}
