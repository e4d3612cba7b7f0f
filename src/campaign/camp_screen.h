// What the army camp and the troop management screen share: the three panels kept in surfaces of
// their own (the roster's tiles, the item pool's column, the card), the selections, the summary of
// the shown army, the screen words of both screens, and the drawing that composes a frame from the
// panels. Only the parts named by the redraw flags are drawn again; the composed screen is kept in
// the display's off-screen surface as the next frame's background. Layout of the 1024 x 768 screen.
#pragma once

#include <cstdint>
#include <vector>

#include "data/army_unit.h"
#include "platform/ddraw/ddraw.h"
#include "render/blit/rle_sprite.h"

// Panels.
constexpr int kCampPanels = 5;
constexpr int kRosterPanel = 0, kItemPanel = 1, kCardPanel = 2;
constexpr int kTileWidth = 238, kTileHeight = 84, kTilesPerColumn = 3;
constexpr int kRosterPanelX = 39, kRosterPanelY = 500, kRosterPanelHeight = 272;
constexpr int kRosterWindowWidth = 944, kRosterWindowHeight = 267;
constexpr int kItemPanelX = 878, kItemPanelY = 47, kItemPanelWidth = 112, kItemPanelHeight = 5000;
constexpr int kItemRowHeight = 74, kItemWindowHeight = 367;
constexpr int kThumbRange = 947;

// Redraw flags of DrawLists and Draw.
enum : uint32_t {
  CAMP_ROSTER = 0x1,
  CAMP_CARRIED = 0x2,
  CAMP_ITEMS = 0x4,
  CAMP_CARD = 0x8,
  CAMP_HELP = 0x10,
  CAMP_BACKGROUND = 0x8000,
  CAMP_ALL = 0xFFFF,
  CAMP_ALL_BUT_BACKGROUND = 0x7FFF,
};

// Counters of the summary card, in all and by class.
struct CampSummary {
  int32_t totalWorth, meleeWorth, rangedWorth, mageWorth, heroWorth, specialWorth, engineWorth;
  int32_t totalCount, meleeCount, rangedCount, mageCount, heroCount, specialCount, engineCount;
};

// The fields both screens draw from. The owner points `units`, `items` and `shownGold` at what it shows.
struct CampScreen {
  plat::dd::Surface* panelSurface[kCampPanels] = {};
  int32_t panelWidth[kCampPanels] = {};
  int32_t panelHeight[kCampPanels] = {};
  int32_t panelScrollX[kCampPanels] = {};
  int32_t panelScrollY[kCampPanels] = {};
  int32_t panelX[kCampPanels] = {};
  int32_t panelY[kCampPanels] = {};
  int32_t rosterSurfaceWidth = 0;
  plat::dd::Surface* dragSurface[kCampPanels] = {};
  int32_t selectedIndex = -1;
  int32_t selectedTroop = -1;
  int32_t dragPoolIndex = -1;
  int32_t dragItem = -1;
  CampSummary summary = {};

  std::vector<ArmyUnit>* units = nullptr;
  std::vector<uint16_t>* items = nullptr;
  int32_t* shownGold = nullptr;
  // The troop management screen's way of drawing (experience colours, frames 251/252, medals).
  bool troopManagement = false;
  // The troop management screen may award an order now (its order button is lit).
  bool orderLit = false;
};

// Screen words of both screens.
extern int32_t campSortKind;         // 0 ranged .. 5 heroes
extern int32_t dragMode;             // 1 while an item is carried (the deployment screen's word, ui/battle)
extern const RleSprite* dragSprite;  // the carried item's picture
extern int32_t rosterThumb;          // 0..947
extern int32_t scrollMomentum;       // bits 1, 2, 4: glides asked for
extern char campHelpText[256];

// Columns of the roster (the last may be partial), at least 1.
int32_t camp_roster_columns(const CampScreen& s);
// The roster's horizontal scroll range: columns x 238 - 944 (below 1 when it does not scroll).
int32_t camp_scroll_range(const CampScreen& s);

// Lays out the panels and creates their surfaces and the two drag surfaces; the roster surface in
// `rosterWidth`. The card takes the size of menu graphic 251 (500 x 500 at (500, 0) without it).
void create_camp_panels(CampScreen& s, int32_t rosterWidth);
// Releases every surface that exists.
void release_camp_surfaces(CampScreen& s);

// Redraws the panels' surfaces named by the flags (CAMP_ROSTER: tiles, summary and card;
// CAMP_ITEMS: the item column; CAMP_CARD: the card).
void draw_camp_lists(CampScreen& s, uint32_t flags);
// Composes and presents one frame.
void draw_camp_screen(CampScreen& s, uint32_t flags);
// The roster band of the screen: background, tiles, scroll bars, sort buttons, the roster window.
void draw_roster_panel(CampScreen& s);
void draw_sort_buttons();
void draw_camp_help_bar(int32_t gold, const char* text, int32_t font);

// Sorts the shown units by kind 0..5 (camp_values.h) and keeps the selected troop selected; another
// kind is only recorded.
void sort_camp_units(CampScreen& s, int kind);

// The screen words back to their start values.
void reset_camp_screen_words();
