// The deployment screen before a battle: the own troops still off the map in two lists (single
// troops and battle groups), the panels of the 1024 x 768 screen, the deployment map that
// RenderMap draws once (8 x 7 pixels a cell) and the words that outlive one deployment. The
// deployment loop of the core creates the one object through coreHooks.deploymentOpen, hands it
// the input events and deletes it through coreHooks.deploymentClose; everything runs on the timer
// thread.
#pragma once

#include <cstdint>

#include "platform/ddraw/ddraw.h"
#include "ui/battle/marker_mask.h"
#include "ui/battle/order_drawing.h"

constexpr int kDeployPanels = 5;
constexpr int kDeployListSize = 800;
constexpr int kDeployToolButtons = 16;

// The panels: troop list, group list, tool bar, unit values, rules or description.
constexpr int32_t kDeployPanelLeft[kDeployPanels] = {2, 230, 480, 231, 641};
constexpr int32_t kDeployPanelTop[kDeployPanels] = {22, 22, 406, 523, 523};
constexpr int32_t kDeployPanelWidth[kDeployPanels] = {200, 230, 531, 372, 372};
constexpr int32_t kDeployPanelHeight[kDeployPanels] = {0, 100, 117, 228, 228};

// The map area on the screen and the pixels a cell takes on the deployment map.
constexpr DeployRect kDeployMapArea = {480, 47, 1011, 407};
constexpr int32_t kDeployCellWidth = 8, kDeployRowHeight = 7;
constexpr int32_t kDragSurfaceWidth = 300, kDragSurfaceHeight = 150;

// deployMapKind values.
enum : int32_t { DEPLOY_MAP_PICTURE = 0, DEPLOY_MAP_OVERVIEW = 1, DEPLOY_MAP_BATTLE_VIEW = 2 };
// dragMode values (the camp screens use 0 and 1 of the same word).
enum : int32_t { DRAG_NOTHING = 0, DRAG_LIST_ENTRY = 1, DRAG_GROUP_EDITOR = 2 };

class CDeploymentScreen {
 public:
  CDeploymentScreen();
  ~CDeploymentScreen();
  CDeploymentScreen(const CDeploymentScreen&) = delete;
  CDeploymentScreen& operator=(const CDeploymentScreen&) = delete;

  // Builds the screen for the loaded level: campaign heroes, marker masks, both lists, panels,
  // surfaces, the deployment map, the view on the deployment area, and in a network game the entry
  // into the deployment state with the request for the peers' placements.
  void Init();
  // Draws the deployment map into mapSurface band by band, with the minimap colours, what the
  // local player sees from the deployment area, the fog and the level's overview picture file;
  // sets deployMapRect, deployView and deployAreaBox (deployment_map.cpp).
  void RenderMap();

  // ---- Drawing (deployment_draw*.cpp) ----
  // Paints the screen: 0 the static background (kept in the off-screen surface), else the parts of
  // the flags (0x01 troop list, 0x02 drag picture, 0x04 group list, 0x08 unit values and rules,
  // 0x10 map area, 0x20 tool bar; -1 all) over the off-screen copy; then cursor and presentation.
  void Draw(int flags);

  plat::dd::Surface* mapSurface = nullptr;
  int32_t panelWidth[kDeployPanels] = {};
  int32_t panelHeight[kDeployPanels] = {};
  int32_t panelLeft[kDeployPanels] = {};
  int32_t panelTop[kDeployPanels] = {};
  int32_t panelScroll[kDeployPanels] = {};
  int32_t mapWidthPx = 0, mapHeightPx = 0;
  plat::dd::Surface* dragSurface = nullptr;
  int32_t troopList[kDeployListSize];
  int32_t troopCount = 0;
  int32_t troopRow = -1;
  int32_t groupList[kDeployListSize];
  int32_t groupCount = 0;
  int32_t groupRow = -1;
  int32_t currentTroop = -1;

  // ---- Input (deployment_input*.cpp, deployment_tool_bar.cpp, deployment_group_editor.cpp) ----
  // One input event of game mode 3 (1 a button or the pointer, 2 a key, 3 a peer changed the map;
  // any other value only the common end). Carries troops and groups between the lists and the
  // map, turns and re-forms them, edits battle groups, gives first orders and starts the battle.
  // Non-zero asks the loop for events without pointer movement.
  int HandleEvent(int event);
  // The redraw flags of the last paint an event asked for; 0 when only the cursor was moved.
  int32_t lastRedraw = 0;

 private:
  void FillLists();
  void CreateSurfaces();
};

// The one screen of the running deployment, null between deployments.
extern CDeploymentScreen* deploymentScreen;
// coreHooks.deploymentOpen and deploymentClose: a new screen initialised, and its deletion.
void open_deployment_screen();
void close_deployment_screen();

// Words that outlive one deployment (deployMapRect, deployView, deployPendingOrder and the patrol
// are declared in order_drawing.h, where the drawing of the orders reads them).
struct DeployBox {
  int32_t minCol, minRow, maxCol, maxRow;
};
extern DeployBox deployAreaBox;
extern int32_t deployMapKind;
extern int32_t dragMode;
extern int32_t deployOrderMode;
extern MarkerMask* markerMasks[kMarkerMaskSlots];
extern DeployRect toolButtonRects[kDeployToolButtons];
extern int32_t toolButtonHover, toolButtonHoverBefore, toolButtonPressed, toolButtonPressedBefore;
extern int32_t carriedEntry;
extern int32_t dropFacing;
extern int32_t lastOrderOpcode;
extern int32_t currentCell[2];
extern int32_t deployShowFlags;
extern const void* dragGraphic;
extern int32_t editorDragTroop, editorSwapMode, hoverMember, editorPainted;
extern int32_t prevLeftButton;
// Blit and lock flags of the screen's copies.
extern uint32_t deployStretchFlags, deployCopyFlags, deployKeyedCopyFlags, deployLockFlags;

// In a campaign battle that allows no infantry, heavy engines or cavalry and whose army holds
// fewer than 3 heroes and fewer than 3 mages: five extra troops (types 259, 260, 264, 265, 263)
// that wait off the map for the local player.
void add_campaign_heroes();
// Centres deployView on deployAreaBox: kind 1 on the deployment map (kept inside the map), kind 2
// in battle-view pixels (unclamped).
void center_deploy_view(int kind);

// The words back to their program-start values, the screen deleted.
void reset_deployment_screen();
