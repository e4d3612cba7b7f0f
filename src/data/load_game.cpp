// Loading a save game: the file is read and checked whole (load_game_parse.h); only then does a
// battle load clear the old level, put every table of the file on a new level heap, hand the other
// objects their blocks and rebuild graphics and lists (load_game_rebuild.h).

#include <cerrno>
#include <cstring>

#include "base/error_report.h"
#include "base/globals.h"
#include "base/play_area.h"
#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/troops/battle_dice.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "data/anim_cache.h"
#include "data/battle_pictures.h"
#include "data/hooks.h"
#include "data/level_tables.h"
#include "data/level_unload.h"
#include "data/load_game_parse.h"
#include "data/load_game_rebuild.h"
#include "data/map_graphics.h"
#include "data/save_game.h"
#include "data/unit_graphics.h"
#include "data/unit_type.h"
#include "platform/sys/paths.h"

namespace {

constexpr int kFlagWaitHundredths = 500;

int end_load(int result) {
  plat::flags_clear(controlFlags, CF_SAVE_LOAD | CF_LOADING_SCREEN);
  return result;
}

// A zeroed block of the new level heap holding a copy of `bytes` (null for no bytes).
template <class T>
T* heap_copy(const uint8_t* bytes, size_t size) {
  if (size == 0) return nullptr;
  void* p = plat::heap_alloc(levelHeap, size, true);
  if (p && bytes) std::memcpy(p, bytes, size);
  return static_cast<T*>(p);
}

// The old level goes: its heap and every pointer into it. False when no new heap can be made.
bool clean_up() {
  dataHooks.showLoadProgress("CleanUp", 0);
  dataHooks.clearMessageTicker();
  free_unit_graphics();
  if (levelHeap) plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
  reset_anim_cache();
  pathDistanceMap = nullptr;
  pathBackDirs = nullptr;
  pathVisitMap = nullptr;
  pathMarks = nullptr;
  visibilityMaps[0] = visibilityMaps[1] = nullptr;
  reset_battle_pictures();
  workMapCells = 0;
  levelHeap = plat::heap_create();
  if (!levelHeap) return false;
  reset_troop_tables();
  dataHooks.clearEventScripts();
  tileElements = nullptr;
  levelObjects = nullptr;
  levelObjectMasks = nullptr;
  tileElementIds = levelObjectIds = nullptr;
  mapCells = nullptr;
  cellAreas = nullptr;
  mapObjects = nullptr;
  mapObjectCount = mapObjectCapacity = 0;
  dataHooks.releaseMapSurfaces();
  unitGraphicsBytes = 0;
  objectBlob = levelObjectDefinitions = nullptr;
  complexes = nullptr;
  objectBlobSize = levelObjectDefinitionCount = complexCount = 0;
  return true;
}

void install_map_variables(const SaveImage& s) {
  dataHooks.showLoadProgress("Load Variables", 0);
  mapWidth = s.width;
  mapHeight = s.height;
  mapCellCount = s.cells;
  dataHooks.setSavePart(SAVE_PART_REALM_HOSTILITY, s.hostility, kHostilityBytes);
  tileElementCount = s.tileElementCount;
  mapObjectCount = mapObjectCapacity = s.mapObjectCount;
  levelObjectCount = s.levelObjectCount;
  mapObjects = heap_copy<MapObject>(s.mapObjects, sizeof(MapObject) * static_cast<size_t>(s.mapObjectCount));
  tileElements = heap_copy<TileElement>(s.tileElements, sizeof(TileElement) * static_cast<size_t>(s.tileElementCount));
  levelObjects = heap_copy<LevelObject>(s.levelObjects, sizeof(LevelObject) * static_cast<size_t>(s.levelObjectCount));
  levelObjectMasks = heap_copy<Addr32>(nullptr, sizeof(Addr32) * static_cast<size_t>(s.levelObjectCount));
  for (int i = 0; i < 4; ++i) playArea[i] = s.playArea[i];
  dataHooks.setSavePart(SAVE_PART_VIEW_RECT, s.viewRect, kViewRectBytes);
  dataHooks.setSavePart(SAVE_PART_NEIGHBOUR_STEPS, s.neighbourSteps, kNeighbourStepBytes);
  alloc_cell_work_maps();
  create_map_surfaces();
  // The colour map's rows as far as both the stored and the new pitch reach.
  int32_t pitch = 0;
  uint8_t* colours = dataHooks.cellColourMap(&pitch);
  const int32_t row = pitch < s.colourPitch ? pitch : s.colourPitch;
  for (int y = 0; colours && s.colourMap && row > 0 && y < s.height; ++y) {
    std::memcpy(colours + static_cast<size_t>(y) * pitch, s.colourMap + static_cast<size_t>(y) * s.colourPitch, row);
  }
}

void install_units(const SaveImage& s) {
  dataHooks.showLoadProgress("Load Map", 0);
  mapCells = heap_copy<MapCell>(s.mapCells, sizeof(MapCell) * static_cast<size_t>(s.cells));
  dataHooks.showLoadProgress("Load Units", 0);
  for (const SavedTroop& saved : s.troops) {
    if (!alloc_troop(saved.slot)) continue;
    Troop& troop = *troops[saved.slot];
    std::memcpy(&troop, saved.troop, sizeof troop);
    std::memcpy(troopPaths[saved.slot], saved.path, sizeof(TroopPath));
    troop.eventCode.set(heap_copy<uint8_t>(saved.code.at, saved.code.size));
    if (!troop.hasEventCode) troop.eventCodeSize = 0;
  }
  for (const SavedFigure& saved : s.figures) {
    if (!alloc_figure(saved.slot, saved.hero)) continue;
    std::memcpy(figures[saved.slot], saved.record, saved.hero ? kHeroFigureBytes : kFigureBytes);
    std::memcpy(figureMotions[saved.slot], saved.motion, sizeof(FigureMotion));
  }
  dataHooks.showLoadProgress("Load Objects", 0);
  dataHooks.showLoadProgress("Load Arrays", 0);
  std::memcpy(effectSlots, s.effectSlots, sizeof effectSlots);
}

void install_events_and_structures(const SaveImage& s) {
  dataHooks.showLoadProgress("Load Events", 0);
  for (int e = 0; e < kSavedEvents; ++e) {
    if (s.events[e].size == 0) continue;
    auto* code = heap_copy<uint8_t>(s.events[e].at, s.events[e].size);
    if (code) dataHooks.storeEventScript(e, code, static_cast<int32_t>(s.events[e].size));
  }
  for (int k = 0; k < kEffectSlots; ++k) {
    if (!particle_kind(effectSlots[k].kind)) continue;
    effectSlots[k].picture =
        static_cast<int32_t>(plat::to_addr32(heap_copy<uint8_t>(s.particles[k].at, s.particles[k].size)));
  }
  std::memcpy(troopEffects, s.troopEffects, sizeof troopEffects);
  cellAreas = heap_copy<CellArea>(s.cellAreas, sizeof(CellArea) * static_cast<size_t>(s.cells));
  complexCount = s.complexCount;
  complexes = heap_copy<Complex>(s.complexes, sizeof(Complex) * static_cast<size_t>(s.complexCount));
  levelObjectDefinitionCount = s.definitionCount;
  levelObjectDefinitions =
      heap_copy<uint8_t>(s.definitions, kObjectDefinitionBytes * static_cast<size_t>(s.definitionCount));
  objectBlobSize = s.blobSize;
  objectBlob = heap_copy<uint8_t>(s.blob, static_cast<size_t>(s.blobSize));
  dataHooks.readSaveBlock(SAVE_BLOCK_PLAYER_TABLE, s.playerTable.at, static_cast<int64_t>(s.playerTable.size), true);
  dataHooks.readSaveBlock(SAVE_BLOCK_COMMAND_BAR, s.commandBar.at, static_cast<int64_t>(s.commandBar.size), true);
}

// Sections 11 and 12, and for a campaign load section 20 (a battle load keeps the menus).
void install_settings(const SaveImage& s, bool campaign) {
  settingsFlags = s.settings;
  settingsFlags2 = s.settings2;
  dataHooks.readSaveBlock(SAVE_BLOCK_WORLD_CLOCK, s.worldClock.at, static_cast<int64_t>(s.worldClock.size), true);
  if (campaign) dataHooks.setSavePart(SAVE_PART_MENU_POSITION, s.menuPosition, kMenuPositionBytes);
}

// Sections 28 to 31, as far as the file holds them.
void install_tail(const SaveImage& s) {
  if (s.campaignTag) {
    dataHooks.readSaveBlock(SAVE_BLOCK_CAMPAIGN, s.campaign.at, static_cast<int64_t>(s.campaign.size), true);
  }
  if (s.gameClock) dataHooks.setSavePart(SAVE_PART_GAME_CLOCK, s.gameClock, kGameClockBytes);
  if (s.loot) dataHooks.setSavePart(SAVE_PART_PLAYER_LOOT, s.loot, kPlayerLootBytes);
  if (s.referee) dataHooks.readSaveBlock(SAVE_BLOCK_REFEREE, s.referee, static_cast<int64_t>(s.refereeBytes), true);
}

// The passes go on where they stood and the sight maps hold what was seen. Without the section the
// passes go on from where the running program has them, over empty maps.
void install_passes(const SaveImage& s) {
  if (!s.controlScan) return;
  dataHooks.setSavePart(SAVE_PART_CONTROL_SCAN, s.controlScan, kControlScanPartBytes);
  sightCursor = s.sightCursor;
  sightDecayIndex = s.sightDecayIndex;
  for (int m = 0; m < 2; ++m) {
    if (visibilityMaps[m] && workMapCells == s.cells)
      std::memcpy(visibilityMaps[m], s.sightMaps[m], static_cast<size_t>(s.cells));
  }
}

// The battle load proper, under the world lock; false when the level could not be made.
bool replace_level(const SaveImage& image) {
  WorldLockGuard lock(worldLock);
  if (!clean_up()) return false;
  install_map_variables(image);
  install_settings(image, false);
  install_units(image);
  install_events_and_structures(image);
  install_tail(image);
  if (!rebuild_loaded_level()) return false;
  install_passes(image);
  if (image.diceSaved) set_battle_dice_state(image.diceState);
  return true;
}

}  // namespace

int load_game(const char* path, int campaignOnly) {
  const bool campaign = campaignOnly != 0;
  dataHooks.showLoadProgress("load_game", 0);
  plat::flags_set(controlFlags, CF_SAVE_LOAD);
  wait_for_flags(controlFlags, CF_FRAME | CF_DISPLAY_CREATE, kFlagWaitHundredths, 1);
  std::vector<uint8_t> bytes;
  // A save that is gone (deleted since it was chosen) is reported as the level load reports a
  // missing level; the game goes on as it was.
  if (!path || !plat::read_file(path, bytes)) {
    report_error(static_cast<uint32_t>(errno), ERROR_KIND_WINDOWS, "CreateFile", path ? path : "");
    return end_load(0);
  }
  SaveImage image;
  const char* what = "";
  const int check = parse_save_image(bytes.data(), bytes.size(), campaign, &image, &what);
  if (check == SAVE_FILE_NOT_A_SAVE) return end_load(0);
  if (check != SAVE_FILE_OK) {
    report_error(0, ERROR_KIND_OWN, "Fehlerhafter Spielstand", what, plat::host_path(path).string().c_str());
    return end_load(0);
  }
  if (campaign) {
    install_settings(image, true);
    install_tail(image);
    plat::flags_clear(controlFlags, CF_SAVE_LOAD);
    return 1;
  }
  if (!replace_level(image)) {
    unload_level();  // outside the world lock: it waits for the control thread
    return end_load(0);
  }
  return end_load(1);
}
