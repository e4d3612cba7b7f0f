// What the troop library calls in the libraries above it: the network game, the clocks, troop
// states, the event code interpreter, the world clock's light, the battle view and the tables that
// later subsystems own. The game program wires every hook at start-up; until then each does nothing
// and answers as a quiet day of a single-player game would (the random source answers the
// battle's dice).
#pragma once

#include <cstdint>

// The ground redraw requests of `groundChanged`.
constexpr int kGroundRedraw = 1;
constexpr int kGroundRedrawAll = 2;

// The second creator of effect kind 51 as `createEffect` names it.
constexpr int kEffectCreator51b = -51;

// What the structure code reads of a row of the level's object table (`levelObjects`).
struct LevelObjectView {
  uint8_t firstByte;        // +0  frame count
  int16_t graphicId;        // +64
  int16_t destructibleRow;  // +66 row of the destructible table, -1 indestructible
};

// What the structure code reads of a row of the destructible table.
struct DestructibleView {
  int16_t remainsId;  // +2  graphic id of the remains, below 1 none
  uint8_t param1;     // +6  parameter byte 1 of the remains
  uint8_t param2;     // +5  parameter byte 2 of the remains
  int8_t terrain[7];  // +10 the cell's new terrain, then its neighbours' by direction; -1 keeps
};

// One damage state of a structure's object definition: its picture in `levelObjects` and its
// footprint of 4-byte entries (column and row offset, signed; terrain; spare) in the object blob.
struct StructureStateView {
  int picture;  // levelObjectCount or above: none
  int footprintCount;
  const uint8_t* footprint;  // footprintCount entries, checked against the blob by the provider
};

struct TroopsHooks {
  // Map objects, terrain and cell slots
  // 1 while a network game runs; 1 on the machine that hosts it.
  int (*multiplayerOn)();
  int (*isHost)();
  // Queues a payload of `size` bytes as message `type` to the peers (`gamecom_send`; mode 2 = all).
  int (*gamecomSend)(int mode, const void* payload, int size, int type);
  // The game clock's seconds.
  int (*gameSeconds)();
  // A die roll 0..32767 of the battle's dice (battle_dice.h); tests give a world its own.
  int (*random)();
  // Step cost of a figure onto a terrain (row 0 of `terrainCost`; 25 and above impassable).
  int (*terrainStepCost)(int terrain);
  // Step cost of `figure` of `troop` from one cell onto another (the figure search's `step_cost`).
  int (*stepCost)(int toCell, int fromCell, int troop, int figure);
  // The local player's sight map (one byte per cell), null while there is none.
  uint8_t* (*localViewMap)();
  // Paints one cell of the terrain minimap (`cellColourMap`).
  void (*paintCellColour)(int col, int row, uint16_t colour);
  // 1 while the display runs 5-6-5 pixels, else 0.
  int (*pixelFormat565)();
  // Asks the battle view to redraw its ground cache (`groundDirty`): kGroundRedraw after a terrain
  // change, kGroundRedrawAll for a corpse picture or a structure's new state.
  void (*groundChanged)(int request);
  // One turn step of a facing 0..5 toward a direction 0..5 (`meleeTurnTable`).
  int (*meleeTurn)(int facing, int dir);
  // Facing offset of a member in the square formation of size class 0..3; -1 for none.
  int (*karreeFacing)(int sizeClass, int member);
  // Index of the object definition with this id; -1 for none.
  int (*objectDefinitionIndex)(int id);

  // Path search and sight
  // Runs event code (run_microcode): with a troop index and the ticks of the current battle-loop
  // pass it runs that troop's event code.
  void (*runMicrocode)(int owner, int argument);
  // Game ticks simulated by the current battle-loop pass (passTicks; default 0).
  int (*passTicks)();
  // Sends a troop's positions, state and leader motion to the peers (send_force_unitto).
  void (*sendForceUnitTo)(int troop);
  // The world clock's daylight level 1..5 (default 5, day) and weather shade 0..143 (default 0).
  int (*daylight)();
  int (*shade)();
  // Lowers every non-zero byte of a view map by one (decay_view_map with the render flags).
  void (*decayViewMap)(uint8_t* map, uint32_t byteCount);

  // Troop tick, states and effects
  // The game clock's frame count and its 20-steps.
  int (*frameCount)();
  int (*clockSteps)();
  // Copies the terrain minimap into the minimap with troops (start of every pass).
  void (*copyTroopMinimap)();
  // Paints one cell of the minimap with troops (`mapSurfacePixels`).
  void (*paintTroopMinimap)(int col, int row, uint16_t colour);
  // Runs the effect slots for a pass (`tick_effect_slots`).
  void (*tickEffectSlots)(int ticks, int passCount);
  // An idle flying troop circles (`start_circle_run`); one step of a troop's casting.
  void (*startCircleRun)(int troop);
  void (*magicAttackStep)(int troop);
  // The other members of a troop's battle group join the leader's attack.
  void (*groupAttackLeaderTarget)(int troop, int leader);
  // Damages a figure (`damage_figure`); kills one (`kill_figure`, troop -1: the figure's own).
  void (*damageFigure)(int actor, int figure, int damage);
  void (*killFigure)(int troop, int figure, int killer);
  // Shows an animation effect at a pixel position (`spawn_animation_effect`).
  void (*spawnAnimationEffect)(int actor, int x, int y, int kind, int frames, int alpha, int flags);
  // A burning troop runs away from the fire (`flee_from_fire`).
  void (*fleeFromFire)(int troop);
  // Plays an event sound at a cell (`play_event_sound`).
  void (*playEventSound)(int col, int row, int cell, int kind, int troop, int sound, int value);
  // The weather's precipitation (default 0, dry).
  int (*precipitation)();
  // 1 when the troop may use the item (`may_use_item`; default 1).
  int (*mayUseItem)(int troop, int item);
  // Starts (start 1) or stops (0) the game clock's profile timer of a slot.
  void (*profileSlot)(int slot, int start);

  // Orders, formations and groups
  // The referee's tutorial flag (`tutorialGoals`; default 0) and its event entry (HandleEvent).
  int (*tutorialGoals)();
  void (*refereeEvent)(int event, int troop, int argument);
  // Orders a troop to attack another (`order_attack`; kind 1 by troop kind, 2 an attack move).
  void (*orderAttack)(int troop, int target, int kind);
  // 1 when the players of the two troops are hostile (`CPlayerTable::IsHostile`; default 0).
  int (*isHostile)(int a, int b);
  // The battle window: the selected troop and the troop under the cursor (-1 none), the number of
  // troops selected in the command bar, and forgetting the transport object of a pending order 28.
  int (*selectedTroop)();
  int (*cursorTroop)();
  int (*selectedCount)();
  void (*forgetTransportChoice)();

  // Damage, morale and items
  // Uses a troop's item (`use_item`): the items that act on their own when a figure is hurt or
  // its troop is gone.
  void (*useItem)(int troop, int item, int slot);
  // The referee books a lost figure (`CReferee::CountLoss`; killer -1 none).
  void (*countLoss)(int killer, int troop, int figure);
  // 1 while the referee holds a goal about structures (`refereeStructureGoals`).
  int (*refereeStructureGoals)();
  // Player `owner`'s loot record counts one item of this id that a troop picked up, or that a
  // troop's last figure left on the ground (`PlayerLoot`).
  void (*lootItem)(int owner, int item);
  void (*lootItemDropped)(int owner, int item);
  // Battle groups: a member leaves its group; the leader dissolves it.
  void (*leaveBattleGroup)(int troop);
  void (*dissolveBattleGroup)(int troop);
  // Sets a cell's terrain and adds to its elevation (`set_cell_type_and_height`).
  void (*setCellTypeAndHeight)(int col, int row, int terrain, int delta);
  // Effect creators: a short glow at a cell; a gate's opening or closing show; a standing effect
  // at a cell; an explosion at a cell.
  void (*createEffect17)(int owner, int col, int row, int value);
  void (*createEffect36)(int mapObject, int param, int frame, int value);
  void (*createEffect47)(int col, int row);
  void (*explodeAtHex)(int col, int row);
  // Ends the first effect slot of kind 47 standing at the cell.
  void (*endStandingEffect)(int col, int row);
  // 1 when the map pixel (x, y) lies inside the battle view.
  int (*pixelInView)(int x, int y);
  // The battle window waits for the target of an item: its pending order and cursor kind.
  void (*awaitItemTarget)(int pendingOrder, int cursorKind);
  // First byte of the event script with this id, -1 when it has none or an empty one; clearing
  // drops the script (entry and length).
  int (*eventScriptOpcode)(int id);
  void (*clearEventScript)(int id);
  // The level's object table, the destructible table and the structure definitions; false (or
  // count 0) while none is loaded or for an index outside them.
  int (*levelObjectCount)();
  bool (*levelObject)(int index, LevelObjectView* out);
  bool (*destructibleRow)(int row, DestructibleView* out);
  bool (*structureState)(int definition, int state, StructureStateView* out);

  // Targeting and shots
  // Sends a figure's closing-up move to the peers (FIND_NACHRUECK: place, slide and flags).
  void (*sendFindNachrueck)(int figure);
  // The world clock's wind strength 0..100 (default 0, calm).
  int (*windStrength)();
  // Sends a local shot to the peers (INIT_SCHUSS: shooter, member, target, kind, target cell).
  void (*sendInitSchuss)(int troop, int member, int target, int kind, int targetCell);
  // A hit of `count` particles on a cell (`create_effect_44`).
  void (*createHitEffect)(int troop, int col, int row, int count);

  // Movement, cell entry and placement
  // A computer player's troop picks up the item on a cell (`pick_up_item`); a troop's first figure
  // moves the referee's per-area tallies from its old areas to `areaBits` (`count_area_entry`).
  // Both are this library's formation movement.
  void (*pickUpItem)(int troop, int cell);
  void (*countAreaEntry)(int troop, int figure, int areaBits);
  // Birds or bats rise from a roost at a cell (`launch_birds`, `launch_bats`).
  void (*launchBirds)(int troop, int col, int row, int count);
  void (*launchBats)(int troop, int col, int row, int count);
  // Puts both troops into melee against each other and sends START_FIGHT (`send_start_fight`).
  void (*sendStartFight)(int a, int b);
  // 1 when the player of this controller id owns the troop (`CPlayerTable::OwnsTroopById`).
  int (*ownsTroop)(int controllerId, int troop);
  // 1 while the referee holds a goal about areas entered, or about items carried into areas.
  int (*refereeAreaGoals)();
  int (*refereeCarrierGoals)();
  // The referee no longer counts the troop as deployed for the player (`UncountDeployed`).
  void (*uncountDeployed)(int troop, int player);
  // UNIT_PLACEUNITTO and UNIT_GOTO (with the leader's motion record) to the peers.
  void (*sendUnitPlaceUnitTo)(int troop, int col, int row, int flag);
  void (*sendUnitGoto)(int troop, int formation, int facing, int state, int groupFormation);
  // The command bar forgets its selection (`CCommandBar::Reset`).
  void (*commandBarReset)();
  // The battle view's scroll position in map pixels; moving it moves the game mouse by the same.
  void (*viewScroll)(int32_t* x, int32_t* y);
  void (*scrollView)(int dx, int dy);

  // Formation movement and item pick-up
  // Adds `delta` to counter 0..12 of the referee's area record of the troop's player (counter 0:
  // figures in no area, counter k: area k).
  void (*addAreaCount)(int troop, int counter, int delta);
  // Adds gold to a player's loot record (`PlayerLoot`).
  void (*addGold)(int player, int amount);
  // 1 while the referee's item-event flag is set (set by `CReferee::AddGoal`).
  int (*refereeItemEvents)();
  // ITEM_FOUND to the peers (the object id for gold, id + 1 for other items).
  void (*sendItemFound)(int troop, int id);
  // A language text by key (`CTextTable::LookupText`); null when it has none.
  const char* (*languageText)(const char* key);
  // Adds a line to the message ticker for `seconds` (`CMessageTicker::Add`).
  void (*tickerAdd)(const char* text, int seconds);

  // Melee and abilities
  // Starts effect `kind` (`create_effect_<kind>`; kEffectCreator51b for `create_effect_51b`) with
  // `count` arguments in the order the creator takes them; its slot, or -1 (default -1, nothing).
  int (*createEffect)(int kind, const int* args, int count);
  // Summons a spirit troop of `count` figures at a cell; a negative count the other figure set.
  void (*summonSpiritTroop)(int troop, int cell, int count);
  // The magic level 1..3 of a single-figure spellcaster, 0 for other troops (default 0).
  int (*heroMagicLevel)(int troop);
  // The battle window's pending order (default 0) and setting it.
  int (*pendingOrder)();
  void (*setPendingOrder)(int order);

  // Gates, building sites and cell animations
  // A map graphic's (tile element's) frame count and animation link; false for an unknown graphic.
  // Setting the link (-1 - slot binds the graphic to effect slot `slot`).
  bool (*tileAnimation)(int graphic, int* frames, int* link);
  void (*setTileAnimationLink)(int graphic, int link);
  // The frame count of the object definition of a map object's graphic when that definition is
  // animated (flag byte bit 7); false otherwise.
  bool (*objectAnimationFrames)(int graphic, int* frames);
};
extern TroopsHooks troopsHooks;

// Every hook back to its do-nothing default.
void reset_troops_hooks();
