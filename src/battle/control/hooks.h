// What the battle-control library calls in the libraries above it: the campaign, the network
// game, the battle view, the level's structure definitions, the troops' sight maps, formations and
// the per-troop AI decisions. The game program wires every hook at start-up; until then each does
// nothing and answers "none".
#pragma once

#include <cstdint>

class CAiModule;

// The host's clock message (sent as SYNC_UHRZEIT).
struct ClockMessage {
  int32_t timeOfDay;
  int32_t wind[7];  // the wind record: direction, target, variability, speed, target, bases
  int32_t precipAmount;
  int32_t precipFalling;
  int32_t precipVarying;  // precipitation mode not 0
  uint32_t shade;
};

// What the structure rules read of a structure's object definition.
struct StructureGraphic {
  uint16_t graphicId;       // graphic id of the definition's graphics entry
  uint8_t kind;             // kind byte of that graphics entry
  uint16_t definitionWord;  // the definition's first word
};

// The battle window's words that a move order reads and changes.
struct BattleOrderInput {
  int pendingOrder;  // the order the player picked on the command bar: 1 move, 6 run, 0 none
  int moveMode;      // 1 walk, 6 run
  bool shiftHeld;
  int cursorTroop;   // the troop under the cursor, -1 none
  int orderedTroop;  // the troop being ordered, -1 none
};

// What the end of a cell graphic's animation reads of the graphic (the cell-graphic table).
struct CellGraphicAnimation {
  int frames;     // frame count
  bool sameEnds;  // the first and the last frame show one picture
  int mark;       // the graphic's animation mark: -slot while animated, -1 none
};

struct ControlHooks {
  // Whether a network game runs, and whether this machine is its host.
  bool (*networkGame)();
  bool (*networkHost)();
  // Ages the network chat log by n game ticks.
  void (*ageChatLog)(int ticks);
  // The state check between the copies of a network battle, by n game ticks (the network library
  // sends its digest every few seconds; the world clock is what runs in every copy's battle).
  void (*checkMirroredState)(int ticks);
  // Sends the clock message to the peers.
  void (*sendClockMessage)(const ClockMessage& message);
  // The battle view's left and top map pixel (left unchanged while there is no view).
  void (*viewScroll)(int32_t* x, int32_t* y);
  // The sight map 0 (local player) or 1 (computer players), mapCellCount bytes; null when none.
  const uint8_t* (*visibilityMap)(int which);
  // Turns or re-forms a troop in place; 0 or more on success.
  int (*setFormation)(int troop, int formation, int facing, int col, int row, int mode);
  // One AI decision for a troop of a module; the troop's state afterwards.
  int (*decideTroopAction)(CAiModule* module, int troop);
  // The graphics entry of a structure's definition; false when it has none.
  bool (*structureGraphic)(int complex, StructureGraphic* out);
  // Number of the level's loaded object definitions (the definitions that structures name).
  int (*objectDefinitionCount)();
  // Referee
  // Whether a campaign runs (`CCampaign::IsActive`).
  bool (*campaignActive)();
  // Stores whether player 0 won the battle (`CCampaign::SetBattleResult`).
  void (*campaignSetBattleResult)(bool won);
  // Books a figure killed by `killer` for the campaign (`CCampaign::CountTroop`).
  void (*campaignCountTroop)(int killer, int troop, int figure, int loss, int category);
  // Sends the decided goal block to the peers ("SPIEL_BEENDET").
  void (*sendSpielBeendet)(const void* block, int size);
  // Tells the peers that a troop leaves the battlefield ("RUNTER_NEHMEN").
  void (*sendRunterNehmen)(int troop);
  // Event code
  // Gives a troop a move target and plans its path (`set_move_target`); below 1: refused.
  int (*setMoveTarget)(int troop, int col, int row, int facing, int state);
  // The cell and facing of figure `figure` of a battle-group member troop when the group stands
  // around a point (`group_member_slot`).
  void (*groupMemberSlot)(int col, int row, int troop, int figure, int facing, int* outCol, int* outRow,
                          int* outFacing);
  // The realm a seat of the network game chose: seat 0 this machine, 1 and 2 the first and second
  // connection; -1 for a seat nobody holds.
  int (*seatRealm)(int seat);
  // Tells the peers to empty a troop's event code ("CLEAR_EVENT").
  void (*sendClearEvent)(int troop);
  // Locks (0), unlocks (1), opens (2) or shuts (3) the gate at a cell (`operate_gate`).
  void (*operateGate)(int col, int row, int action);
  // A missile from one cell to another (`launch_missile`).
  void (*launchMissile)(int actor, int fromCol, int fromRow, int fromHeight, int toCol, int toRow, int toHeight,
                        int kind);
  // The energy barrier around a cell (`raise_energy_barrier`); a flock of vultures (`launch_vultures`).
  void (*raiseEnergyBarrier)(int col, int row, int radius);
  void (*launchVultures)(int count);
  // The battle window's order words; never null.
  BattleOrderInput* (*battleOrderInput)();
  // Attack orders and troop AI
  // The action 0..4 a troop's unit kind offers against a target in a situation, -1 none
  // (`choose_unit_action`).
  int (*chooseUnitAction)(int troop, int target, int situation, int kind);
  // Carries out a special ability of a troop (`use_ability`); its result.
  int (*useAbility)(int ability, int troop);
  // Drops a troop's paths before a new plan (`reset_troop_paths`).
  void (*resetTroopPaths)(int troop);
  // Makes the troops standing near a troop react to it (`provoke_troops_in_range`).
  void (*provokeTroopsInRange)(int troop);
  // Sends a troop's path plan to the peers: one figure's (`figure` >= 1) or the troop's single
  // path (`figure` 0) ("UNIT_GOTO"); the troop's state with its block move ("MULTIBAS_MOVE").
  void (*sendUnitGoto)(int troop, int figure);
  void (*sendMultibasMove)(int troop, int state);
  // Effects
  // The troop carries out the ability it is casting (`use_ability` with its ability byte).
  void (*useCurrentAbility)(int troop) = [](int) {};
  // A cell graphic's animation entry; false for an unknown graphic. Setting its animation mark.
  bool (*cellGraphicAnimation)(int graphic, CellGraphicAnimation* out) = [](int, CellGraphicAnimation*) {
    return false;
  };
  void (*setCellGraphicMark)(int graphic, int mark) = [](int, int) {};
  // A debris piece thrown from a cell (the creator of kind 37): low byte the size, second byte the
  // speed, high 16 bits the angle.
  void (*createDebris)(int owner, int col, int row, int packed) = [](int, int, int, int) {};
  // A flock from a birds' resting place flies off toward a cell (`launch_birds`).
  void (*launchBirds)(int actor, int col, int row, int count, int toCol, int toRow) = [](int, int, int, int, int, int) {
  };
  // Troop, map-event and worker instructions; control-thread steps
  // Raises the alarm that arms the hidden-troop events (`raise_alarm`), and whether it is raised
  // (`alarmFlags` bit 0).
  void (*raiseAlarm)(int troop, int col, int row, int radius) = [](int, int, int, int) {};
  bool (*alarmRaised)() = [] { return false; };
  // Makes a troop of a unit type (`create_troop` (type, mode)); its slot, -1 when none was made.
  int (*createTroop)(int unitType, int mode) = [](int, int) { return -1; };
  // Whether a troop member's cell is a valid standing place (`member_position_valid`).
  bool (*memberPositionValid)(int troop, int member, int figure) = [](int, int, int) { return true; };
  // The animation of a cell (`start_cell_animation`: flag 1 the map graphic, 0 an animated object).
  void (*startCellAnimation)(int flag, int col, int row) = [](int, int, int) {};
  // A worker's supply cell (`find_supply_point`); false when there is none.
  bool (*findSupplyPoint)(int troop, int* col, int* row) = [](int, int*, int*) { return false; };
  // One building step of a worker at its move target (`build_bridge_step`, `build_tower_step`).
  void (*buildBridgeStep)(int troop) = [](int) {};
  void (*buildTowerStep)(int troop) = [](int) {};
  // Tells the peers of a wall site's progress ("UPDATE_WALL") or a structure site's
  // ("UPDATE_BUILDING").
  void (*sendUpdateWall)(int col, int row, int progress, int terrain, int troop) = [](int, int, int, int, int) {};
  void (*sendUpdateBuilding)(int type, int col, int row, int progress, int troop) = [](int, int, int, int, int) {};
  // Whether the option "fade old corpses" is on (`settingsFlags` 0x2).
  bool (*fadeOldCorpses)() = [] { return false; };
  // The display's channel mask `index` (`channelMasks`: 2 eighth, 4 red, 5 green, 6 blue); 0 before
  // the first mode set.
  uint32_t (*channelMask)(int index) = [](int) { return 0u; };
  // Particle emitters and casting animations
  // The game mouse position in map pixels (`gameMouseX`, `gameMouseY`); left unchanged while there
  // is no battle window.
  void (*gameMouse)(int32_t* x, int32_t* y) = [](int32_t*, int32_t*) {};
  // Gates, flocks and vessels
  // The sound and value words of the gate sound: of a walled gate or of a plain one (0, 0 unknown).
  void (*gateSoundWords)(bool walled, int words[2]) = [](bool, int*) {};
  // The four part graphics that a complex type (an object definition) lists for a state (0xffff
  // none); false for a type outside the level's object definitions.
  bool (*complexTypeParts)(int type, int state, uint16_t parts[4]) = [](int, int, uint16_t*) { return false; };
  // The number of phases of a part graphic's object (a row of the level's object rows), 0 when it
  // has no pictures or lies outside the rows; whether it has a picture for a frame.
  int (*objectDefinitionPhases)(int definition) = [](int) { return 0; };
  bool (*objectDefinitionHasPicture)(int definition, int frame) = [](int, int) { return true; };
  // Tells the peers that a flock of birds ("LAUNCH_BIRDS") or bats ("LAUNCH_BATS") flies up.
  void (*sendLaunchBirds)(int troop, int col, int row, int count, int fromCol, int fromRow) = [](int, int, int, int,
                                                                                                 int, int) {};
  void (*sendLaunchBats)(int troop, int col, int row, int count) = [](int, int, int, int) {};
};
extern ControlHooks controlHooks;

// Every hook back to its do-nothing default.
void reset_control_hooks();
