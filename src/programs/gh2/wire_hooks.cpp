#include "programs/gh2/wire_hooks.h"

#include <cstring>

#include "base/globals.h"
#include "base/hooks.h"
#include "battle/control/attack_orders.h"
#include "battle/control/circle_run.h"
#include "battle/control/debris.h"
#include "battle/control/effect_dispatch.h"
#include "battle/control/energy_barrier.h"
#include "battle/control/event_table.h"
#include "battle/control/explosion.h"
#include "battle/control/flock.h"
#include "battle/control/gate_animation.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/magic_attack.h"
#include "battle/control/microcode_run.h"
#include "battle/control/missile.h"
#include "battle/control/particle_effects.h"
#include "battle/control/particle_emitters.h"
#include "battle/control/particle_pool.h"
#include "battle/control/player_loot.h"
#include "battle/control/player_table.h"
#include "battle/control/realm_hostility.h"
#include "battle/control/structure_burst.h"
#include "battle/control/summon_circle.h"
#include "battle/control/tile_properties.h"
#include "battle/control/troop_ai.h"
#include "battle/control/world_clock.h"
#include "battle/troops/ability_use.h"
#include "battle/troops/alarm.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/battle_group_scan.h"
#include "battle/troops/building_steps.h"
#include "battle/troops/cell_animation.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/formation.h"
#include "battle/troops/formation_arrival.h"
#include "battle/troops/gates.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_use.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/melee_blow.h"
#include "battle/troops/move_order.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/sight.h"
#include "battle/troops/step_troop.h"
#include "battle/troops/supply_point.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_tables.h"
#include "battle/troops/unit_actions.h"
#include "core/ambient_sounds.h"
#include "core/battle_loop.h"
#include "core/event_sound.h"
#include "core/game_mode16.h"
#include "core/hooks.h"
#include "core/shutdown.h"
#include "core/sound_system.h"
#include "core/window_procs.h"
#include "data/create_troop.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/level_army.h"
#include "data/level_tables.h"
#include "data/level_unload.h"
#include "data/load_progress.h"
#include "data/map_graphics.h"
#include "gfx3d/effect_colours.h"
#include "gfx3d/gfx3d_inputs.h"
#include "gfx3d/hooks.h"
#include "gfx3d/model_list.h"
#include "gfx3d/texture_cache.h"
#include "gfx3d/warp_builders.h"
#include "platform/sound/sound.h"
#include "render/display/cdisplay.h"
#include "render/display/dxdriver.h"
#include "render/display/frame_present.h"
#include "render/display/hooks.h"
#include "render/primitives/hooks.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "render/view/battle_frame.h"
#include "render/view/figure_sprite.h"
#include "render/view/frame_state.h"
#include "render/view/hooks.h"
#include "render/view/view_inputs.h"

namespace {

// ---- The archive holders as the sound code sees them ----

bool sound_archive_view(SoundArchiveView* out) {
  const GHLibClass* lib = soundLib;
  if (!lib || !lib->dataView || !lib->keyView) return false;
  out->data = lib->dataView;
  out->dataSize = lib->dataSize;
  out->keys = reinterpret_cast<const uint8_t*>(lib->keyView);
  out->entryCount = lib->entry_count();
  return true;
}

// ---- The display's back surface as the frame warm-up locks it ----

int lock_back_surface(BackSurfaceLock* out) {
  if (!dxDispDev) return BACK_SURFACE_UNAVAILABLE;
  dx3DDriver::LockInfo info;
  const plat::dd::HRESULT result = dxDispDev->lockBack(&info);
  if (result == plat::dd::DDERR_WASSTILLDRAWING) return BACK_SURFACE_BUSY;
  if (result != 0 || !info.pixels) return BACK_SURFACE_UNAVAILABLE;
  *out = BackSurfaceLock{info.pixels, info.pitch, info.width, info.height};
  return BACK_SURFACE_LOCKED;
}

void unlock_back_surface() {
  if (dxDispDev) dxDispDev->unlockBack();
}

// ---- The world clock as the ambient sounds and the game clock see it ----

void world_clock_advance(int ticks) { worldClock.Advance(ticks); }
int world_clock_wind_strength() { return worldClock.GetWindStrength(); }
int world_clock_hour() { return worldClock.GetHour(); }

int world_clock_daylight() { return worldClock.GetDaylight(); }
int world_clock_shade() { return worldClock.GetShade(); }
int world_clock_precipitation() { return worldClock.GetPrecipitation(); }

// ---- The referee and the player table as the troops see them ----

int referee_tutorial_goals() { return tutorialGoals; }
void referee_event(int event, int troop, int argument) { referee.HandleEvent(event, troop, argument); }
void troop_event_code(int owner, int argument) { run_microcode(owner, argument); }
void referee_count_loss(int killer, int troop, int figure) { referee.CountLoss(killer, troop, figure); }
int troops_hostile(int a, int b) { return playerTable.IsHostile(a, b) ? 1 : 0; }

// ---- The battle view's figure sprites as the troop start values see them ----

const uint8_t* figure_sprite_bytes(int figure) { return reinterpret_cast<const uint8_t*>(get_figure_sprite(figure)); }

// ---- The troop library's own tables, reached through hooks that its map-object code declared ----

int figure_terrain_cost(int terrain) { return terrain_cost(0, terrain); }
uint8_t* local_view_map() { return visibilityMaps[0]; }
void hurt_figure(int actor, int figure, int damage) { damage_figure(actor, figure, damage); }
// The tick's callers name the troop first and the killer last; the fall direction is random.
void kill_troop_figure(int, int figure, int killer) { kill_figure(killer, figure, -1); }
int item_usable(int troop, int item) { return may_use_item(troop, item) ? 1 : 0; }
// A delayed ability's slot, when its countdown runs out, casts the ability the troop's ability byte
// holds (its high four bits are the ability number + 1; 0 casts nothing).
void use_current_ability(int troop) {
  const Troop* t = troop_at(troop);
  if (!t) return;
  const int a = t->attackFlags >> 4;
  if (a > 0) use_ability(a - 1, troop);
}
// ---- The save file's fixed parts and event scripts as the save game sees them ----

// The realm hostility part is the matrix's first 100 bytes; putting it back starts from the level's
// start table, so no relation of the running program survives a load. The loot part is playerLoot.
void get_save_part(int part, uint8_t* bytes, int size) {
  if (part == SAVE_PART_REALM_HOSTILITY && size <= static_cast<int>(sizeof realmHostility))
    std::memcpy(bytes, realmHostility, static_cast<size_t>(size));
  if (part == SAVE_PART_PLAYER_LOOT && size == static_cast<int>(sizeof playerLoot))
    std::memcpy(bytes, playerLoot, sizeof playerLoot);
}
void set_save_part(int part, const uint8_t* bytes, int size) {
  if (part == SAVE_PART_REALM_HOSTILITY && size <= static_cast<int>(sizeof realmHostility)) {
    reset_realm_hostility();
    std::memcpy(realmHostility, bytes, static_cast<size_t>(size));
  }
  if (part == SAVE_PART_PLAYER_LOOT && size == static_cast<int>(sizeof playerLoot))
    std::memcpy(playerLoot, bytes, sizeof playerLoot);
}
const uint8_t* saved_event_script(int index, int32_t* length) {
  const EventScript* e = event_script(index);
  *length = e && e->code ? e->length : 0;
  return e && e->code ? e->code : nullptr;
}
void set_ground_dirty(int value) { groundDirty = value; }
// A lost display drops the level; the heap answers whether one is loaded.
void unload_level_for_display() { unload_level(); }
bool level_heap_present() { return levelHeap != nullptr; }

const uint8_t* sight_map(int which) { return which == 0 || which == 1 ? visibilityMaps[which] : nullptr; }

int64_t unit_archive_read(uint64_t offset, void* dst, uint64_t length) {
  return unitLib ? unitLib->read_data(offset, dst, length) : -1;
}

// ---- Battle control's attack order as the troops call it (they drop the result) ----

void order_attack_dropping_result(int troop, int target, int kind) { order_attack(troop, target, kind); }

// ---- The view's fog-of-war word as the light map reads it ----

uint32_t fog_of_war_word() { return fogOfWar.load(); }

// ---- The archive holders as the colour-bank loader sees them ----

GHLibClass* graphics_holder(const char* archive) {
  if (std::strcmp(archive, kBattleArchive) == 0) return artLib;
  if (std::strcmp(archive, kEffectsArchive) == 0) return sfxLib;
  if (std::strcmp(archive, kMainGraphicsArchive) == 0) return grfmap;
  if (std::strcmp(archive, kMenuArchive) == 0) return menuLib;
  return nullptr;
}

const uint8_t* mapped_archive_data(const char* archive, uint64_t* size) {
  const GHLibClass* lib = graphics_holder(archive);
  if (!lib || !lib->dataView || lib->dataSize <= 0) return nullptr;
  *size = static_cast<uint64_t>(lib->dataSize);
  return lib->dataView;
}

int64_t read_archive_data(const char* archive, uint64_t offset, void* dst, uint64_t length) {
  GHLibClass* lib = graphics_holder(archive);
  return lib ? lib->read_data(offset, dst, length) : -1;
}

// ---- The world clock, the frame's queue and the battle window as the 3D engine's drawers see them ----

static_assert(kPrecipParticles == kPrecipitationParticles, "the drawers walk the clock's arrays");

bool world_clock_particles(PrecipitationArrays* out) {
  out->x = worldClock.particleX;
  out->height = worldClock.particleHeight;
  out->y = worldClock.particleY;
  out->kind = worldClock.particleKind;
  return true;
}
int world_clock_minute() { return worldClock.GetMinute(); }
int world_clock_wind_direction() { return worldClock.GetWindDirection(); }

bool screen_sprite_queue(SpriteQueueView* out) {
  const FlatSpriteQueue& q = flatSpriteQueue;
  *out = {q.count, q.kind, q.image, q.object, q.x, q.y};
  return true;
}

void battle_window_words(BattleWindowView* out) {
  out->leftButtonHeld = leftButtonHeld.load();
  out->pendingOrderKind = pendingOrderKind.load();
  out->hoverCol = hoverCol;
  out->hoverRow = hoverRow;
  out->orderTargetCol = orderTargetCol;
  out->orderTargetRow = orderTargetRow;
  out->scrollX = frameScrollX;
  out->scrollY = frameScrollY;
}

// ---- The level loader's calls into battle control ----

void store_event_script(int index, uint8_t* code, int32_t length) {
  if (index < 0 || index >= kEventScripts) return;
  eventTable[index] = {code, length};
}
void clear_realm_hostility(int a, int b) {
  if (a < 0 || a >= kSideCodes || b < 0 || b >= kSideCodes) return;
  realmHostility[a][b] = 0;
}
bool player_owns_troop(int controller, int troop) { return playerTable.OwnsTroopById(controller, troop); }

// ---- The display's channel masks for the map tick's corpse fading ----

uint32_t channel_mask(int index) { return index >= 0 && index < CM_COUNT ? channelMasks[index] : 0; }

// ---- Effect creators whose callers do not keep the slot they return ----

void create_emitter_at(int owner, int col, int row, int value) { create_emitter(owner, col, row, value); }
void create_hit_splash(int troop, int col, int row, int count) { start_splash(troop, col, row, count); }
void throw_debris(int owner, int col, int row, int packed) { launch_debris(owner, col, row, packed); }

// A flock flies away from the cell the disturbing troop's leading figure is heading for (its motion
// record's target words); from the roost itself when the troop has no figure.
void launch_birds_from_troop(int troop, int col, int row, int count) {
  int fromCol = col, fromRow = row;
  const Troop* t = troop_at(troop);
  const int figure = t != nullptr ? t->figureList[0].get() : 0;
  if (figure_at(figure) != nullptr && figureMotions[figure] != nullptr) {
    fromCol = figureMotions[figure]->targetCol;
    fromRow = figureMotions[figure]->targetRow;
  }
  launch_birds(troop, col, row, count, fromCol, fromRow);
}
void start_burst_at(int col, int row) { start_structure_burst(col, row); }
void raise_barrier(int col, int row, int radius) { raise_energy_barrier(col, row, radius); }
void set_vultures_loose(int count) { launch_vultures(count); }

// ---- The troops' gates, works and alarm as the event code and the AI see them ----

int choose_action_of_kind(int troop, int target, int situation, int) {
  return choose_unit_action(troop, target, situation);
}
bool alarm_raised() { return (alarmFlags.load() & kAlarmRaised) != 0; }
void bridge_step(int troop) { build_bridge_step(troop); }
void tower_step(int troop) { build_tower_step(troop); }

// ---- The level's structures, object rows and tile elements as battle control sees them ----

// The graphics entry of a structure: the level object that the first part of its definition's
// first state names, when that index lies in 1..levelObjectCount-1.
bool structure_graphic(int complex, StructureGraphic* out) {
  const Complex* c = complexes && complex >= 0 && complex < complexCount ? &complexes[complex] : nullptr;
  const ObjectDefinition* d = c ? object_definition(c->definition) : nullptr;
  if (!d || d->parts[0][0].code == kNoBuildingPart) return false;
  const uint16_t word = d->parts[0][0].code;
  const int object = word & 0xFFF;
  if (!levelObjects || object < 1 || object >= levelObjectCount) return false;
  *out = {static_cast<uint16_t>(levelObjects[object].objId.get()), levelObjects[object].kind, word};
  return true;
}
int object_definition_count() { return levelObjectDefinitionCount; }
// The four part codes of an object definition (battle control's complex type) for a state 0..5.
bool complex_type_parts(int type, int state, uint16_t parts[4]) {
  const ObjectDefinition* d = object_definition(type);
  if (!d || state < 0 || state >= kBuildingStates) return false;
  for (int i = 0; i < kBuildingParts; ++i) parts[i] = d->parts[state][i].code;
  return true;
}
// A level object's phases (battle control's object definition): its frame count, 0 when it lies
// outside the rows or none of its frames has a picture.
const LevelObject* level_object_row(int index) {
  return levelObjects && index >= 0 && index < levelObjectCount ? &levelObjects[index] : nullptr;
}
int level_object_phases(int index) {
  const LevelObject* o = level_object_row(index);
  if (!o) return 0;
  for (int f = 0; f < o->frameCount && f < kLevelObjectFrames; ++f)
    if (o->frames[f].value() != 0) return o->frameCount;
  return 0;
}
bool level_object_has_picture(int index, int frame) {
  const LevelObject* o = level_object_row(index);
  return o && frame >= 0 && frame < kLevelObjectFrames && o->frames[frame].value() != 0;
}
// A cell's graphic word names its tile element in the low 15 bits (the top bit marks a covered
// cell); the element's start phase is the animation mark.
bool cell_graphic_animation(int graphic, CellGraphicAnimation* out) {
  const TileElement* e = tile_element(graphic & 0x7FFF);
  if (!e) return false;
  const int frames = e->frameCount;
  out->frames = frames;
  out->sameEnds = frames < 2 || tile_element_frame(*e, 0) == tile_element_frame(*e, frames - 1);
  out->mark = static_cast<int16_t>(e->startPhase.get());
  return true;
}
void set_cell_graphic_mark(int graphic, int mark) {
  if (TileElement* e = tile_element(graphic & 0x7FFF)) e->startPhase = static_cast<uint16_t>(mark);
}

// ---- The sound set-up, the settings word and the view scroll as battle control sees them ----

// A walled gate plays the gate sounds ("Torauf"), any other the door sounds ("Tuerauf"): the
// kind's first entry of the ambient list and its number of variants.
void gate_sound_words(bool walled, int words[2]) {
  const int kind = walled ? AMBIENT_GATE : AMBIENT_DOOR;
  words[0] = ambientFirst[kind];
  words[1] = ambientCount[kind];
}
constexpr uint32_t kSettingFadeCorpses = 0x2;  // settingsFlags: old corpses fade away
bool fade_old_corpses() { return (settingsFlags.load() & kSettingFadeCorpses) != 0; }
void battle_view_scroll(int32_t* x, int32_t* y) {
  *x = viewScroll[0];
  *y = viewScroll[1];
}

// ---- Effect slots and troop model effects as the 3D engine's drawers see them ----

bool effect_slot_model_view(int index, EffectSlotModelView* out) {
  if (index < 0 || index >= kEffectSlots) return false;
  const EffectSlot& s = effectSlots[index];
  *out = {s.step, s.length, s.arcA, s.arcB, static_cast<uint32_t>(s.picture.get())};
  return true;
}
// No rule of the troops keeps a model-effect counter in the troop record, so every marker keeps
// its smallest glow.
int troop_effect_timer(int) { return 0; }

// ---- The sound library as the debug overlay sees it ----

int32_t sample_position(plat::HSAMPLE sample) { return static_cast<int32_t>(plat::AIL_sample_position(sample)); }

// ---- The battle loop's words ----

int current_pass_ticks() { return passTicks.load(); }
void game_mouse(int32_t* x, int32_t* y) {
  *x = gameMouse[0];
  *y = gameMouse[1];
}

}  // namespace

void wire_game_hooks() {
  // Base: the error reporter shows the desktop through the display driver.
  baseHooks.showDesktop = show_desktop_for_error_box;

  // Core: sounds from the archives, videos presented by the display.
  coreHooks.soundArchiveView = sound_archive_view;
  coreHooks.unitArchiveRead = unit_archive_read;
  coreHooks.presentVideoFrame = present_video_frame;
  coreHooks.worldClockAdvance = world_clock_advance;
  coreHooks.ambientWindStrength = world_clock_wind_strength;
  coreHooks.ambientHour = world_clock_hour;
  // The message loop installs the window procedures of the core's own requests; the control
  // thread's pass reads the battle loop's ticks.
  coreHooks.windowProcFor = wnd_proc_for_request;
  coreHooks.shutdownGame = shutdown_game;
  coreHooks.passTicks = current_pass_ticks;
  // The loops read and set the display's render options and the view's fog-of-war word.
  coreHooks.renderOptions = &renderOptions;
  coreHooks.fogOfWar = &fogOfWar;
  // Not built yet: eventSoundTroop, cellTerrain (troops and map); viewScroll (battle view); the
  // display's start, shutdown, mode change and frame (createDisplay, markDisplayClosing,
  // shutdownDisplay, beginLoadingScreen, lockFrontSurface, unlockFrontSurface, renderFrame,
  // recreateDisplay, changeDisplayMode, showGdiSurface, d3dMode); the menus (loadMenuScript,
  // startMenus, menuTick, menuKey, drawTopMenu, returnToPreviousMenu, destroyMenuHeap); animation
  // items (animItemsRunning, stopAnimScript); the network and lobby (endGamecomSession,
  // disconnectLobby, showSessionMessage, sessionState); resetUpperGlobals; the control pass's map
  // row, troop step and AI step (tickMapRow, controlTroopStep, aiStep); the deployment screen and
  // battle window (deploymentOpen, deploymentHandleEvent, deploymentClose, battleWndProc,
  // selectedTroop); the player table's and AI's settings (setRealmHostility, refillPlayers,
  // setAiType); seatRealms keeps its stand-in.

  // Troops: the world clock's light, their own cost tables and the local sight map.
  troopsHooks.daylight = world_clock_daylight;
  troopsHooks.shade = world_clock_shade;
  troopsHooks.terrainStepCost = figure_terrain_cost;
  troopsHooks.stepCost = step_cost;
  troopsHooks.localViewMap = local_view_map;
  troopsHooks.precipitation = world_clock_precipitation;
  troopsHooks.playEventSound = play_event_sound;
  troopsHooks.groupAttackLeaderTarget = group_attack_leader_target;
  troopsHooks.tutorialGoals = referee_tutorial_goals;
  troopsHooks.refereeEvent = referee_event;
  troopsHooks.isHostile = troops_hostile;
  troopsHooks.runMicrocode = troop_event_code;
  troopsHooks.countLoss = referee_count_loss;
  troopsHooks.windStrength = world_clock_wind_strength;
  // The library's own damage, item and group code, declared as hooks while it was built apart.
  troopsHooks.damageFigure = hurt_figure;
  troopsHooks.killFigure = kill_troop_figure;
  troopsHooks.mayUseItem = item_usable;
  troopsHooks.useItem = use_item;
  troopsHooks.leaveBattleGroup = leave_battle_group;
  troopsHooks.dissolveBattleGroup = dissolve_battle_group;
  troopsHooks.setCellTypeAndHeight = set_cell_type_and_height;
  // Attack orders, circle runs and the magic step are battle control's.
  troopsHooks.orderAttack = order_attack_dropping_result;
  troopsHooks.startCircleRun = start_circle_run;
  troopsHooks.magicAttackStep = magic_attack_step;
  // Burning troops flee through the library's own movement; the effect slots are battle control's.
  troopsHooks.fleeFromFire = flee_from_fire;
  // Melee turns and abilities are the library's own; heroes' magic levels are battle control's.
  troopsHooks.meleeTurn = melee_turn;
  troopsHooks.heroMagicLevel = get_hero_magic_level;
  controlHooks.useAbility = use_ability;
  controlHooks.useCurrentAbility = use_current_ability;
  troopsHooks.tickEffectSlots = tick_effect_slots;
  troopsHooks.spawnAnimationEffect = spawn_animation_effect;
  troopsHooks.explodeAtHex = explode_at_hex;
  // The troops' effect creators: effects by kind, emitters and hit splashes are battle control's.
  troopsHooks.createEffect = create_effect_by_kind;
  troopsHooks.createEffect17 = create_emitter_at;
  troopsHooks.createHitEffect = create_hit_splash;
  // The formation mover picks up items and counts area entries itself.
  troopsHooks.pickUpItem = pick_up_item;
  troopsHooks.countAreaEntry = count_area_entry;
  troopsHooks.passTicks = current_pass_ticks;
  // Gate shows, structure bursts, roosts and the spirit troop are battle control's effects.
  troopsHooks.createEffect36 = start_gate_animation;
  troopsHooks.createEffect47 = start_burst_at;
  troopsHooks.endStandingEffect = end_structure_burst;
  troopsHooks.launchBirds = launch_birds_from_troop;
  troopsHooks.launchBats = launch_bats;
  troopsHooks.summonSpiritTroop = summon_spirit_troop_at_cell;
  // Not built yet: multiplayerOn, isHost, gamecomSend, sendForceUnitTo (network); gameSeconds,
  // frameCount, clockSteps, profileSlot (game clock, battle loop and profiler);
  // karreeFacing (formations);
  // pendingOrder, setPendingOrder (battle window); addAreaCount, addGold, refereeItemEvents, languageText, tickerAdd,
  // sendItemFound (referee, loot, texts, ticker, network); ownsTroop,
  // refereeAreaGoals, refereeCarrierGoals, uncountDeployed (player table and referee);
  // sendStartFight, sendUnitPlaceUnitTo, sendUnitGoto, sendFindNachrueck, sendInitSchuss (network);
  // objectDefinitionIndex (level data); paintCellColour, copyTroopMinimap, paintTroopMinimap,
  // pixelFormat565, groundChanged, decayViewMap, selectedTroop, cursorTroop, selectedCount,
  // forgetTransportChoice, commandBarReset, viewScroll, scrollView (battle view and command bar);
  // tileAnimation, setTileAnimationLink, objectAnimationFrames (map graphics' animation tables).

  // Battle control: the AI reads the sight maps and lays out its troops' formations.
  controlHooks.visibilityMap = sight_map;
  controlHooks.setFormation = set_formation;
  // The event code moves troops and places battle-group members.
  controlHooks.setMoveTarget = set_move_target;
  controlHooks.groupMemberSlot = group_member_slot;
  // The AI module's pass decides each troop's action in the library's own troop AI.
  controlHooks.decideTroopAction = decide_troop_action;
  // The event code's missiles fly through the library's own effect slots.
  controlHooks.launchMissile = launch_missile_between_cells;
  // Reinforcements and hidden troops are made by the unit data; corpse marks fade by the display's
  // channel masks.
  controlHooks.createTroop = create_troop;
  controlHooks.channelMask = channel_mask;
  // Explosions throw the library's own debris.
  controlHooks.createDebris = throw_debris;
  // Gates, the alarm, cell animations, supply points, building works and the AI's ability choice
  // are the troops library's.
  controlHooks.operateGate = operate_gate;
  controlHooks.raiseAlarm = raise_alarm;
  controlHooks.alarmRaised = alarm_raised;
  controlHooks.startCellAnimation = start_cell_animation;
  controlHooks.findSupplyPoint = find_supply_point;
  controlHooks.memberPositionValid = member_position_valid;
  controlHooks.buildBridgeStep = bridge_step;
  controlHooks.buildTowerStep = tower_step;
  controlHooks.chooseUnitAction = choose_action_of_kind;
  // The sparkle follows the battle loop's game mouse.
  controlHooks.gameMouse = game_mouse;
  // Blasts send flocks up, the event code raises barriers and sets vultures loose.
  controlHooks.launchBirds = launch_birds;
  controlHooks.raiseEnergyBarrier = raise_barrier;
  controlHooks.launchVultures = set_vultures_loose;
  // The structure rules, the gates and the cell animations read the level's object definitions,
  // object rows and tile elements; the gate sounds come from the ambient list, the corpse fading
  // from the settings word, the screen's terrain from the battle loop's view scroll. A troop's paths
  // are reset by the troops library.
  controlHooks.structureGraphic = structure_graphic;
  controlHooks.objectDefinitionCount = object_definition_count;
  controlHooks.complexTypeParts = complex_type_parts;
  controlHooks.objectDefinitionPhases = level_object_phases;
  controlHooks.objectDefinitionHasPicture = level_object_has_picture;
  controlHooks.cellGraphicAnimation = cell_graphic_animation;
  controlHooks.setCellGraphicMark = set_cell_graphic_mark;
  controlHooks.gateSoundWords = gate_sound_words;
  controlHooks.fadeOldCorpses = fade_old_corpses;
  controlHooks.viewScroll = battle_view_scroll;
  controlHooks.resetTroopPaths = reset_troop_paths;
  // Waiting for the battle window, the campaign and the network: docs/pending-hooks.md.

  // Data: the start-up builds the 3D engine's shock warp.
  dataHooks.buildShockWarp = build_shock_warp;
  // Save games: the fixed parts and event scripts are battle control's, the ground the view's; the
  // load progress lines are the library's own.
  dataHooks.getSavePart = get_save_part;
  dataHooks.setSavePart = set_save_part;
  dataHooks.eventScript = saved_event_script;
  dataHooks.setGroundDirty = set_ground_dirty;
  dataHooks.showLoadProgress = show_load_progress;
  // The troop start values measure a figure's sprite through the battle view. Not built yet:
  // storeUnitSoundSet (event sounds' unit table), gameSeconds (game clock).
  dataHooks.figureSprite = figure_sprite_bytes;
  // The level loader: its own progress and heroes' magic, the event scripts, tile properties,
  // particle pool, hostility and ownership of battle control, the 3D engine's colour ramps.
  dataHooks.advanceLoadProgress = add_load_progress;
  dataHooks.heroMagicPoints = get_hero_magic_points;
  dataHooks.heroMagicLevel = get_hero_magic_level;
  dataHooks.clearEventScripts = reset_event_table;
  dataHooks.storeEventScript = store_event_script;
  dataHooks.setTileProperties = set_tile_properties;
  dataHooks.clearParticlePool = clear_particle_pool;
  dataHooks.clearHostility = clear_realm_hostility;
  dataHooks.ownsTroopById = player_owns_troop;
  dataHooks.initEffectColours = init_effect_colours;
  // Level objects that carry an effect start it in battle control.
  dataHooks.createObjectEffect = create_object_effect;
  // A level unload stops every sample of the sound system.
  dataHooks.stopAllSamples = stop_all_samples;
  // Not built yet: preloadTexture, createMapSurfaces,
  // releaseMapSurfaces, destroyFrontWindow (3D engine and display),
  // clearCommandBarGroups, troopCategory, lootGold (command bar, referee, loot), the campaign and
  // army camp.
  // The frame warm-up draws into the display's back surface.
  dataHooks.lockBackSurface = lock_back_surface;
  dataHooks.unlockBackSurface = unlock_back_surface;

  // 3D engine: the light map's overlay follows the view's fog-of-war word; rain, snow and the
  // clock read the world clock; the sprite queue and the facing arrow read the frame's words.
  gfx3dHooks.fogOfWar = fog_of_war_word;
  gfx3dHooks.precipitation = world_clock_precipitation;
  gfx3dHooks.precipitationArrays = world_clock_particles;
  gfx3dHooks.screenToHexTerrain = screen_to_hex_terrain;
  gfx3dHooks.clockHour = world_clock_hour;
  gfx3dHooks.clockMinute = world_clock_minute;
  gfx3dHooks.windDirection = world_clock_wind_direction;
  gfx3dHooks.spriteQueue = screen_sprite_queue;
  gfx3dHooks.battleWindow = battle_window_words;
  // The creature drawers read the effect slots; the troop markers the troops' model-effect counter.
  gfx3dHooks.effectSlotModelView = effect_slot_model_view;
  gfx3dHooks.troopEffectTimer = troop_effect_timer;
  // Waiting for the battle window, the menus and the campaign: docs/pending-hooks.md.

  // Battle view: the debug overlay's sound line reads the sound library's sample position. The
  // battle interface and the network wait: docs/pending-hooks.md.
  viewHooks.samplePosition = sample_position;

  // 2D primitives: the colour banks come from the graphics archives.
  primitivesHooks.mappedArchiveData = mapped_archive_data;
  primitivesHooks.readArchiveData = read_archive_data;

  // Display: the battle view draws the frame and owns the ground redraw request.
  displayHooks.drawBattleView = draw_battle_view;
  displayHooks.drawBattleViewStub = draw_battle_view_stub;
  displayHooks.groundDirty = &groundDirty;
  // The 3D engine's sprite texture cache is released with the models.
  displayHooks.releaseTextureCache = release_texture_cache;
  // The effect colour ramps follow the pixel format.
  displayHooks.initEffectColours = init_effect_colours;
  // A display mode loads and frees the 3D engine's model list with its scene light.
  displayHooks.loadModels = load_models;
  displayHooks.freeModels = free_models;
  displayHooks.sceneLight = scene_light;
  displayHooks.showLoadProgress = show_load_progress;
  displayHooks.unloadLevel = unload_level_for_display;
  displayHooks.levelHeapPresent = level_heap_present;
  // The frame reads the battle loop's game mouse and view scroll; a fatal display error shuts the
  // game down.
  displayHooks.gameMouse = gameMouse;
  displayHooks.viewScroll = viewScroll;
  displayHooks.shutdownGame = shutdown_game;
  // Not built yet: profileTime (core start-up);
  // createMapSurfaces (level data); the other
  // view words (battle view);
  // networkGame, drawBattleChat (network);
}
