// The covered-figure records that the main pass left in flatSpriteQueue (figure, cell column and
// row), each drawn whole in one colour over what covers it: the target troop's, the selection's
// (by whether a troop is active) for the selected troop and its battle group, white otherwise.
// Figures with flag bit 3 set are left out; the selection list is not consulted here.
#include <algorithm>

#include "battle/troops/troop_tables.h"
#include "render/primitives/pixel_format.h"
#include "view/figure_sprite.h"
#include "view/frame_end.h"
#include "view/frame_state.h"
#include "view/late_pass_calls.h"
#include "view/level_inputs.h"
#include "view/main_pass_calls.h"
#include "view/main_pass_kinds.h"
#include "view/view_inputs.h"

namespace {

constexpr uint8_t kNotCovered = 0x08;

uint16_t silhouette_colour(int32_t troop, const Troop& t) {
  const OutlineColours c = outline_colours();
  if (troop == targetTroop.load()) return c.target;
  const int32_t link = t.groupLink.get();
  if (troop == selectedTroop.load() || (link != 0 && (link >> 16) == selectedGroupLeader.load()))
    return activeTroop.load() >= 0 ? c.selected : c.passive;
  return static_cast<uint16_t>(channelMasks[CM_RED] | channelMasks[CM_GREEN] | channelMasks[CM_BLUE]);
}

}  // namespace

void draw_covered_figures() {
  const int32_t count = std::min<int32_t>(flatSpriteQueue.count, kFlatQueueCapacity);
  for (int32_t i = 0; i < count; ++i) {
    call_close_3d_pass();
    const int32_t figure = flatSpriteQueue.kind[i];
    const Figure* f = figure_at(figure);
    const int32_t troop = f != nullptr ? f->troop.get() : -1;
    const Troop* t = troop_at(troop);
    if (t == nullptr || (f->figureFlags & kNotCovered) != 0) continue;
    const int32_t col = flatSpriteQueue.x[i], row = flatSpriteQueue.y[i];
    const int32_t x = (col + 7) * 42 - 21 * (row % 2) - frameScrollX - f->pixelX.get() + 33;
    const int32_t y = (row + 7) * 34 - frameScrollY - f->pixelY.get() - 37;
    call_sprite_recoloured(x, y, get_figure_sprite(figure), silhouette_colour(troop, *t));
  }
}
