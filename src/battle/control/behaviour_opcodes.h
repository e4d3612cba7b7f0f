// The behaviour instructions of a troop's script. SCHUTZ, the enemy tests, KAMPFGRUPPE_MITGLIED,
// EFFEKT and SELBSTMORD stay in the script and act on every run; VERHALTEN and MUNITION are cut
// out once they applied; BESCHUSS and WARTEN hold the troop until their time is up and then go.
// An instruction without an acting troop moves on (MUNITION in the mission program acts on every
// computer troop instead).
#pragma once

#include "battle/control/microcode_types.h"

constexpr int kGuardRange = 8;        // SCHUTZ, the near test, the watch of a plain troop
constexpr int kMageSearchRange = 15;  // the far test of a troop with a magic level
constexpr int kMageWatchRange = 12;   // the watch of a waiting mage
constexpr int kCodeAiModeAttack = 8;  // TEST:GEGNER_KOORDINATE sets this AI mode

// Carries out one of the instructions above; false when `run`'s opcode is none of them.
bool run_behaviour_opcode(MicrocodeRun& run, MicrocodeStep* step);
