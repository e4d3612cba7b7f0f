// The deployment screen's object and lifecycle: construction, Init with its lists, the campaign
// heroes, the view centred on the deployment area, and the words that outlive one deployment.
#include "ui/battle/deployment_screen.h"

#include <algorithm>

#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/player_table.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/shift_figures.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_tables.h"
#include "data/create_troop.h"
#include "display/dxdriver_platform.h"
#include "display/work_surface.h"
#include "platform/sys/clock.h"
#include "platform/sys/thread.h"
#include "ui/battle/hooks.h"

CDeploymentScreen* deploymentScreen = nullptr;

DeployBox deployAreaBox{};
int32_t deployMapKind = DEPLOY_MAP_OVERVIEW;
int32_t dragMode = DRAG_NOTHING;
int32_t deployOrderMode = 0;
MarkerMask* markerMasks[kMarkerMaskSlots] = {};
DeployRect toolButtonRects[kDeployToolButtons] = {};
int32_t toolButtonHover = 0, toolButtonHoverBefore = 0, toolButtonPressed = 0, toolButtonPressedBefore = 0;
int32_t carriedEntry = 0;
int32_t dropFacing = 0;
int32_t lastOrderOpcode = 0;
int32_t currentCell[2] = {};
int32_t deployShowFlags = 1;
const void* dragGraphic = nullptr;
int32_t editorDragTroop = -1, editorSwapMode = 0, hoverMember = -1, editorPainted = 0;
int32_t prevLeftButton = 0;
// Zero until a CDeploymentScreen is constructed; the copy helpers of the painters read these words
// directly.
uint32_t deployStretchFlags = 0, deployCopyFlags = 0, deployKeyedCopyFlags = 0, deployLockFlags = 0;

namespace {

constexpr uint32_t kBltWait = plat::dd::DDBLT_WAIT, kBltFastWait = plat::dd::DDBLTFAST_WAIT,
                   kBltFastKeyedWait = plat::dd::DDBLTFAST_SRCCOLORKEY | plat::dd::DDBLTFAST_WAIT, kLockWait = 1;
constexpr int kLocalController = 1;
constexpr int kLocalPlayer = 0;
constexpr uint8_t kOffMap = 1;
constexpr int kMountedMode = 2;
constexpr int kHeroTypes[] = {259, 260, 264, 265, 263};
constexpr int kHeroLimit = 3;
constexpr int kArmyTroopLimit = 810;
constexpr uint32_t kRotatingView = CF_LOADING_SCREEN;
constexpr uint32_t kRotatingViewStopMs = 50;
// Where the middle cell of the deployment area lands inside the window, measured from its top left
// corner, before clamping.
constexpr int32_t kCentreOffsetX = 200, kCentreOffsetY = 120;
constexpr int32_t kBattleCentreX = 600, kBattleCentreY = 370;
constexpr int32_t kBattleCellWidth = 42, kBattleRowHeight = 34;

int32_t area_width() { return kDeployMapArea.right - kDeployMapArea.left; }
int32_t area_height() { return kDeployMapArea.bottom - kDeployMapArea.top; }

plat::dd::Surface* new_surface(int32_t width, int32_t height) {
  plat::dd::Surface* s = nullptr;
  // A map without cells gives sizes of -4 and -3 in CreateSurfaces, which end here as a null
  // surface.
  if (width <= 0 || height <= 0) return nullptr;
  create_surface(width, height, plat::dd::DDSCAPS_OFFSCREENPLAIN | plat::dd::DDSCAPS_SYSTEMMEMORY,
                 DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, &s, nullptr);
  return s;
}

// Takes the pointer by reference and clears it, so a second release of the same variable does
// nothing.
void release(plat::dd::Surface*& s) {
  if (s != nullptr) dxsys::dx_system().ReleaseSurface(s);
  s = nullptr;
}

// The deployment window kept inside a map of `width` x `height` pixels.
void clamp_view(int32_t width, int32_t height) {
  DeployRect& v = deployView;
  if (v.left < 0) {
    v.left = 0;
    v.right = area_width();
  }
  // Shifting both edges by the excess keeps the window's size: 500 to 1031 on a map 800 wide has
  // an excess of 231 and becomes 269 to 800.
  if (v.right > width) {
    const int32_t excess = v.right - width;
    v.left -= excess;
    v.right -= excess;
  }
  if (v.top < 0) {
    v.bottom -= v.top;
    v.top = 0;
  }
  if (v.bottom > height) {
    const int32_t excess = v.bottom - height;
    v.top -= excess;
    v.bottom -= excess;
  }
}

// Returns the heroes and writes the mages to *mages. A troop that counts as a hero is not tested
// as a mage, and army entries outside 0 to 809 are skipped.
int count_army_heroes(int* mages) {
  int heroes = 0;
  *mages = 0;
  const int32_t units = battleUiHooks.campaignArmySize();
  for (int32_t u = 0; u < units; ++u) {
    const int32_t t = battleUiHooks.campaignArmyTroop(u);
    if (t < 0 || t >= kArmyTroopLimit) continue;
    if (is_hero_troop(t)) {
      ++heroes;
    } else if (is_mage_troop(t)) {
      ++*mages;
    }
  }
  return heroes;
}

// Closes the gap and keeps the order: removing row 1 from 5, 7, 9 leaves 5, 9, -1 and a count of
// 2. The row must lie below the count.
void remove_entry(int32_t* list, int32_t& count, int32_t row) {
  std::copy(list + row + 1, list + count, list + row);
  list[--count] = -1;
}

}  // namespace

CDeploymentScreen::CDeploymentScreen() {
  std::fill(std::begin(troopList), std::end(troopList), -1);
  std::fill(std::begin(groupList), std::end(groupList), -1);
  // The pointers are dropped without being freed, so the previous screen must already be deleted,
  // as open_deployment_screen does.
  std::fill(std::begin(markerMasks), std::end(markerMasks), nullptr);
  deployMapKind = DEPLOY_MAP_OVERVIEW;
  dragMode = DRAG_NOTHING;
  deployOrderMode = 0;
  deployPendingOrder = 0;
  dropFacing = 0;
  deployShowFlags = 1;
  editorDragTroop = -1;
  // Set for each new screen because reset_deployment_screen puts these words back to zero.
  deployStretchFlags = kBltWait;
  deployCopyFlags = kBltFastWait;
  deployKeyedCopyFlags = kBltFastKeyedWait;
  deployLockFlags = kLockWait;
}

CDeploymentScreen::~CDeploymentScreen() {
  release(mapSurface);
  release(dragSurface);
  // The masks are shared words, not members, yet they end with the screen; the null pointers let
  // the next owner start from empty slots.
  for (MarkerMask*& m : markerMasks) {
    free_marker_mask(m);
    m = nullptr;
  }
}

// The order matters. The heroes must exist before FillLists looks for waiting troops, the surfaces
// before RenderMap draws into mapSurface, and deployAreaBox, which RenderMap sets, before the view
// is centred on it.
void CDeploymentScreen::Init() {
  add_campaign_heroes();
  for (int slot = 0; slot < kMarkerMasks; ++slot) {
    // Frees what the slot held, so running Init again on the same screen does not leak masks.
    free_marker_mask(markerMasks[slot]);
    markerMasks[slot] = load_marker_mask(kMarkerMaskResources[slot]);
  }
  FillLists();
  for (int p = 0; p < kDeployPanels; ++p) {
    panelLeft[p] = kDeployPanelLeft[p];
    panelTop[p] = kDeployPanelTop[p];
    panelWidth[p] = kDeployPanelWidth[p];
    panelHeight[p] = kDeployPanelHeight[p];
    panelScroll[p] = 0;
  }
  CreateSurfaces();
  dropFacing = 0;
  RenderMap();
  // The flag goes down before the pause, so the first Draw comes after the 50 ms have passed.
  plat::flags_clear(controlFlags, kRotatingView);
  plat::Sleep(kRotatingViewStopMs);
  center_deploy_view(DEPLOY_MAP_OVERVIEW);
  clamp_view(mapWidthPx, mapHeightPx);
  // The background comes first because the full paint after it draws over the off-screen copy that
  // this call keeps.
  Draw(0);
  Draw(-1);
  if (troopsHooks.multiplayerOn()) battleUiHooks.netEnterDeployment();
}

// Works in two passes: the first collects the waiting troops the local player may deploy, the
// second moves battle groups out of that list. Both lists start again from -1, so the function can
// be repeated.
void CDeploymentScreen::FillLists() {
  std::fill(std::begin(troopList), std::end(troopList), -1);
  std::fill(std::begin(groupList), std::end(groupList), -1);
  troopCount = groupCount = 0;
  dragGraphic = nullptr;
  for (int t = 0; t < kRegimentSlots; ++t) {
    // This is an equality and not a bit test: a troop with a further bit set beside kOffMap stays
    // out of the lists.
    if (troops[t] == nullptr || troops[t]->mapFlags != kOffMap) continue;
    if (!playerTable.OwnsTroopById(kLocalController, t) || !referee.CanDeploy(t, kLocalPlayer)) continue;
    shift_troop_figures(t, 0, 0);
    troopList[troopCount++] = t;
  }
  // A battle-group member leaves the troop list; its group enters the group list once, by its
  // leader (a leader half that names no troop, as a broken level may hold, adds nothing).
  for (int32_t row = 0; row < troopCount;) {
    const int32_t link = troops[troopList[row]]->groupLink.get();
    if (link == 0) {
      ++row;
      continue;
    }
    // The upper 16 bits hold the leader: a link of 0x00120003 gives troop 18. The unsigned shift
    // keeps the result within 0 to 65535, so only the upper bound needs a test below.
    const int32_t leader = static_cast<int32_t>(static_cast<uint32_t>(link) >> 16);
    const bool known = std::find(groupList, groupList + groupCount, leader) != groupList + groupCount;
    if (!known && leader < kRegimentSlots && troops[leader] != nullptr) groupList[groupCount++] = leader;
    // The next entry slides into this row, so row stays put and the loop ends through the falling
    // count. As each group added is paired with a removal, groupList cannot outgrow the troops
    // first collected.
    remove_entry(troopList, troopCount, row);
  }
}

void CDeploymentScreen::CreateSurfaces() {
  // 100 columns give 796 pixels and 100 rows 697. center_deploy_view repeats both formulas for its
  // clamping, so they must change together.
  mapWidthPx = mapWidth * kDeployCellWidth - 4;
  mapHeightPx = mapHeight * kDeployRowHeight - 3;
  // The old surfaces go first, since the new pointers overwrite the members.
  release(mapSurface);
  release(dragSurface);
  mapSurface = new_surface(mapWidthPx, mapHeightPx);
  dragSurface = new_surface(kDragSurfaceWidth, kDragSurfaceHeight);
}

void add_campaign_heroes() {
  if (!battleUiHooks.campaignActive()) return;
  int mages = 0;
  const int heroes = count_army_heroes(&mages);
  const auto& rules = referee.GetData()->rules[kLocalPlayer];
  // Three of either kind are enough to add nothing.
  if (heroes >= kHeroLimit || mages >= kHeroLimit) return;
  if (rules.maxFoot != 0 || rules.maxLargeEngines != 0 || rules.maxCavalry != 0) return;
  for (int type : kHeroTypes) {
    const int t = create_troop(type, kMountedMode);
    // A type that cannot be created is passed over and the remaining types are still tried.
    if (t < 0 || t >= kRegimentSlots || troops[t] == nullptr) continue;
    Troop& troop = *troops[t];
    // The flag and the controller set below are what FillLists checks when it looks for waiting
    // troops of the local player.
    troop.mapFlags |= kOffMap;
    troop.deployCol = 0;
    troop.deployRow = 0;
    troop.controller = kLocalController;
    troop.owner = kLocalPlayer;
    // Runs up to the full strength and skips places where list_figure returns no figure.
    for (int i = 0; i < troop_full_strength(troop); ++i)
      if (Figure* f = list_figure(troop, i)) f->animKind = 0;
  }
}

void center_deploy_view(int kind) {
  const DeployBox& b = deployAreaBox;
  // The middle is rounded down: columns 10 to 21 give 15. On the overview that makes left 15 * 8 -
  // 200 = -80, which clamp_view moves to 0.
  const int32_t col = (b.maxCol - b.minCol) / 2 + b.minCol, row = (b.maxRow - b.minRow) / 2 + b.minRow;
  DeployRect& v = deployView;
  if (kind == DEPLOY_MAP_OVERVIEW) {
    v.left = col * kDeployCellWidth - kCentreOffsetX;
    v.top = row * kDeployRowHeight - kCentreOffsetY;
    v.right = v.left + area_width();
    v.bottom = v.top + area_height();
    clamp_view(mapWidth * kDeployCellWidth - 4, mapHeight * kDeployRowHeight - 3);
  } else if (kind == DEPLOY_MAP_BATTLE_VIEW) {
    // Column 15 gives 15 * 42 - 600 = 30. The tool bar's start adds its own offsets to this corner
    // to set the battle's scroll position and mouse.
    v.left = col * kBattleCellWidth - kBattleCentreX;
    v.top = row * kBattleRowHeight - kBattleCentreY;
    v.right = v.left + area_width();
    v.bottom = v.top + area_height();
  }
}

void open_deployment_screen() {
  // The old screen goes before the new one is built, because its destructor frees the shared
  // marker masks and would otherwise take those of the new screen.
  delete deploymentScreen;
  deploymentScreen = new CDeploymentScreen();
  deploymentScreen->Init();
}

void close_deployment_screen() {
  delete deploymentScreen;
  deploymentScreen = nullptr;
}

void reset_deployment_screen() {
  // Deleting the screen first lets its destructor run before the shared words are cleared; the
  // loop below then also covers masks held without a screen.
  close_deployment_screen();
  for (MarkerMask*& m : markerMasks) {
    free_marker_mask(m);
    m = nullptr;
  }
  deployAreaBox = {};
  deployMapKind = DEPLOY_MAP_OVERVIEW;
  dragMode = DRAG_NOTHING;
  deployOrderMode = 0;
  std::fill(std::begin(toolButtonRects), std::end(toolButtonRects), DeployRect{});
  toolButtonHover = toolButtonHoverBefore = toolButtonPressed = toolButtonPressedBefore = 0;
  carriedEntry = 0;
  dropFacing = 0;
  lastOrderOpcode = 0;
  currentCell[0] = currentCell[1] = 0;
  deployShowFlags = 1;
  dragGraphic = nullptr;
  editorDragTroop = -1;
  editorSwapMode = 0;
  hoverMember = -1;
  editorPainted = 0;
  prevLeftButton = 0;
  deployStretchFlags = deployCopyFlags = deployKeyedCopyFlags = deployLockFlags = 0;
}
