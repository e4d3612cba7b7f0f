// The one-shot instructions of map-object events, acted on by the figure in the event's cell (the
// acting figure and its troop), and the troops the events bring: TRAP, DEC_HP, PUSCHMAGIER, DING,
// NACHSCHUB, EINHEIT_VERSTECKEN and TRIGGER_EHT.
//
// An instruction that applied is cut out; DING stays while the figure's troop has no free item
// slot, DEC_HP and PUSCHMAGIER while the troop is not of the named side (or, for PUSCHMAGIER, not a
// mage), and PUSCHMAGIER until its uses are spent. Without an acting figure the figure's
// instructions move on.
//
// NACHSCHUB makes a troop that waits off the map until the world clock shows the time of its
// operand, minus one minute (the control step places it); the new troop acts for the rest of the
// run. EINHEIT_VERSTECKEN and TRIGGER_EHT make a troop of computer player 2 around a cell at once
// and are cut out whether or not the troop could be made; without a computer player 2 the troop
// belongs to nobody.
#pragma once

#include "battle/control/microcode_types.h"

constexpr int kMaxRaisedMagicLevel = 4;  // a spirit summon asks for 2 * level + 2 figures; 10 fit
constexpr int kMemberPlacementTries = 11;
constexpr int kHiddenTroopController = 2;

// Carries out one of the instructions above; false when `run`'s opcode is none of them.
bool run_map_event_opcode(MicrocodeRun& run, MicrocodeStep* step);

// EINHEIT_VERSTECKEN (`trigger` false) and TRIGGER_EHT (`trigger` true).
MicrocodeStep run_hidden_troop(MicrocodeRun& run, bool trigger);
