/*
 * Each frame the words for the hovered troop and figure are tested, the card is painted into the
 * panel surface, placed beside the mouse and copied into the frame. tooltipTroop and tooltipAlpha
 * carry the fade from one call to the next.
 */
#include "view/troop_tooltip.h"

#include <algorithm>

#include "base/screen_mode.h"
#include "battle/troops/hooks.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_tables.h"
#include "display/hooks.h"
#include "gfx3d/model_list.h"
#include "view/hooks.h"
#include "view/level_inputs.h"

namespace {

constexpr int32_t kCardWidth = 150, kCardHeight = 90;
constexpr int32_t kCardRise = 82;  // rows kept free above the screen's bottom edge
constexpr int32_t kMouseGap = 16;
constexpr int32_t kFadePerTick = 4, kOpaque = 255;
constexpr uint8_t kFadedFigure = 0x40;
constexpr uint8_t kNoCard = 255;

bool shows_card(int32_t troop, int32_t figure) {
  // This test must stay first, since the next line dereferences the troop's table entry.
  if (!troop_alive(troop)) return false;
  const Troop& t = *troops[troop];
  const Figure* f = figure_at(figure);
  if (f != nullptr && (f->figureFlags & kFadedFigure) != 0 && t.owner != 0) return false;
  return t.subClass != kNoCard;
}

}  // namespace

int32_t tooltipTroop = -1;
int32_t tooltipAlpha = 0;

void draw_troop_tooltip() {
  const int32_t troop = hoverTroop.load(), figure = hoverFigure.load();
  if (!shows_card(troop, figure)) return;
  plat::dd::Surface* panel = panelSurface;
  if (panel == nullptr || panel->width() < kCardWidth || panel->height() < kCardHeight) return;
  viewHooks.drawUnitCard(troop, figure, panel, kCardWidth, kCardHeight);

  // The upper limit is applied last: with the mouse at x 1000 on a screen 1024 wide, 1016 becomes
  // 874.
  const int32_t x = std::min(std::max(displayHooks.viewMouse[0] + kMouseGap, 0), screenWidth - kCardWidth);
  const int32_t y = std::min(std::max(displayHooks.viewMouse[1], 0), screenHeight - kCardRise);
  if (troop == tooltipTroop) {
    // At one tick a frame, 63 steps reach 252 and the 64th is clamped to 255.
    tooltipAlpha = std::clamp(tooltipAlpha + kFadePerTick * troopsHooks.passTicks(), 0, kOpaque);
  } else {
    // A new troop's first frame is passed on with level 0; growth starts with the next.
    tooltipAlpha = 0;
    tooltipTroop = troop;
  }
  viewHooks.blitKeyedSprite16(x, y, kCardWidth, kCardHeight, panel->pixels(), panel->pitch(), tooltipAlpha);
}

void reset_troop_tooltip() {
  tooltipTroop = -1;
  tooltipAlpha = 0;
}
