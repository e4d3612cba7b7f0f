/*
 * Readies one draw-list figure at a time for the later drawing passes. prepare_figure_entry goes
 * from the entry to its figure and troop and hands these to small helpers for sound, light,
 * deferral and marker. Results leave through shared state instead of a return value: currentTroop,
 * drawListSprite, the late and top lists, the flat sprite queue and the light calls. The lists and
 * the queue have fixed capacities and drop what no longer fits.
 */
#include "view/figure_entry.h"

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "core/event_sound.h"
#include "platform/sys/crt_rand.h"
#include "view/figure_sprite.h"
#include "view/frame_state.h"
#include "view/light_calls.h"
#include "view/view_inputs.h"

namespace {

constexpr int32_t kCryInterval = 100;  // clock steps between battle cries
constexpr int kCrySpeech = 7;
constexpr uint8_t kFigureFliesHigh = 0x04, kFigureFliesLow = 0x08, kFigureHovers = 0x40;
// Offsets in light-map cells, indexed by figure_sprite_direction. Each pair is 25 cells long, such
// as (-15, -20) at index 0 and (0, -25) at index 6, so both tables have to change together.
constexpr int32_t kLightDx[12] = {-15, 15, 25, 15, -15, -25, 0, 20, 20, 0, -20, -20};
constexpr int32_t kLightDy[12] = {-20, -20, 0, 20, 20, 0, -25, -15, 15, 25, 15, -15};

void troop_sound(const Figure& f, Troop& t, int32_t troop) {
  const int col = f.col, row = f.row, cell = f.cell;
  switch (t.state) {
    case 1:
    case 8:
    case 10:
    case 15:
    case 21:
    case 22:
    case 25: play_event_sound(col, row, cell, EVENT_SOUND_FOOTSTEP, troop, t.footstepSound1, 0); break;
    case 3:
      play_event_sound(col, row, cell, EVENT_SOUND_CRY, troop, t.battleCrySound, t.soundVariants[0]);
      // The random draw is made only once the interval has passed, and succeeds for 19 to 25, 7
      // times in 26. With soundTime 500 the first chance comes at step 601; soundTime moves only
      // when the speech is asked for.
      if (frameStep - static_cast<int32_t>(t.soundTime) > kCryInterval && plat::rand() % 26 > 18) {
        t.soundTime = frameStep;
        play_event_sound(col, row, cell, EVENT_SOUND_SPEECH, troop, kCrySpeech, troop);
      }
      break;
    case 11:
    case 13:
    case 19: play_event_sound(col, row, cell, EVENT_SOUND_FOOTSTEP2, troop, t.footstepSound2, 0); break;
    default: play_event_sound(col, row, cell, EVENT_SOUND_NOISE, troop, t.noiseSound, 0); break;
  }
}

// One axis of the light block: where it starts, where in the bitmap, how wide.
void clip_axis(int32_t l, int32_t bound, int32_t* at, int32_t* src, int32_t* width) {
  // A block is 63 cells long. With bound 100, l = 90 keeps 10 cells from source 0, and l = -10
  // starts at 0 with source 10 and 53 cells. The caller keeps l between -62 and bound - 1, so the
  // width is at least 1.
  if (l >= 0) {
    *at = l, *src = 0, *width = l + 63 < bound ? 63 : bound - l;
  } else {
    *at = 0, *src = -l, *width = l + 63;
  }
}

void carry_light(int32_t figure, const Figure& f, const Troop& t, int32_t x, int32_t y) {
  const int terrain = mapCells != nullptr && f.cell >= 0 && f.cell < mapCellCount ? mapCells[f.cell].terrain : -1;
  const bool dim = plat::flags_test(uiFlags, UF_DARKNESS) || terrain == 20 || terrain == 18 || terrain == 6;
  if (!dim || !(t.controller == 1 || (fogOfWar.load() & FOG_OTHER_SIDES) != 0)) return;
  int32_t bitmap = kRoundLight, dx = 0, dy = 0;
  // Larger troops with no move flags get a light shifted toward their facing; others keep the
  // round one, centred on the figure.
  if (t.figureCount > 3 && t.moveFlags == 0) {
    bitmap = figure_sprite_direction(figure);
    if (bitmap < 0 || bitmap >= 12) return;  // no directional light under that index
    dx = kLightDx[bitmap], dy = kLightDy[bitmap];
  }
  LightBlock b;
  if (!carried_light_block(x, y, dx, dy, &b)) return;
  select_light_sprite(bitmap);
  add_light_block(b.col, b.row, b.srcCol, b.srcRow, b.width, b.rows);
}

void queue_marker(int32_t figure, int32_t troop, int32_t x, int32_t y) {
  FlatSpriteQueue& q = flatSpriteQueue;
  const int i = q.count;
  // A full queue drops the marker. The parallel arrays are filled at the same index before the
  // count is raised.
  if (i >= kFlatQueueCapacity) return;
  q.kind[i] = kTroopMarkerSprite;
  q.image[i] = static_cast<uint16_t>(figure);
  q.object[i] = static_cast<uint16_t>(troop);
  q.x[i] = static_cast<int16_t>(x);
  q.y[i] = static_cast<int16_t>(y + 10);
  q.count = static_cast<uint16_t>(i + 1);
}

void defer(DrawListRefs& list, int32_t entry) {
  if (list.count < kLateListCapacity) list.entry[list.count++] = static_cast<int16_t>(entry);
}

}  // namespace

bool carried_light_block(int32_t x, int32_t y, int32_t dx, int32_t dy, LightBlock* out) {
  int32_t bound;
  if (screenWidth == 1024)
    bound = 128;
  else if (screenWidth == 800)
    bound = 100;
  else
    return false;
  if (screenHeight <= 0) return false;
  // Scales the screen position to the light map and steps back 32 cells to centre the block: at
  // width 1024, x = 512 gives 64 - 32 = 32 before the offset.
  const int32_t lx = x * bound / screenWidth - 32 + dx, ly = y * bound / screenHeight - 32 + dy;
  if (!(lx > -63 && lx < bound && ly > -63 && ly < bound)) return false;
  clip_axis(lx, bound, &out->col, &out->srcCol, &out->width);
  clip_axis(ly, bound, &out->row, &out->srcRow, &out->rows);
  return true;
}

void prepare_figure_entry(int32_t entry) {
  if (entry < 0 || entry >= drawList.count) return;
  // Cleared before any check, so each early return below leaves the entry without a sprite instead
  // of an old one.
  drawListSprite[entry] = nullptr;
  const int32_t figure = drawList.graphic[entry];
  if (figure < 1 || figure >= kFigureSlots || figures[figure] == nullptr) return;
  const Figure& f = *figures[figure];
  const int32_t troop = f.troop;
  Troop* t = troop >= 0 && troop < kTroopSlots ? troops[troop] : nullptr;
  if (t == nullptr) return;
  currentTroop = troop;
  // Comes before the fog test, so a troop on a hidden cell still asks for its sound. Only the
  // first figure in the list asks, which keeps it to one request per troop.
  if (t->figureList[0] == figure) troop_sound(f, *t, troop);

  const int32_t cell = drawListCell[entry];
  const bool seen = viewMap != nullptr && cell >= 0 && cell < mapCellCount && viewMap[cell] != 0;
  if (!seen && (fogOfWar.load() & FOG_OFF) == 0) return;

  const int32_t x = drawList.x[entry], y = drawList.y[entry];
  // Runs before get_figure_sprite reduces the facing, so the direction can still be out of range
  // here; carry_light checks it.
  carry_light(figure, f, *t, x, y);
  drawListSprite[entry] = get_figure_sprite(figure);

  if (t->troopClass == kOutsiderClass || (f.figureFlags & kFigureFliesHigh) != 0) {
    defer(lateList, entry);
  } else if ((f.figureFlags & kFigureFliesLow) != 0) {
    defer(topList, entry);
  } else if (plat::flags_test(runFlags, RF_TROOP_MARKERS) && ((f.figureFlags & kFigureHovers) == 0 || t->owner == 0)) {
    // Reached only by figures that were not deferred. A hovering one gets a marker only if its
    // troop's owner is 0.
    queue_marker(figure, troop, x, y);
  }
}
