// The state of one run of the event code interpreter (`run_microcode`), handed to the code of each
// instruction. Every instruction is measured before it acts (`size`), so `operand` never reads
// outside the script.
#pragma once

#include <cstdint>

#include "battle/control/microcode_edit.h"
#include "battle/control/microcode_ops.h"

enum class MicrocodeSource : uint8_t { Troop, MapEvent, Mission };

// What one instruction did: the run goes on at `MicrocodeRun::pos`, ends, or stops at a bad
// instruction.
enum class MicrocodeStep : uint8_t { Next, End, Fault };

// Nothing of it is kept between runs.
struct MicrocodeRun {
  MicrocodeSource source;
  uint8_t* code;
  int length;  // the script's length; a troop's used length, lowered as instructions are cut out
  int pos;     // the instruction being carried out
  int size;    // its length in bytes (measured before it runs)
  bool condition;
  int scriptTroop;         // the troop whose script runs, -1 for an event script
  int troop;               // the acting troop, -1 none
  int figure;              // the acting figure, 0 none
  int troopCol, troopRow;  // the leader's cell at the start of a troop run
  int passTicks;
  int goalPlayer;   // set by the SIEG_START_ instructions; -1 (nobody) until then
  int goalSection;  // 0 primary, 1 secondary

  // Operand i (0-based, int16) of the current instruction; 0 past the instruction's end.
  int operand(int i) const {
    const int at = pos + 1 + 2 * i;
    return i < 0 || at + 2 > pos + size ? 0 : microcode_operand(code + at);
  }
  // Moves on past the current instruction.
  MicrocodeStep next() {
    pos += size;
    return MicrocodeStep::Next;
  }
  // Cuts the current instruction out of the script; the run goes on where the next one now stands.
  MicrocodeStep cut() {
    const bool own = source == MicrocodeSource::Troop;
    remove_microcode_bytes(own ? scriptTroop : -1, code, pos, length, size);
    if (own) length -= size < length - pos ? size : length - pos;
    return MicrocodeStep::Next;
  }
};
