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

struct ControlHooks {
  // Whether a network game runs, and whether this machine is its host.
  bool (*networkGame)();
  bool (*networkHost)();
  // Ages the network chat log by n game ticks.
  void (*ageChatLog)(int ticks);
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
  // Number of the level's loaded object definitions.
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
};
extern ControlHooks controlHooks;

// Every hook back to its do-nothing default.
void reset_control_hooks();
