// Damage to structures and the change of a structure's damage state.
#include "battle/troops/structure_damage.h"

#include <algorithm>
#include <cstdint>

#include "battle/troops/burn_marks.h"
#include "battle/troops/damage_messages.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kGateFlag = 1;
constexpr int kSiegeClass = 'p';
constexpr int kRefereeStructureDestroyed = 5;
// A structure whose intact picture shows one of these graphics refuses state 0 and has its
// standing effect ended when it is destroyed.
constexpr int kStandingEffectGraphics[] = {4687, 4634, 4685};
constexpr int kExplosiveGraphic = 4576;
constexpr int kGateShowValue = 20;

Complex* complex_at(int complex) {
  return complexes && complex >= 0 && complex < complexCount ? &complexes[complex] : nullptr;
}

int complex_of_cell(int cell) {
  if (!cellAreas || cell < 0 || cell >= mapCellCount) return -1;
  // kComplexNone serves both as the mask of the reference bits and as the value that means no
  // structure.
  const int ref = cellAreas[cell].complexRef & kComplexNone;
  return ref != kComplexNone && ref < complexCount ? ref : -1;
}

bool standing_graphic(int graphicId) {
  for (int g : kStandingEffectGraphics)
    if (g == graphicId) return true;
  return false;
}

// The level object of a state's picture, false when the state has none.
bool state_picture(int definition, int state, LevelObjectView* out, int* picture = nullptr) {
  StructureStateView view{};
  const int count = troopsHooks.levelObjectCount();
  // A state the structure does not have yields the picture number `count`, one past the last.
  // Callers can so tell a missing state from a picture number that is otherwise unusable.
  const int p = troopsHooks.structureState(definition, state, &view) ? view.picture : count;
  if (picture) *picture = p;
  return p >= 0 && p < count && troopsHooks.levelObject(p, out);
}

// Damage state by the hit points left in percent of the full ones.
int state_for_percent(int percent) {
  // State 1 is never returned, because it means open and does not follow from hit points.
  if (percent >= 67) return 0;
  if (percent >= 34) return 2;
  if (percent >= 1) return 3;
  return kComplexDestroyed;
}

int holder_state(const Complex& x, const MapObject& holder) {
  // The hit points are stored in a signed 16-bit field but read as unsigned, so values above 32767
  // stay positive. The percentage is rounded down: with maxHp 300, 201 points give 67 % and state
  // 0, 200 give 66 % and state 2, and 2 give 0 % and count as destroyed.
  const int hp = static_cast<uint16_t>(holder.extra.get());
  return state_for_percent(x.maxHp == 0 ? 0 : hp * 100 / x.maxHp);
}

// The three ruin colours: the eighth, quarter and half of each colour channel of the pixel format.
uint16_t ruin_colour(int which) {
  const bool rgb565 = troopsHooks.pixelFormat565() != 0;
  const unsigned masks[3] = {rgb565 ? 0xf800u : 0x7c00u, rgb565 ? 0x07e0u : 0x03e0u, 0x001fu};
  const int shift = 3 - which;
  unsigned colour = 0;
  // The mask after the shift drops the bits that slid into the channel below. For which = 0 in the
  // 565 format the channels give 0x1800, 0x00e0 and 0x0003, together 0x18e3.
  for (unsigned m : masks) colour |= (m >> shift) & m;
  return static_cast<uint16_t>(colour);
}

void gate_show(const Complex& x, int state) {
  const int holder = find_map_object(kObjHpHolder, x.anchorCol, x.anchorRow);
  if (holder < 0) return;
  int frame = 0;
  LevelObjectView open{};
  // A frame other than 0 is used only for opening, and only if the open state has a picture with a
  // nonzero firstByte; closing passes frame 0.
  const bool hasOpen = state == kComplexOpen && state_picture(x.definition, kComplexOpen, &open) && open.firstByte != 0;
  if (hasOpen) frame = open.firstByte - 1;
  troopsHooks.createEffect36(holder, mapObjects[holder].params[0], frame, kGateShowValue);
  if (hasOpen && standing_graphic(open.graphicId)) troopsHooks.createEffect47(x.anchorCol, x.anchorRow);
}

// Writes the footprint of the state: terrain, and for a destroyed structure its ruin.
void burn_footprint(int complex, int state, bool reburn, bool explosive) {
  const Complex& x = complexes[complex];
  StructureStateView view{};
  if (!troopsHooks.structureState(x.definition, state, &view) || !view.footprint) return;
  for (int i = 0; i < view.footprintCount; ++i) {
    // An entry takes four bytes: signed column offset, signed row offset, terrain, and one that is
    // not used here.
    const uint8_t* e = view.footprint + 4 * i;
    const int dc = static_cast<int8_t>(e[0]), dr = static_cast<int8_t>(e[1]);
    // Hex rows are staggered, so an odd row offset from an even anchor row moves one column
    // further right. Offset (0, 1) leads from anchor (10, 4) to (11, 5), but from (10, 5) to (10,
    // 6).
    const int col = x.anchorCol + dc + ((x.anchorRow % 2 == 0 && (dr & 1)) ? 1 : 0);
    const int row = x.anchorRow + dr;
    MapCell* cell = map_cell_at(col, row);
    if (!cell) continue;
    // Burning again only leaves marks; terrain and figures stay as they are.
    if (reburn) {
      make_burn_mark(kActorNone, col, row, 3, 1, 0);
      continue;
    }
    cell->terrain = static_cast<int8_t>(e[2]);
    if (state != kComplexDestroyed) continue;
    const int index = static_cast<int>(cell - mapCells);
    // The slots are copied first, so the loop does not depend on what killing a figure does to the
    // cell.
    int standing[kCellFigureSlots];
    for (int s = 0; s < kCellFigureSlots; ++s) standing[s] = cell->figureSlots[s];
    for (int f : standing) {
      if (f < 1 || f >= kFigureSlots || !figures[f]) continue;
      const int t = figures[f]->troop;
      if (t >= 0 && t < kTroopSlots && troops[t] && troops[t]->troopClass == kSiegeClass) continue;
      kill_figure(kActorNone, f, -1);
    }
    trigger_cell_event(index, 0);
    troopsHooks.paintCellColour(col, row, ruin_colour(troopsHooks.random() % 3));
    // An explosion may run back into damage_complex and this function for a neighbour that is
    // explosive too. The chain ends because a destroyed structure already has its new state
    // stored, and set_complex_damage returns early for an unchanged state.
    const int other = complex_of_cell(index);
    if (explosive && other >= 0 && other != complex) damage_complex(kActorNone, kExplosionDamage, col, row, index);
  }
}

}  // namespace

void damage_complex(int actor, int amount, int col, int row, int cell) {
  const int complex = complex_of_cell(cell);
  if (complex < 0) return;
  // A hit that came from a peer is applied without being sent on, or it would travel back and
  // forth. A local one is sent before the holder is looked up.
  if (actor != kActorRemote) {
    if (!actor_applies_here(actor)) return;
    if (troopsHooks.multiplayerOn()) send_objekt_treffer_fern(amount, col, row, cell);
  }
  const Complex& x = complexes[complex];
  const int holder = find_map_object(kObjHpHolder, x.anchorCol, x.anchorRow);
  if (holder < 0) return;
  MapObject& h = mapObjects[holder];
  const int hp = static_cast<uint16_t>(h.extra.get());
  // The subtraction is done in 64 bits so that a large amount cannot overflow; 100 points less
  // 2000 leave 0.
  h.extra = static_cast<int16_t>(std::clamp<int64_t>(int64_t{hp} - amount, 0, 0xffff));
  const int state = holder_state(x, h);
  // The lost hit points are already stored, so the damage shows when the gate is closed:
  // set_complex_damage then takes the state from the holder.
  if (x.complexState == kComplexOpen && state < kComplexDestroyed) return;
  set_complex_damage(complex, state);
}

int set_complex_damage(int complex, int state) {
  Complex* x = complex_at(complex);
  if (!x) return -1;
  LevelObjectView intact{};
  int picture0 = 0;
  const bool hasIntact = state_picture(x->definition, 0, &intact, &picture0) && picture0 != 0;
  const bool standing = hasIntact && intact.firstByte != 0 && standing_graphic(intact.graphicId);
  const bool explosive = hasIntact && intact.graphicId == kExplosiveGraphic;
  if (standing && state == 0) return 1;

  const int current = x->complexState;
  // Handled before the range check below, which would turn the value 100 away.
  if (state == kComplexReburn) {
    troopsHooks.groundChanged(kGroundRedrawAll);
    burn_footprint(complex, current, true, explosive);
    return current;
  }
  if (state == current) return current;
  if (state < 0 || state > kComplexDestroyed) return current;
  if (state == 2 && current == kComplexOpen) return kComplexOpen;
  // Together with the checks above this leaves only an open structure to go on with a request for
  // state 0.
  if (current >= 2 && state < 2) return current;

  if ((x->complexFlags & kGateFlag) && state <= kComplexOpen) gate_show(*x, state);
  // Closing brings back the state the hit points give, so a gate hit while open may close as
  // damaged or even destroyed. Without a holder it stays 0.
  if (state == 0) {
    const int holder = find_map_object(kObjHpHolder, x->anchorCol, x->anchorRow);
    if (holder >= 0) state = holder_state(*x, mapObjects[holder]);
  }
  LevelObjectView pic{};
  int picture = 0;
  if (!state_picture(x->definition, state, &pic, &picture)) {
    if (state == 0) return current;
    // Opening is still recorded for a structure that has no open state at all; other requests
    // without a picture fall back to 0.
    state = state == kComplexOpen && picture == troopsHooks.levelObjectCount() ? kComplexOpen : 0;
    if (state == current) return current;
  }
  if (troopsHooks.refereeStructureGoals() && state == kComplexDestroyed && current != kComplexDestroyed)
    troopsHooks.refereeEvent(kRefereeStructureDestroyed, -1, complex);
  // Has to be stored before burn_footprint, whose explosions may come back to this structure.
  x->complexState = static_cast<uint8_t>(state);
  if (standing && state == kComplexDestroyed) troopsHooks.endStandingEffect(x->anchorCol, x->anchorRow);
  troopsHooks.groundChanged(kGroundRedrawAll);
  burn_footprint(complex, state, false, explosive);
  return state;
}
