#include "programs/gh2/wire_hooks.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/globals.h"
#include "base/hooks.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/control/ai_module.h"
#include "battle/control/ai_pass.h"
#include "battle/control/attack_orders.h"
#include "battle/control/block_io.h"
#include "battle/control/circle_run.h"
#include "battle/control/control_step.h"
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
#include "battle/control/map_tick.h"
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
#include "battle/troops/battle_dice.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/battle_group_scan.h"
#include "battle/troops/building_steps.h"
#include "battle/troops/cell_animation.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/formation.h"
#include "battle/troops/formation_arrival.h"
#include "battle/troops/formation_layout.h"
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
#include "battle/troops/troop_tick.h"
#include "battle/troops/unit_actions.h"
#include "campaign/army_camp.h"
#include "campaign/campaign.h"
#include "campaign/hooks.h"
#include "campaign/position_compiler.h"
#include "campaign/roster_handover.h"
#include "campaign/troop_management.h"
#include "core/ambient_sounds.h"
#include "core/battle_loop.h"
#include "core/control_thread.h"
#include "core/event_sound.h"
#include "core/game_clock.h"
#include "core/game_mode16.h"
#include "core/hooks.h"
#include "core/init_globals.h"
#include "core/message_ticker.h"
#include "core/shutdown.h"
#include "core/sound_system.h"
#include "core/text_table.h"
#include "core/timer_thread.h"
#include "core/window_procs.h"
#include "data/battle_pictures.h"
#include "data/create_troop.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/level_army.h"
#include "data/level_object_views.h"
#include "data/level_tables.h"
#include "data/level_unload.h"
#include "data/load_progress.h"
#include "data/map_graphics.h"
#include "data/save_game.h"
#include "data/system_command.h"
#include "display/cdisplay.h"
#include "display/dxdriver.h"
#include "display/frame_present.h"
#include "display/hooks.h"
#include "display/loading_screen.h"
#include "display/map_surfaces.h"
#include "gfx3d/anim_item.h"
#include "gfx3d/anim_player.h"
#include "gfx3d/effect_colours.h"
#include "gfx3d/gfx3d_inputs.h"
#include "gfx3d/hooks.h"
#include "gfx3d/loading_camera.h"
#include "gfx3d/model_list.h"
#include "gfx3d/texture_cache.h"
#include "gfx3d/warp_builders.h"
#include "platform/platform.h"
#include "platform/sound/sound.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "render/primitives/hooks.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/view_map_decay.h"
#include "ui/battle/battle_window.h"
#include "ui/battle/command_bar.h"
#include "ui/battle/deployment_input.h"
#include "ui/battle/deployment_screen.h"
#include "ui/battle/hooks.h"
#include "ui/battle/keyed_copy.h"
#include "ui/battle/song.h"
#include "ui/battle/unit_card.h"
#include "ui/battle/window_words.h"
#include "ui/menu/action_executor.h"
#include "ui/menu/battle_map_tables.h"
#include "ui/menu/battle_start.h"
#include "ui/menu/book_viewer.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_cut.h"
#include "ui/menu/menu_draw.h"
#include "ui/menu/menu_file_dialog.h"
#include "ui/menu/menu_loader.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_stack.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/options_screens.h"
#include "ui/screen/file_chooser.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/message_boxes.h"
#include "ui/screen/modal_dialog.h"
#include "view/battle_frame.h"
#include "view/figure_sprite.h"
#include "view/frame_state.h"
#include "view/hooks.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"
#include "view/view_words.h"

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

// The timer thread advances the clock while the control thread's map tick reads its wind and weather.
void world_clock_advance(int ticks) {
  WorldLockGuard guard(worldLock);
  worldClock.Advance(ticks);
}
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
// start table, so no relation of the running program survives a load. The loot part is playerLoot,
// the game clock's part its nine counters, the control scan's part where the control thread's troop
// scan and AI toggle stand. The view rectangle and the neighbour steps have no holder in this
// program: they are written as zeros and read over.
void get_save_part(int part, uint8_t* bytes, int size) {
  if (part == SAVE_PART_REALM_HOSTILITY && size <= static_cast<int>(sizeof realmHostility))
    std::memcpy(bytes, realmHostility, static_cast<size_t>(size));
  if (part == SAVE_PART_PLAYER_LOOT && size == static_cast<int>(sizeof playerLoot))
    std::memcpy(bytes, playerLoot, sizeof playerLoot);
  if (part == SAVE_PART_GAME_CLOCK && size == static_cast<int>(sizeof(GameClockSaveBlock))) {
    GameClockSaveBlock block;
    gameClock.SaveBlock(block);
    std::memcpy(bytes, block.bytes, sizeof block.bytes);
  }
  if (part == SAVE_PART_CONTROL_SCAN && size == kControlScanBytes) save_control_scan(bytes);
  if (part == SAVE_PART_MENU_POSITION && size == kMenuPositionSize) save_menu_position(bytes);
  if (part == SAVE_PART_VIEW_RECT) save_view_rect(bytes, size);
  if (part == SAVE_PART_NEIGHBOUR_STEPS) save_neighbour_steps(bytes, size);
}
void set_save_part(int part, const uint8_t* bytes, int size) {
  if (part == SAVE_PART_REALM_HOSTILITY && size <= static_cast<int>(sizeof realmHostility)) {
    reset_realm_hostility();
    std::memcpy(realmHostility, bytes, static_cast<size_t>(size));
  }
  if (part == SAVE_PART_PLAYER_LOOT && size == static_cast<int>(sizeof playerLoot))
    std::memcpy(playerLoot, bytes, sizeof playerLoot);
  if (part == SAVE_PART_GAME_CLOCK && size == static_cast<int>(sizeof(GameClockSaveBlock))) {
    GameClockSaveBlock block;
    std::memcpy(block.bytes, bytes, sizeof block.bytes);
    gameClock.LoadBlock(block);
  }
  if (part == SAVE_PART_CONTROL_SCAN && size == kControlScanBytes) load_control_scan(bytes);
  if (part == SAVE_PART_MENU_POSITION && size == kMenuPositionSize) load_menu_position(bytes);
  if (part == SAVE_PART_VIEW_RECT) load_view_rect(bytes, size);
  if (part == SAVE_PART_NEIGHBOUR_STEPS) load_neighbour_steps(bytes, size);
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

// ---- The troops, the map and the view scroll as the event sounds see them ----

int event_sound_troop(int index, EventSoundTroop* out) {
  const Troop* t = troop_at(index);
  if (!t) return 0;
  out->side = t->side;
  out->figureCount = t->figureCount;
  out->fullStrength = t->fullStrength;
  out->groupLink = t->groupLink;
  out->aiStance = t->aiStance;
  out->soundSetSingle = t->soundSetSingle;
  out->soundSet = t->soundSet;
  return 1;
}
int cell_terrain(int cell) {
  if (!mapCells || cell < 0 || cell >= mapCellCount) return -1;
  return mapCells[cell].terrain;
}
// ---- The game clock, the texts and the ticker as the data and troops libraries see them ----

int game_seconds() { return gameClock.GetSeconds(); }
int game_frame_count() { return gameClock.GetFrameCount(); }
int game_clock_steps() { return gameClock.GetStepCount(); }
void profile_slot(int slot, int start) {
  if (start) {
    gameClock.ProfileStart(slot);
  } else {
    gameClock.ProfileStop(slot);
  }
}
// Item names ("DING%d") are in the first table, the results of a battle in the third.
const char* item_text(const char* key) { return lngTable.LookupText(key); }
const char* message_text(const char* key) { return lngTable2.LookupText(key); }
void ticker_add(const char* text, int seconds) { messageTicker.Add(text, seconds); }
void clear_ticker() { messageTicker.Clear(); }

// ---- The referee, the player table and the loot as the data and troops libraries see them ----

int referee_structure_goals() { return objectGoalsOn; }
int referee_area_goals() { return areaGoalsOn; }
int referee_carrier_goals() { return carryGoalsOn; }
int referee_item_events() { return itemGoalsOn; }
bool referee_tutorial_running() { return tutorialGoals != 0; }
bool first_player_won() {
  uint8_t won = 0;
  referee.Evaluate(&won, nullptr, nullptr, nullptr);
  return won != 0;
}
int referee_troop_category(int troop) { return referee.TroopCategory(troop); }
void referee_uncount_deployed(int troop, int player) { referee.UncountDeployed(troop, player); }
void referee_area_count(int troop, int counter, int delta) { referee.AddAreaCount(troop, counter, delta); }
int player_owns_troop_answer(int controller, int troop) { return playerTable.OwnsTroopById(controller, troop) ? 1 : 0; }
int32_t first_player_gold() { return playerLoot[0].gold.get(); }

// ---- The event table as the cell events see it ----

int event_script_opcode(int id) {
  const EventScript* e = event_script(id);
  return e ? e->code[0] : -1;
}
void clear_event_script(int id) {
  if (id >= 0 && id < kEventScripts) eventTable[id] = {nullptr, 0};
}

// ---- The battle loop's view and the battle view's ground as the troops see them ----

void view_scroll(int32_t* x, int32_t* y) {
  *x = viewScroll[0];
  *y = viewScroll[1];
}

// ---- The display as the start-up, the shutdown, the loops and the window procedures see it ----

int create_display(plat::HWND window) { return display.Create(window, nullptr); }
void mark_display_closing() { plat::flags_set(renderOptions, RO_CLOSING); }
void shutdown_display() {
  display.Shutdown();
  delete dxDispDev;
  dxDispDev = nullptr;
}
void recreate_display() { display.Create(display.GetMainWindow(), display.GetInstance()); }
void change_display_mode(int width, int height, int full) { display.ChangeMode(width, height, full); }
void show_gdi_surface() {
  if (dxDispDev && dxDispDev->GetDirectDraw()) dxDispDev->GetDirectDraw()->FlipToGDISurface();
}
int display_d3d_mode() { return d3dMode; }
// The control thread's loading screen: the 3D camera of the loading screen, then the picture.
void begin_loading_screen() {
  set_loading_camera();
  show_loading_picture();
}

// ---- Battle control as the control thread, the options and the debug dialogs see it ----

bool ai_step(int controllerId, int) { return step_ai_player(controllerId); }
void set_realm_hostility(int a, int b, int hostile) {
  if (a < 0 || a >= kSideCodes || b < 0 || b >= kSideCodes) return;
  realmHostility[a][b] = hostile;
}
// The peace choice's players: seat 0's realm the local player, seat 1's the computer; the five
// realms of the choice go to player 0 when marked, else to player 1.
void refill_players(int seat0Realm, int seat1Realm, uint32_t markedRealms) {
  constexpr int kPeaceRealms = 5;
  playerTable.Clear();
  playerTable.AddPlayer(seat0Realm, kControllerLocal);
  playerTable.AddPlayer(seat1Realm, kFirstComputerId);
  for (int realm = 0; realm < kPeaceRealms; ++realm) playerTable.AssignSide((markedRealms >> realm) & 1 ? 0 : 1, realm);
}
int set_ai_type(int controllerId, int mode, int status) {
  const int p = playerTable.IndexOf(controllerId);
  CAiModule* module = p >= 0 && p < kPlayerSlots ? playerTable.aiModules[p] : nullptr;
  if (!module) return 0;
  module->PutMode(mode);
  module->PutStatus(status);
  return 1;
}
int selected_troop() { return selectedTroop.load(); }

// ---- The menu system's loader as the start-up sees it ----

int load_menus(const char* name) { return load_menu_script(name) ? 1 : 0; }

// The options command enters a menu and paints it, then runs the menu loop pass by pass (the poll
// with the options' stop mask, then the dispatch).
void enter_and_draw_menu(int index, const char* name) {
  if (enter_menu(index, name)) draw_top_menu();
}
void run_menu_pass() {
  constexpr uint32_t kOptionsStopMask = 4;
  poll_menu_input(kOptionsStopMask);
  dispatch_menu_event();
}

// ---- The animation player as the menu poll and the shutdown see it ----

int anim_items_running() { return animItemCount > 0 ? 1 : 0; }

// ---- The start values of the words of the libraries above the core ----

// The display's options, the view's fog setting and the interface's troop words; the menus' cursor
// graphic (member 2 of the menu archive); the seats' realms.
void reset_upper_globals() {
  constexpr uint32_t kStartFogOfWar = 1280;
  constexpr int32_t kMenuCursorMember = 2;
  renderOptions.store(0);
  fogOfWar.store(kStartFogOfWar);
  for (auto* troop : {&selectedTroop, &activeTroop, &targetTroop, &hoverTroop}) troop->store(-1);
  pendingOrderKind.store(0);
  menuCursorGraphic.store(kMenuCursorMember);
  seatRealms[0] = 1;
  seatRealms[1] = 4;
}

// ---- The game clock, the level data and the process as the display sees them ----

int32_t profile_time(int slot) { return gameClock.ProfileTime(slot); }
// The map surfaces of a battle are the level data's; their display side is wired there.
void create_map_surfaces_for_display() { create_map_surfaces(); }
// A display that cannot go on ends the process after the game's shutdown; the platform goes first.
void end_process(int code) {
  plat::platform_shutdown();
  std::exit(code);
}

// The view moves and the game mouse with it, so the mouse stays over the same point of the screen.
void scroll_view(int dx, int dy) {
  viewScroll[0] += dx;
  viewScroll[1] += dy;
  gameMouse[0] += dx;
  gameMouse[1] += dy;
}
int pixel_in_view(int x, int y) {
  return x >= viewScroll[0] && x < viewScroll[0] + screenWidth && y >= viewScroll[1] &&
         y < viewScroll[1] + screenHeight;
}
// A request never lowers one that the frame has not taken yet: a whole redraw stays whole.
void ground_changed(int request) {
  std::atomic_ref<int32_t> dirty(groundDirty);
  int32_t now = dirty.load();
  while (now < request && !dirty.compare_exchange_weak(now, request)) {
  }
}
void decay_sight_map(uint8_t* map, uint32_t byteCount) { decay_view_map(map, byteCount, renderFlags.load()); }
int pixels_are_565() { return pixelFormat565 != 0 ? 1 : 0; }

// ---- The display's map surfaces as the save game sees them ----

uint8_t* colour_map(int32_t* pitch) {
  *pitch = cellColourMap ? mapSurfacePitch : 0;
  return cellColourMap;
}

// ---- The save game's blocks: battle control's world clock, player table and referee ----

// A file without the command bar's block resets the bar all the same.
int64_t read_command_bar_block(const uint8_t* bytes, int64_t size, bool apply) {
  const int64_t n = read_block(bytes, size, [apply](std::FILE* f, bool*) { return commandBar.Load(f, apply); });
  if (n == 0 && apply) commandBar.Reset();
  return n;
}
void write_save_block(int block, std::vector<uint8_t>* out) {
  switch (block) {
    case SAVE_BLOCK_CAMPAIGN: campaign.Save(out); break;
    case SAVE_BLOCK_COMMAND_BAR: append_block(out, [](std::FILE* f) { return commandBar.Save(f); }); break;
    case SAVE_BLOCK_WORLD_CLOCK: append_block(out, [](std::FILE* f) { return worldClock.Save(f); }); break;
    case SAVE_BLOCK_PLAYER_TABLE: append_block(out, [](std::FILE* f) { return playerTable.Save(f); }); break;
    case SAVE_BLOCK_REFEREE: append_block(out, [](std::FILE* f) { return referee.Save(f); }); break;
    default: break;
  }
}
int64_t read_save_block(int block, const uint8_t* bytes, int64_t size, bool apply) {
  switch (block) {
    case SAVE_BLOCK_CAMPAIGN: return campaign.Load(bytes, size, apply);
    case SAVE_BLOCK_WORLD_CLOCK:
      return read_block(bytes, size, [apply](std::FILE* f, bool* bad) { return worldClock.Load(f, bad, apply); });
    case SAVE_BLOCK_PLAYER_TABLE:
      return read_block(bytes, size, [apply](std::FILE* f, bool* bad) { return playerTable.Load(f, bad, apply); });
    case SAVE_BLOCK_REFEREE:
      return read_block(bytes, size, [apply](std::FILE* f, bool* bad) { return referee.Load(f, bad, apply); });
    case SAVE_BLOCK_COMMAND_BAR: return read_command_bar_block(bytes, size, apply);
    default: return 0;
  }
}

// ---- The texture cache, the display's windows and the screen as the data library sees them ----

void preload_texture(int id) {
  int32_t size = 0;
  TextureSizes sizes{};
  textureCache.GetTexture(id, &size, &sizes);
}
void destroy_front_window() {
  if (plat::HWND w = display.GetFrontWindow()) plat::DestroyWindow(w);
  display.SetForegroundWindow(nullptr);
}
// Restoring the full-screen game: the window shown, the mode set again, the mouse captured and the
// cursor hidden. Minimising: the capture and the display device given up, the window minimised.
void restore_game_window() {
  const plat::HWND w = display.GetMainWindow();
  if (w) plat::ShowWindow(w, plat::SW_RESTORE);
  display.SetMode(screenWidth, screenHeight, fullScreen);
  if (w) plat::SetCapture(w);
  plat::ShowCursor(false);
}
void minimise_game_window() {
  plat::ReleaseCapture();
  display.ReleaseDevice();
  if (const plat::HWND w = display.GetMainWindow()) plat::ShowWindow(w, plat::SW_MINIMIZE);
}
void post_main_message(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (const plat::HWND w = plat::main_window()) plat::PostMessage(w, message, wParam, lParam);
}
// The loaders' progress lines go onto the display's primary surface; without one there is no
// screen to write on.
void draw_progress_text(int x, int y, const char* text) {
  plat::dd::Surface* front = dxDispDev ? dxDispDev->getFront() : nullptr;
  plat::gdi::HDC dc = nullptr;
  if (!front || dxDispDev->getSurfaceDC(front, &dc) != 0 || !dc) return;
  plat::gdi::TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
  dxDispDev->releaseSurfaceDC(front, dc);
}

// ---- The campaign as the level loader, the referee and the animation scripts see it ----

bool campaign_active() { return campaign.IsActive(); }
bool has_active_army() { return campaign.GetActiveArmy() != nullptr; }
ArmyUnit* active_army_unit(int k) {
  CArmy* army = campaign.GetActiveArmy();
  return army && k >= 0 && static_cast<size_t>(k) < army->GetUnits().size() ? &army->GetUnit(k) : nullptr;
}
void remove_active_army_unit(int k) {
  if (CArmy* army = campaign.GetActiveArmy()) army->RemoveUnit(k);
}
void append_active_army_unit(const ArmyUnit* unit) {
  CArmy* army = campaign.GetActiveArmy();
  if (army && unit) army->GetUnits().push_back(*unit);
}
int32_t active_army_gold() {
  const CArmy* army = campaign.GetActiveArmy();
  return army ? army->GetGold() : 0;
}
void set_active_army_gold(int32_t gold) {
  if (CArmy* army = campaign.GetActiveArmy()) army->SetGold(gold);
}
void add_active_army_pool_item(int item) {
  if (CArmy* army = campaign.GetActiveArmy()) army->AddItems(item, 1);
}
void set_campaign_battle_result(bool won) { campaign.SetBattleResult(won ? 1 : 0); }
void count_campaign_troop(int killer, int troop, int figure, int loss, int category) {
  campaign.CountTroop(killer, troop, figure, loss, category);
}
int32_t map_mark_count() { return static_cast<int32_t>(campaign.mapPath.size()); }
MapMark* map_mark(int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < campaign.mapPath.size()
             ? &campaign.mapPath[static_cast<size_t>(index)]
             : nullptr;
}
void append_map_mark(const MapMark& mark) { campaign.mapPath.push_back(mark); }
void insert_map_mark(int32_t before, const MapMark& mark) {
  const auto at = std::clamp<int32_t>(before, 0, map_mark_count());
  campaign.mapPath.insert(campaign.mapPath.begin() + at, mark);
}
const uint16_t* campaign_map_picture(int32_t* width, int32_t* height) { return campaign.GetMapPicture(width, height); }
const char* current_position_listing() {
  const CampaignPosition* position = campaign.CurrentPosition();
  return position ? print_campaign_position(*position, campaign) : "";
}
const char* current_position_title() {
  const CampaignPosition* position = campaign.CurrentPosition();
  return position ? position->GetTitle() : "";
}

// The campaign's shop groups as the command bar's shop pages list them.
bool valid_shop_group(int32_t g) { return g >= 0 && g < campaign.groupCount && g < kShopGroups; }
int32_t shop_group_count() { return std::clamp(campaign.groupCount, 0, kShopGroups); }
const char* shop_group_name(int32_t g) { return valid_shop_group(g) ? campaign.groupNames[g] : nullptr; }
int32_t shop_entry_count(int32_t g) {
  return valid_shop_group(g) ? static_cast<int32_t>(campaign.groups[g].size()) : 0;
}
bool shop_entry(int32_t g, int32_t k, int32_t* price, int32_t* unitKind, const char** name) {
  if (k < 0 || k >= shop_entry_count(g)) return false;
  const ShopEntry& entry = campaign.groups[g][static_cast<size_t>(k)];
  *price = entry.price;
  *unitKind = entry.id;
  *name = entry.text;
  return true;
}

// The troop management screen made and kept; none (false) when it could not take the level heap or
// the campaign has no active army, since such a screen would show nothing to manage.
bool open_troop_management() {
  delete troopManagementScreen;
  troopManagementScreen = new CTroopManagement;
  if (troopManagementScreen->IsOpen() && troopManagementScreen->army) return true;
  delete troopManagementScreen;
  troopManagementScreen = nullptr;
  return false;
}

// The army camp's catalogue as the command bar's shop pages list it.
bool valid_camp_category(int32_t c) {
  return c >= 0 && c < std::clamp(armyCamp.categoryCount, 0, kCatalogueCategories);
}
int32_t camp_category_count() { return std::clamp(armyCamp.categoryCount, 0, kCatalogueCategories); }
const char* camp_category_name(int32_t c) { return valid_camp_category(c) ? armyCamp.categoryNames[c] : nullptr; }
int32_t camp_entry_count(int32_t c) {
  return valid_camp_category(c) ? static_cast<int32_t>(armyCamp.catalogue[c].size()) : 0;
}
const char* camp_entry_name(int32_t c, int32_t k) {
  return k >= 0 && k < camp_entry_count(c) ? armyCamp.catalogue[c][static_cast<size_t>(k)].text : nullptr;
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
  // The event sounds read the troops, the map's terrain and the battle loop's view scroll.
  coreHooks.eventSoundTroop = event_sound_troop;
  coreHooks.cellTerrain = cell_terrain;
  coreHooks.viewScroll = view_scroll;
  // The start-up opens the display on the main window; the shutdown marks it closing and closes it;
  // the window procedures and the options change it; the control thread's loading screen draws on it.
  coreHooks.createDisplay = create_display;
  coreHooks.markDisplayClosing = mark_display_closing;
  coreHooks.shutdownDisplay = shutdown_display;
  coreHooks.recreateDisplay = recreate_display;
  coreHooks.changeDisplayMode = change_display_mode;
  coreHooks.showGdiSurface = show_gdi_surface;
  coreHooks.d3dMode = display_d3d_mode;
  coreHooks.beginLoadingScreen = begin_loading_screen;
  coreHooks.lockFrontSurface = lock_loading_bar;
  coreHooks.unlockFrontSurface = unlock_loading_bar;
  // The battle loop ticks the troops, runs the system commands and draws the display's frame.
  coreHooks.updateTroops = update_troops;
  coreHooks.runSystemCommand = run_system_command;
  coreHooks.renderFrame = render_frame;
  coreHooks.saveGame = save_game;
  // The control pass ticks the map, steps the troops and gives the computer players their steps.
  coreHooks.tickMapRow = tick_map_row;
  coreHooks.controlTroopStep = control_troop_step;
  coreHooks.aiStep = ai_step;
  // The options and debug dialogs change battle control's hostility, players and AI modules, and
  // read the battle window's selection.
  coreHooks.setRealmHostility = set_realm_hostility;
  coreHooks.refillPlayers = refill_players;
  coreHooks.setAiType = set_ai_type;
  coreHooks.selectedTroop = selected_troop;
  // Animation items ask the menu poll for timer events; the shutdown stops the running script.
  coreHooks.animItemsRunning = anim_items_running;
  coreHooks.stopAnimScript = stop_anim_script;
  coreHooks.resetUpperGlobals = reset_upper_globals;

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
  // The game clock, the battle's dice, the texts and the message ticker.
  troopsHooks.gameSeconds = game_seconds;
  troopsHooks.frameCount = game_frame_count;
  troopsHooks.clockSteps = game_clock_steps;
  troopsHooks.profileSlot = profile_slot;
  troopsHooks.random = battle_die;
  troopsHooks.languageText = item_text;
  troopsHooks.tickerAdd = ticker_add;
  // The referee's goal flags, area counters and deployment counts; the player table; the loot.
  troopsHooks.refereeStructureGoals = referee_structure_goals;
  troopsHooks.refereeAreaGoals = referee_area_goals;
  troopsHooks.refereeCarrierGoals = referee_carrier_goals;
  troopsHooks.refereeItemEvents = referee_item_events;
  troopsHooks.addAreaCount = referee_area_count;
  troopsHooks.uncountDeployed = referee_uncount_deployed;
  troopsHooks.ownsTroop = player_owns_troop_answer;
  troopsHooks.lootItem = count_found_item;
  troopsHooks.lootItemDropped = count_dropped_item;
  troopsHooks.addGold = add_loot_gold;
  // Cell events read and drop the scripts of battle control's event table.
  troopsHooks.eventScriptOpcode = event_script_opcode;
  troopsHooks.clearEventScript = clear_event_script;
  // The level's map graphics and structures are the data library's tables.
  troopsHooks.levelObjectCount = level_object_count;
  troopsHooks.levelObject = level_object_view;
  troopsHooks.destructibleRow = destructible_view;
  troopsHooks.structureState = structure_state_view;
  troopsHooks.objectDefinitionIndex = level_object_of_id;
  troopsHooks.tileAnimation = tile_animation;
  troopsHooks.setTileAnimationLink = set_tile_animation_link;
  troopsHooks.objectAnimationFrames = object_animation_frames;
  // The square's facings are the library's own formation tables.
  troopsHooks.karreeFacing = karree_member_facing;
  // The minimaps are the display's map surfaces; the view scroll and the game mouse the battle
  // loop's; the ground redraw the battle view's; the sight maps fade by the 2D primitives.
  troopsHooks.paintCellColour = paint_cell_colour;
  troopsHooks.copyTroopMinimap = copy_troop_minimap;
  troopsHooks.paintTroopMinimap = paint_troop_minimap;
  troopsHooks.pixelFormat565 = pixels_are_565;
  troopsHooks.groundChanged = ground_changed;
  troopsHooks.decayViewMap = decay_sight_map;
  troopsHooks.viewScroll = view_scroll;
  troopsHooks.scrollView = scroll_view;
  troopsHooks.pixelInView = pixel_in_view;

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

  // Data: the start-up builds the 3D engine's shock warp.
  dataHooks.buildShockWarp = build_shock_warp;
  // Save games: the fixed parts and event scripts are battle control's, the ground the view's; the
  // load progress lines are the library's own.
  dataHooks.getSavePart = get_save_part;
  dataHooks.setSavePart = set_save_part;
  dataHooks.eventScript = saved_event_script;
  dataHooks.setGroundDirty = set_ground_dirty;
  dataHooks.showLoadProgress = show_load_progress;
  // The troop start values measure a figure's sprite through the battle view; unit files bring
  // their sound sets into the event sounds' table; stamina and fires count game seconds.
  dataHooks.figureSprite = figure_sprite_bytes;
  dataHooks.storeUnitSoundSet = store_unit_sound_set;
  dataHooks.gameSeconds = game_seconds;
  dataHooks.random = battle_die;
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
  // The battle textures go into the 3D engine's cache, the map surfaces are the display's, and the
  // unload closes the display's front window; a campaign army's units get the referee's category
  // and take player 0's gold.
  dataHooks.preloadTexture = preload_texture;
  dataHooks.createMapSurfaces = create_map_work_surfaces;
  dataHooks.releaseMapSurfaces = release_map_work_surfaces;
  dataHooks.destroyFrontWindow = destroy_front_window;
  dataHooks.troopCategory = referee_troop_category;
  dataHooks.lootGold = first_player_gold;
  // Save games: the world clock's, the player table's and the referee's blocks, the terrain
  // minimap, a cleared ticker.
  dataHooks.writeSaveBlock = write_save_block;
  dataHooks.readSaveBlock = read_save_block;
  dataHooks.cellColourMap = colour_map;
  dataHooks.clearMessageTicker = clear_ticker;
  // System commands: the referee decides, the texts come from the third table, the full-screen
  // window is the display's, messages go to the main window, progress lines onto the screen.
  dataHooks.evaluateBattle = first_player_won;
  dataHooks.tutorialRunning = referee_tutorial_running;
  dataHooks.lookupText = message_text;
  dataHooks.restoreWindow = restore_game_window;
  dataHooks.minimiseWindow = minimise_game_window;
  dataHooks.postMainMessage = post_main_message;
  dataHooks.drawProgressText = draw_progress_text;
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

  // Battle view: the debug overlay's sound line reads the sound library's sample position.
  viewHooks.samplePosition = sample_position;
  // Screen services: the frame end's boxes; the system commands' file chooser (non-zero when a
  // file was chosen) and message box run as modal dialogs.
  viewHooks.drawFrameBox = draw_frame_box;
  dataHooks.runFileChooser = [](FileChooserRequest* request) {
    run_modal_dialog(file_chooser_proc, request);
    return static_cast<int>(dialogResult);
  };
  dataHooks.showMessage = [](const char* text) { run_modal_dialog(message_box_proc, const_cast<char*>(text)); };

  // Battle interface: the command bar's selection as the view, the troops and the level loader see
  // it; its save block is wired with the others (write_save_block).
  viewHooks.testSelection = [](int32_t troop) { return commandBar.TestSelection(troop); };
  viewHooks.nextGroupMoveTarget = [](int32_t* col, int32_t* row) { return commandBar.NextGroupMoveTarget(col, row); };
  controlHooks.provokeTroopsInRange = provoke_troops_in_range;
  viewHooks.blitKeyedSprite16 = blit_keyed_sprite16;
  viewHooks.drawUnitCard = draw_unit_card;
  viewHooks.drawCommandBar = [] { commandBar.Draw(); };
  troopsHooks.commandBarReset = [] { commandBar.Reset(); };
  troopsHooks.selectedCount = [] { return static_cast<int>(commandBar.selCount.load()); };
  troopsHooks.selectedTroop = selected_troop;
  dataHooks.clearCommandBarGroups = [] { commandBar.ClearGroups(); };
  // The battle window: its procedure, the order words that order_move and the troops read, and the
  // mouse words that the frame keeps.
  coreHooks.battleWndProc = battle_wnd_proc;
  controlHooks.battleOrderInput = battle_order_input;
  troopsHooks.cursorTroop = cursor_troop;
  troopsHooks.forgetTransportChoice = forget_transport_choice;
  troopsHooks.awaitItemTarget = await_item_target;
  troopsHooks.pendingOrder = pending_order;
  troopsHooks.setPendingOrder = set_pending_order;
  gfx3dHooks.setOrderParameter = [](int32_t value) { orderParameter = value; };
  displayHooks.viewMouse = viewMouse;
  displayHooks.dragAnchor = dragAnchor;
  displayHooks.heldButtons = &heldButtons;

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
  // game down and ends the process.
  displayHooks.gameMouse = gameMouse;
  displayHooks.viewScroll = viewScroll;
  displayHooks.shutdownGame = shutdown_game;
  displayHooks.exitProcess = end_process;
  // The frame's timing bars read the game clock's profiling slots; a mode set in a battle remakes
  // the level data's map surfaces.
  displayHooks.profileTime = profile_time;
  displayHooks.createMapSurfaces = create_map_surfaces_for_display;
  // The battle view's mode, zoomed-out extent and minimap words.
  displayHooks.viewModeWord = &viewModeWord;
  displayHooks.zoomExtent = zoomExtent;
  displayHooks.minimapSize = minimapSize;
  displayHooks.minimapRect = minimapRect;

  // The menu system: the start-up loads the script and the shutdown drops the menu heap; the
  // options command and the save game read and set the menu stack; the animation scripts find the
  // current menu's cut view in its element block.
  coreHooks.loadMenuScript = load_menus;
  coreHooks.destroyMenuHeap = destroy_menu_heap;
  dataHooks.menuDepth = menu_depth;
  dataHooks.setMenuDepth = set_menu_depth;
  dataHooks.menuTop = menu_top;
  dataHooks.entryMenuName = entry_menu_name;
  gfx3dHooks.menuElementBlock = current_menu_block;
  gfx3dHooks.mapViewGeometry = menu_cut_geometry;
  gfx3dHooks.setMapViewScroll = set_menu_cut_scroll;
  // The menu run time: the timer thread starts the menus and hands them its events; the options
  // command enters and paints its menu and runs the menu loop.
  coreHooks.startMenus = start_menus;
  coreHooks.menuTick = menu_tick;
  coreHooks.menuKey = menu_key;
  // coreHooks.drawTopMenu: in wire_net_hooks (the lobby refills its lists before each draw).
  coreHooks.returnToPreviousMenu = return_to_previous_menu;
  dataHooks.enterMenu = enter_and_draw_menu;
  dataHooks.drawMenu = draw_top_menu;
  dataHooks.runMenuPass = run_menu_pass;
  // The action executor runs the elements' action lists; the model viewer's open dialog is the
  // game's own file chooser.
  menuHooks.runMenuAction = run_menu_action;
  menuHooks.startBattle = start_battle;
  dataHooks.runFileDialog = run_file_dialog;
  // The book viewer behind the menus' book elements, page actions and links.
  menuHooks.bookIsOpen = [] { return bookViewer.IsOpen(); };
  menuHooks.bookClose = [] { bookViewer.Close(); };
  menuHooks.bookOpen = [](const char* file) {
    bookViewer.Open(file);
    return bookViewer.IsOpen();
  };
  menuHooks.bookBuildNamedPage = [](const char* page) { bookViewer.BuildNamedPage(page); };
  menuHooks.bookBuildPage = [](int32_t page) { bookViewer.BuildPage(page); };
  menuHooks.bookPage = [] { return bookViewer.currentPage; };
  menuHooks.bookFileName = [] { return bookViewer.GetFileName(); };
  menuHooks.bookDraw = [](plat::gdi::HDC dc) { bookViewer.Draw(dc); };
  menuHooks.bookPageBack = [] { bookViewer.PageBack(); };
  menuHooks.bookPageForward = [] { bookViewer.PageForward(); };

  // The campaign: the level loader takes and returns the active army, the save game its block; the
  // referee books results and losses; the animation scripts keep its map path and show its map.
  dataHooks.campaignActive = campaign_active;
  dataHooks.hasActiveArmy = has_active_army;
  dataHooks.armyUnit = active_army_unit;
  dataHooks.removeArmyUnit = remove_active_army_unit;
  dataHooks.appendArmyUnit = append_active_army_unit;
  dataHooks.armyGold = active_army_gold;
  dataHooks.setArmyGold = set_active_army_gold;
  dataHooks.addPoolItem = add_active_army_pool_item;
  controlHooks.campaignActive = campaign_active;
  controlHooks.campaignSetBattleResult = set_campaign_battle_result;
  controlHooks.campaignCountTroop = count_campaign_troop;
  gfx3dHooks.mapMarkCount = map_mark_count;
  gfx3dHooks.mapMark = map_mark;
  gfx3dHooks.appendMapMark = append_map_mark;
  gfx3dHooks.insertMapMark = insert_map_mark;
  gfx3dHooks.campaignMapPicture = campaign_map_picture;
  battleUiHooks.campaignActive = campaign_active;
  battleUiHooks.shopGroupCount = shop_group_count;
  battleUiHooks.shopGroupName = shop_group_name;
  battleUiHooks.shopEntryCount = shop_entry_count;
  battleUiHooks.shopEntry = shop_entry;
  // The deployment screen: made and deleted by the deployment loop, which hands it every input
  // event; the campaign's active army for its extra heroes.
  coreHooks.deploymentOpen = open_deployment_screen;
  coreHooks.deploymentHandleEvent = deployment_handle_event;
  coreHooks.deploymentClose = close_deployment_screen;
  battleUiHooks.campaignArmySize = [] {
    CArmy* army = campaign.GetActiveArmy();
    return army != nullptr ? static_cast<int32_t>(army->GetUnits().size()) : 0;
  };
  battleUiHooks.campaignArmyTroop = [](int32_t unit) -> int32_t {
    CArmy* army = campaign.GetActiveArmy();
    if (army == nullptr || unit < 0 || unit >= static_cast<int32_t>(army->GetUnits().size())) return -1;
    const uint16_t slot = army->GetUnit(unit).troopSlot.get();
    return slot == kArmyUnitAbsent ? -1 : slot;
  };
  // The campaign's game over goes back down the menu stack to the entry menu.
  campaignHooks.menuDepth = menu_depth;
  campaignHooks.setMenuDepth = set_menu_depth;
  campaignHooks.entryMenuName = entry_menu_name;
  campaignHooks.enterMenu = [](int index, const char* name) { enter_menu(index, name); };
  campaignHooks.drawMenu = draw_top_menu;
  // A battle of the campaign leaves its briefing menu for the dispatcher's return path.
  campaignHooks.setNextMenu = set_next_menu_name;
  // The campaign screen: the turn after a battle, the current position's listing and title.
  menuHooks.nextCampaignTurn = [] { campaign.NextTurn(false); };
  menuHooks.campaignListing = current_position_listing;
  menuHooks.campaignPositionText = current_position_title;
  // The army camp: its catalogue and purchase on the command bar's shop pages; the level loader
  // takes the bought army and the roster's names.
  battleUiHooks.campCategoryCount = camp_category_count;
  battleUiHooks.campCategoryName = camp_category_name;
  battleUiHooks.campEntryCount = camp_entry_count;
  battleUiHooks.campEntryName = camp_entry_name;
  battleUiHooks.campBuy = [](int32_t category, int32_t entry) { armyCamp.Buy(category, entry); };
  dataHooks.rosterUnit = [](int k) { return armyCamp.GetRosterUnit(k); };
  menuHooks.armyCampReset = [] { armyCamp.Reset(); };
  menuHooks.armyCampOpen = [](int realm, int gold) { return armyCamp.Open(realm, gold); };
  menuHooks.armyCampEvent = [](int event) { armyCamp.HandleEvent(event); };
  menuHooks.armyCampClose = [] { armyCamp.Close(); };
  // The options menus' sound switches, also the action MUSIKSETUP.
  menuHooks.applySoundSettings = apply_sound_settings;
  // The troop management screen of TRUVER on the campaign's active army.
  menuHooks.openTroopManagement = open_troop_management;
  menuHooks.troopManagementEvent = [](int32_t event) {
    if (troopManagementScreen) troopManagementScreen->HandleEvent(event);
  };
  menuHooks.closeTroopManagement = [] {
    delete troopManagementScreen;
    troopManagementScreen = nullptr;
  };
  battleUiHooks.managedTroop = [] { return troopManagementScreen ? troopManagementScreen->GetSelectedTroop() : -1; };
  battleUiHooks.troopManagementOpen = [] { return troopManagementScreen != nullptr; };
  battleUiHooks.replenishTroop = [] {
    if (troopManagementScreen) troopManagementScreen->Replenish();
  };
  battleUiHooks.raiseTroopValue = [](int32_t action) {
    if (troopManagementScreen) troopManagementScreen->RaiseValue(action);
  };
  dataHooks.ownArmyCount = own_army_count;
  dataHooks.ownArmyEntry = own_army_entry;
  dataHooks.clearOwnArmy = clear_own_army;
  battleUiHooks.campaignBuyUnit = [](int32_t unitKind, int32_t price, const char* name, int32_t group, int32_t entry) {
    campaign.BuyUnit(unitKind, price, name, group, entry);
  };
  wire_net_hooks();
}
