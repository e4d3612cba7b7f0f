/*
 * Fills the table of function pointers through which the troop library calls the rest of the
 * program. Small functions with fixed answers, often shared by several hooks of the same
 * signature, are assigned by name in kDefaults, and troopsHooks starts as a copy of it. Library
 * code can therefore call a hook that nobody has wired yet.
 */
#include "battle/troops/hooks.h"

#include "battle/troops/battle_dice.h"

namespace {

// As multiplayerOn this 0 keeps move_gate from sending to peers; as a clock it stands still.
int no() { return 0; }
int no_send(int, const void*, int, int) { return 0; }
// Shared by signature, not by meaning: the int is a redraw request for groundChanged and a script
// id for clearEventScript.
void no_troop(int) {}
void no_pair(int, int) {}
void no_triple(int, int, int) {}
void no_effect(int, int, int, int, int, int, int) {}
void no_sound(int, int, int, int, int, int, int) {}
// Answers 1, since 0 would forbid every item.
int allowed(int, int) { return 1; }
// Cost 0 lies below the impassable limit of 25, so every terrain can be entered.
int free_terrain(int) { return 0; }
int free_step(int, int, int, int) { return 0; }
uint8_t* no_view_map() { return nullptr; }
void no_paint(int, int, uint16_t) {}
void no_redraw() {}
// Giving the facing back unchanged means that a turn step makes no progress.
int no_turn(int facing, int) { return facing; }
int no_offset(int, int) { return -1; }
// 0 would be a valid index, so none has to be -1.
int no_definition(int) { return -1; }
void no_microcode(int, int) {}
void no_force_send(int) {}
// The level runs from 1 to 5, so the 0 of no() would be out of range.
int full_daylight() { return 5; }
int outside(int, int) { return 0; }
void no_quad(int, int, int, int) {}
int no_script(int) { return -1; }
// Leaves the view unwritten, so the caller must test the result before reading it.
bool no_level_object(int, LevelObjectView*) { return false; }
const char* no_text(const char*) { return nullptr; }
void no_ticker(const char*, int) {}
bool no_destructible(int, DestructibleView*) { return false; }
bool no_structure_state(int, int, StructureStateView*) { return false; }
void no_decay(uint8_t*, uint32_t) {}
// Serves isHostile and ownsTroop: no two troops are enemies and no player owns a troop.
int no_pair_answer(int, int) { return 0; }
int none_selected() { return -1; }
void no_shot(int, int, int, int, int) {}
// Writes neither coordinate, so the caller must set both beforehand.
void no_view_scroll(int32_t*, int32_t*) {}

int no_effect_slot(int, const int*, int) { return -1; }
int no_level(int) { return 0; }
void no_order(int) {}

// Designated initialisers must follow the order of declaration in TroopsHooks. A hook left out
// here would be a null pointer, and calling it before it is wired would be undefined behaviour.
constexpr TroopsHooks kDefaults{
    // Map objects, terrain and cell slots
    .multiplayerOn = no,
    .isHost = no,
    .gamecomSend = no_send,
    .gameSeconds = no,
    .random = battle_die,
    .terrainStepCost = free_terrain,
    .stepCost = free_step,
    .localViewMap = no_view_map,
    .paintCellColour = no_paint,
    .pixelFormat565 = no,
    .groundChanged = no_troop,
    .meleeTurn = no_turn,
    .karreeFacing = no_offset,
    .objectDefinitionIndex = no_definition,
    // Path search and sight
    .runMicrocode = no_microcode,
    .passTicks = no,
    .sendForceUnitTo = no_force_send,
    .daylight = full_daylight,
    .shade = no,
    .decayViewMap = no_decay,
    // Troop tick, states and effects
    .frameCount = no,
    .clockSteps = no,
    .copyTroopMinimap = no_redraw,
    .paintTroopMinimap = no_paint,
    .tickEffectSlots = no_pair,
    .startCircleRun = no_troop,
    .magicAttackStep = no_troop,
    .groupAttackLeaderTarget = no_pair,
    .damageFigure = no_triple,
    .killFigure = no_triple,
    .spawnAnimationEffect = no_effect,
    .fleeFromFire = no_troop,
    .playEventSound = no_sound,
    .precipitation = no,
    .mayUseItem = allowed,
    .profileSlot = no_pair,
    // Orders, formations and groups
    .tutorialGoals = no,
    .refereeEvent = no_triple,
    .orderAttack = no_triple,
    .isHostile = no_pair_answer,
    .selectedTroop = none_selected,
    .cursorTroop = none_selected,
    .selectedCount = no,
    .forgetTransportChoice = no_redraw,
    // Damage, morale and items
    .useItem = no_triple,
    .countLoss = no_triple,
    .refereeStructureGoals = no,
    .lootItem = no_pair,
    .lootItemDropped = no_pair,
    .leaveBattleGroup = no_troop,
    .dissolveBattleGroup = no_troop,
    .setCellTypeAndHeight = no_quad,
    .createEffect17 = no_quad,
    .createEffect36 = no_quad,
    .createEffect47 = no_pair,
    .explodeAtHex = no_pair,
    .endStandingEffect = no_pair,
    .pixelInView = outside,
    .awaitItemTarget = no_pair,
    .eventScriptOpcode = no_script,
    .clearEventScript = no_troop,
    .levelObjectCount = no,
    .levelObject = no_level_object,
    .destructibleRow = no_destructible,
    .structureState = no_structure_state,
    // Targeting and shots
    .sendFindNachrueck = no_troop,
    .windStrength = no,
    .sendInitSchuss = no_shot,
    .createHitEffect = no_quad,
    // Movement, cell entry and placement
    .pickUpItem = no_pair,
    .countAreaEntry = no_triple,
    .launchBirds = no_quad,
    .launchBats = no_quad,
    .sendStartFight = no_pair,
    .ownsTroop = no_pair_answer,
    .refereeAreaGoals = no,
    .refereeCarrierGoals = no,
    .uncountDeployed = no_pair,
    .sendUnitPlaceUnitTo = no_quad,
    .sendUnitGoto = no_shot,
    .commandBarReset = no_redraw,
    .viewScroll = no_view_scroll,
    .scrollView = no_pair,
    // Formation movement and item pick-up
    .addAreaCount = no_triple,
    .addGold = no_pair,
    .refereeItemEvents = no,
    .sendItemFound = no_pair,
    .languageText = no_text,
    .tickerAdd = no_ticker,
    // Melee and abilities
    .createEffect = no_effect_slot,
    .summonSpiritTroop = no_triple,
    .heroMagicLevel = no_level,
    .pendingOrder = no,
    .setPendingOrder = no_order,
    // Gates, building sites and cell animations
    .tileAnimation = [](int, int*, int*) { return false; },
    .setTileAnimationLink = no_pair,
    .objectAnimationFrames = [](int, int*) { return false; },
};

}  // namespace

// The initialiser is a constant, so the hooks are ready before any run-time initialiser of another
// file can call them.
TroopsHooks troopsHooks = kDefaults;

// Drops the wired hooks as well; the program must wire them again afterwards.
void reset_troops_hooks() { troopsHooks = kDefaults; }
