// The camp screens' words and panels: layout, surfaces and their release.
#include <algorithm>
#include <cstring>

#include "campaign/camp_draw.h"
#include "campaign/camp_screen.h"
#include "display/dxdriver_platform.h"
#include "display/work_surface.h"

int32_t campSortKind = 0;
const RleSprite* dragSprite = nullptr;
int32_t rosterThumb = 0;
int32_t scrollMomentum = 0;
char campHelpText[256] = {};

namespace {

constexpr int kCardGraphic = 251;
constexpr int kMissingCardSize = 500, kMissingCardX = 500;
constexpr int kDragSurfaceSize = 300;

// Makes a plain off-screen surface in system memory. The pointer starts null, so the result is
// null unless create_surface fills it in.
plat::dd::Surface* new_surface(int32_t width, int32_t height) {
  plat::dd::Surface* s = nullptr;
  create_surface(width, height, plat::dd::DDSCAPS_OFFSCREENPLAIN | plat::dd::DDSCAPS_SYSTEMMEMORY,
                 DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, &s, nullptr);
  return s;
}

// Takes the pointer by reference so that the stored one becomes null; releasing it again then does
// nothing.
void release(plat::dd::Surface*& s) {
  if (s) dxsys::dx_system().ReleaseSurface(s);
  s = nullptr;
}

}  // namespace

int32_t camp_roster_columns(const CampScreen& s) {
  const auto n = static_cast<int32_t>(s.units ? s.units->size() : 0);
  // Rounds up: 7 units make (7 + 2) / 3 = 3 columns. An empty or unset list gives 0, raised to 1.
  return std::max(1, (n + kTilesPerColumn - 1) / kTilesPerColumn);
}

// Three columns give 714 - 944 = -230, nothing to scroll; four give 952 - 944 = 8.
int32_t camp_scroll_range(const CampScreen& s) { return camp_roster_columns(s) * kTileWidth - kRosterWindowWidth; }

void create_camp_panels(CampScreen& s, int32_t rosterWidth) {
  s.panelWidth[kRosterPanel] = rosterWidth;
  s.panelHeight[kRosterPanel] = kRosterPanelHeight;
  s.panelX[kRosterPanel] = kRosterPanelX;
  s.panelY[kRosterPanel] = kRosterPanelY;
  s.panelScrollX[kRosterPanel] = 0;
  s.rosterSurfaceWidth = rosterWidth;
  s.panelWidth[kItemPanel] = kItemPanelWidth;
  s.panelHeight[kItemPanel] = kItemPanelHeight;
  s.panelX[kItemPanel] = kItemPanelX;
  s.panelY[kItemPanel] = kItemPanelY;
  s.panelScrollY[kItemPanel] = 0;
  if (const RleSprite* card = menu_graphic(kCardGraphic)) {
    s.panelWidth[kCardPanel] = sprite_width(*card);
    s.panelHeight[kCardPanel] = sprite_height(*card);
    // The card's place is its negated hot spot: a hot x of -500 puts the panel at 500.
    s.panelX[kCardPanel] = -sprite_hot_x(*card);
    s.panelY[kCardPanel] = -sprite_hot_y(*card);
  } else {
    s.panelWidth[kCardPanel] = s.panelHeight[kCardPanel] = kMissingCardSize;
    s.panelX[kCardPanel] = kMissingCardX;
    s.panelY[kCardPanel] = 0;
  }
  for (int p : {kRosterPanel, kItemPanel, kCardPanel}) {
    // The old surface goes first, so the panels can be laid out again without losing track of one.
    release(s.panelSurface[p]);
    s.panelSurface[p] = new_surface(std::max(1, s.panelWidth[p]), std::max(1, s.panelHeight[p]));
  }
  for (int d = 0; d < 2; ++d) {
    release(s.dragSurface[d]);
    s.dragSurface[d] = new_surface(kDragSurfaceSize, kDragSurfaceSize);
  }
}

void release_camp_surfaces(CampScreen& s) {
  for (plat::dd::Surface*& p : s.panelSurface) release(p);
  for (plat::dd::Surface*& d : s.dragSurface) release(d);
}

// The roster surface grows to hold every column.
void fit_roster_surface(CampScreen& s) {
  const int32_t width = camp_roster_columns(s) * kTileWidth;
  // Fewer columns leave the wider surface in place. The pointer is tested too, so a missing
  // surface is made again even when the recorded width suffices.
  if (s.panelSurface[kRosterPanel] && s.rosterSurfaceWidth >= width) return;
  release(s.panelSurface[kRosterPanel]);
  // The new surface holds none of the old tiles, so the roster has to be drawn again.
  s.panelSurface[kRosterPanel] = new_surface(width, kRosterPanelHeight);
  s.panelWidth[kRosterPanel] = width;
  s.rosterSurfaceWidth = width;
}

void reset_camp_screen_words() {
  campSortKind = 0;
  dragMode = 0;
  dragSprite = nullptr;
  rosterThumb = 0;
  scrollMomentum = 0;
  std::memset(campHelpText, 0, sizeof campHelpText);
}
