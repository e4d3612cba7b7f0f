// The frame of the camp screens: the parts named by the redraw flags composed on the back buffer
// from the panels, kept in the off-screen surface, then the command bar, the pointer and the
// presentation.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/troop_tables.h"
#include "campaign/camp_draw.h"
#include "campaign/camp_screen.h"
#include "core/battle_loop.h"
#include "core/text_table.h"
#include "display/display_fonts.h"
#include "display/dxdriver.h"
#include "display/frame_present.h"
#include "render/blit/tinted_sprite_drawer.h"
#include "render/primitives/lines.h"
#include "ui/battle/command_bar.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/outlined_text.h"
#include "view/cursor.h"

namespace gdi = plat::gdi;

namespace {

constexpr int kBackground = 250, kOverlayA = 173, kOverlayB = 175, kUpperOverlay = 399, kOrderButton = 177;
constexpr int kItemFrame = 253, kThumb = 181, kFirstTile = 164, kFirstSortButton = 152;
constexpr int kCarriedBox = 150;
constexpr gdi::COLORREF kBlack = 0, kWhite = 0xFFFFFF;

plat::dd::Surface* back_buffer() { return dxDispDev ? dxDispDev->getBackBuffer() : nullptr; }

// A keyed copy of a surface's rectangle onto the back buffer, cut to the back buffer.
void copy_keyed(plat::dd::Surface* from, plat::dd::Rect src, int32_t x, int32_t y) {
  plat::dd::Surface* back = back_buffer();
  if (!from || !back) return;
  // A negative target position is cut from the source instead: x = -10 skips ten source columns
  // and draws at 0. This has to come before the right and bottom limits, which are reckoned from
  // the new src.left and src.top.
  if (x < 0) src.left -= x, x = 0;
  if (y < 0) src.top -= y, y = 0;
  // Limited by the source's own width and by the room left on the back buffer: at x 1000 of 1024,
  // a source starting at 0 is cut to 24 columns.
  src.right = std::min({src.right, from->width(), src.left + back->width() - x});
  src.bottom = std::min({src.bottom, from->height(), src.top + back->height() - y});
  src.left = std::max(src.left, 0);
  src.top = std::max(src.top, 0);
  if (src.right <= src.left || src.bottom <= src.top) return;
  back->BltFast(x, y, from, &src, plat::dd::DDBLTFAST_SRCCOLORKEY | plat::dd::DDBLTFAST_WAIT);
}

void help_bar_boxes() {
  // Each coordinate is read once, so both of its comparisons see the same pointer position.
  const int32_t x = mouseX.load(), y = mouseY.load();
  const bool over = x >= 810 && x <= 880 && y >= 445 && y <= 465;
  draw_frame_box(810, 445, 880, 465, over ? 6 : 5, 5);
  draw_frame_box(340, 445, 720, 465, 5, 3);
}

// A unit's tile background with its marks.
void draw_tile(const CampScreen& s, int32_t index, int32_t x, int32_t y) {
  const ArmyUnit& u = (*s.units)[static_cast<size_t>(index)];
  const Troop* t = troop_at(u.troopSlot);
  // A unit whose slot holds no troop leaves its place empty, but the units after it keep theirs.
  if (!t) return;
  // Three tile variants by slot, followed by the same three for half strength or less: slot 7
  // gives 164 + 1 = 165, or 168 when weak.
  const int graphic = kFirstTile + u.troopSlot % 3 + (t->figureCount * 2 <= t->fullStrength ? 3 : 0);
  const RleSprite* tile = menu_graphic(graphic);
  draw_menu_sprite(tile, x, y);
  // Without the graphic the nominal tile size is used, so the selection frame and crosses still
  // find their places.
  const int32_t w = tile ? sprite_width(*tile) : kTileWidth, h = tile ? sprite_height(*tile) : kTileHeight;
  if (index == s.selectedIndex) {
    const uint16_t red = red_colour();
    draw_line16(x + 3, y + 3, x + w - 6, y + 3, red);
    draw_line16(x + 3, y + h - 6, x + w - 6, y + h - 6, red);
    draw_line16(x + 3, y + 3, x + 3, y + h - 6, red);
    draw_line16(x + w - 6, y + 3, x + w - 6, y + h - 6, red);
  }
  auto cross = [&](int32_t cx, int32_t cy, uint16_t colour) {
    draw_line16(cx - 3, cy - 3, cx + 3, cy + 3, colour);
    draw_line16(cx - 3, cy + 3, cx + 3, cy - 3, colour);
  };
  const int32_t cx = x + w - 18, cy = y + h - 20;
  if (u.items[0] != 0) cross(cx, cy, red_colour());
  // Red and green together give yellow. The crosses are seven rows high, so a shift of 8 leaves
  // one free row between the two.
  if (s.troopManagement && u.fearless) cross(cx, cy - 8, static_cast<uint16_t>(red_colour() | green_colour()));
}

void draw_carried_item(const CampScreen& s) {
  // Centres the box on the pointer but keeps it on the screen: at a width of 1024, pointer x 1000
  // gives 925, held to 874. The inner max keeps the upper bound from falling below 0 on a screen
  // smaller than the box, as std::clamp needs ordered bounds.
  const int32_t x = std::clamp(mouseX.load() - kCarriedBox / 2, 0, std::max(0, screenWidth - kCarriedBox));
  const int32_t y = std::clamp(mouseY.load() - kCarriedBox / 2, 0, std::max(0, screenHeight - kCarriedBox));
  if (!dragSprite) return;
  {
    // The back buffer's lock ends with this block, before a DC is requested for the same surface.
    SurfaceTarget back;
    if (back.ok()) draw_menu_sprite(dragSprite, x, y);
  }
  if (dragMode == 0 || s.dragItem < 0) return;
  const SurfaceDc dc(back_buffer());
  if (!dc) return;
  if (fonts[1]) gdi::SelectObject(dc.get(), fonts[1]);
  char key[16];
  std::snprintf(key, sizeof key, "DING%d", s.dragItem);
  draw_outlined_text(dc.get(), x + 35, y + sprite_height(*dragSprite), lngTable1.LookupText(key), -1, kWhite, kBlack);
}

void draw_item_panel(const CampScreen& s) {
  {
    SurfaceTarget back;
    if (!back.ok()) return;
    // Background is repainted just inside the list window, which wipes the items of the previous
    // scroll position.
    back.clip(kItemPanelX, kItemPanelY, kItemPanelX + kItemPanelWidth, kItemPanelY + kItemWindowHeight);
    draw_menu_graphic(kBackground, 0, 0);
  }
  const int32_t top = s.panelScrollY[kItemPanel];
  // Copies the visible window out of the taller panel: with a scroll of 120, rows from 120 on
  // appear at the window's top.
  copy_keyed(s.panelSurface[kItemPanel], {0, top, kItemPanelWidth, top + kItemWindowHeight}, kItemPanelX, kItemPanelY);
  {
    // The frame comes after the items so that it covers their edges. It needs a new target, as the
    // first was ended for the copy.
    SurfaceTarget back;
    if (back.ok()) draw_menu_graphic(kItemFrame, 0, 0);
  }
  keep_in_offscreen(kItemPanelX - 30, 0, screenWidth, kItemPanelY + kItemWindowHeight + 40);
}

// The order button of the troop management screen, outlined in red while an order may be given.
void draw_order_button(const CampScreen& s) {
  const RleSprite* button = menu_graphic(kOrderButton);
  if (!button) return;
  if (s.orderLit) {
    const uint32_t red = red_colour() | 15u << 16;
    // Four red copies, each shifted by one pixel, leave a one-pixel outline around the normal
    // button drawn over them. The hot spot is added here by hand; draw_menu_sprite adds it by
    // itself.
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
      draw_sprite_tinted(dx + sprite_hot_x(*button), dy + sprite_hot_y(*button), button, red);
  }
  draw_menu_sprite(button, 0, 0);
}

void draw_card_panel(const CampScreen& s) {
  {
    SurfaceTarget back;
    if (!back.ok()) return;
    back.clip(0, 0, 850, 470);
    for (int g : {kBackground, kOverlayA, kOverlayB}) draw_menu_graphic(g, 0, 0);
    if (s.troopManagement) draw_order_button(s);
    draw_menu_graphic(kUpperOverlay, 0, 0);
    // The help boxes reach to x 880 and the sort buttons start at y 540, both outside the clip set
    // above.
    back.unclip();
    help_bar_boxes();
    draw_sort_buttons();
  }
  const int32_t x = s.panelX[kCardPanel], y = s.panelY[kCardPanel];
  copy_keyed(s.panelSurface[kCardPanel], {0, 0, s.panelWidth[kCardPanel], s.panelHeight[kCardPanel]}, x, y);
  keep_in_offscreen(0, 0, 850, 470);
  // Kept separately, since the card's position comes from the panel and need not lie within the
  // area kept above.
  keep_in_offscreen(x, y, x + s.panelWidth[kCardPanel], y + s.panelHeight[kCardPanel]);
  if (s.troopManagement) keep_in_offscreen(0, 305, 280, 465);
}

}  // namespace

// Draws into the current render target, so the caller must hold a SurfaceTarget. Graphics 152 to
// 154 go down the left side and 155 to 157 down the right, at y 540, 585 and 630.
void draw_sort_buttons() {
  for (int i = 0; i < 3; ++i) {
    draw_menu_graphic(kFirstSortButton + i, 5, 540 + 45 * i);
    draw_menu_graphic(kFirstSortButton + 3 + i, 986, 540 + 45 * i);
  }
}

void draw_camp_help_bar(int32_t gold, const char* text, int32_t font) {
  {
    SurfaceTarget back;
    if (!back.ok()) return;
    // The strip's background is restored first, which removes the old texts before new ones are
    // written over it.
    back.clip(160, 435, 900, 480);
    draw_menu_graphic(kBackground, 0, 0);
    back.unclip();
    draw_menu_graphic(kUpperOverlay, 0, 0);
    help_bar_boxes();
  }
  if (const SurfaceDc dc(back_buffer()); dc) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", gold);
    dc.centred(number, 196, 430, 260, 450, font, kBlack);
    dc.centred(text ? text : "", 290, 445, 770, 465, font, kBlack);
    dc.centred(lngTable2.LookupText("HTR01"), 810, 445, 880, 465, font, kBlack);
  }
  keep_in_offscreen(160, 435, 890, 475);
}

void draw_roster_panel(CampScreen& s) {
  const int32_t columns = camp_roster_columns(s);
  int32_t& scroll = s.panelScrollX[kRosterPanel];
  // Written back to the screen state through the reference. The last column stops at the right
  // edge of the 952 pixel window: if tiles were 80 wide, 20 columns would allow a scroll of 648. A
  // roster narrower than the window stays at 0.
  scroll = std::clamp(scroll, 0, std::max(0, columns * kTileWidth - 952));
  const int32_t top = s.panelY[kRosterPanel];
  {
    SurfaceTarget back;
    if (!back.ok()) return;
    back.clip(30, top - 25, 1005, screenHeight);
    draw_menu_graphic(kBackground, 0, 0);
    back.clip(39, top - 25, screenWidth - 41, screenHeight);
    const auto n = static_cast<int32_t>(s.units ? s.units->size() : 0);
    // Starts with the partly scrolled column: if tiles were 80 wide, a scroll of 200 would put
    // column 2 at x = 39 - 40 = -1, and the clip cuts off what lies left of 39.
    for (int32_t k = 0, x = 39 - scroll % kTileWidth; x < screenWidth - 35; ++k, x += kTileWidth) {
      for (int32_t row = 0; row < kTilesPerColumn; ++row) {
        // Units run down a column before moving to the next one, so the index is column times
        // kTilesPerColumn plus row.
        const int32_t index = (scroll / kTileWidth + k) * kTilesPerColumn + row;
        if (index < n) draw_tile(s, index, x, kRosterPanelY + kTileHeight * row);
      }
    }
    back.clip(30, top - 75, screenWidth - 20, screenHeight);
    for (int32_t y : {476, 738}) draw_menu_graphic(kThumb, rosterThumb + 25, y);
    back.unclip();
    draw_sort_buttons();
  }
  // Laid over the tiles with the key colour left out, so the tile backgrounds drawn above show
  // through around the panel's own pixels.
  copy_keyed(s.panelSurface[kRosterPanel], {scroll, 0, scroll + kRosterWindowWidth, kRosterWindowHeight}, kRosterPanelX,
             kRosterPanelY);
  keep_in_offscreen(30, 475, screenWidth - 30, screenHeight);
}

// Each panel function saves its finished area in the off-screen surface, from which later frames
// restore the parts whose flags are not set.
void draw_camp_screen(CampScreen& s, uint32_t flags) {
  plat::dd::Surface* back = back_buffer();
  if (!back || !s.units) return;
  if (flags & CAMP_BACKGROUND) {
    SurfaceTarget target;
    if (target.ok()) draw_menu_graphic(kBackground, 0, 0);
  } else if (plat::dd::Surface* off = dxDispDev->getOffscreen()) {
    plat::dd::Rect all{0, 0, std::min(back->width(), off->width()), std::min(back->height(), off->height())};
    // Restoring the whole kept picture also removes the carried item, command bar and pointer of
    // the last frame.
    back->BltFast(0, 0, off, &all, plat::dd::DDBLTFAST_WAIT);
  }
  if (flags & CAMP_ROSTER) draw_roster_panel(s);
  if (flags & CAMP_ITEMS) draw_item_panel(s);
  if (flags & CAMP_CARD) draw_card_panel(s);
  if (flags & CAMP_HELP) draw_camp_help_bar(s.shownGold ? *s.shownGold : 0, campHelpText, 11);
  // Has to precede the carried item, the command bar and the pointer: saved with them, the picture
  // would bring their old images back in the next frame.
  if (flags == CAMP_ALL) keep_in_offscreen(0, 0, screenWidth, screenHeight);
  if (flags & CAMP_CARRIED) draw_carried_item(s);
  passTicks = 10;
  {
    SurfaceTarget target;
    if (target.ok()) commandBar.Draw();
  }
  draw_cursor(CURSOR_INTO_BACK);
  present_frame();
}
