/*
 * Runs one event script under the event code lock: a troop's queued orders, the mission program or
 * a map object's event. Each mode finds its bytes, fills a `MicrocodeRun` through `start_run` and
 * hands it to `interpret`, which measures an instruction, dispatches it and follows the step it
 * returns. Jumps and time tests are carried out here; other instructions go to the mission or
 * troop handlers, which share position, condition and actor through that run. A decided time test
 * is written into the script itself, so it outlasts the run.
 */
#include "battle/control/microcode_run.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/error_report.h"
#include "battle/control/event_table.h"
#include "battle/control/microcode_edit.h"
#include "battle/control/microcode_ops.h"
#include "battle/control/microcode_types.h"
#include "battle/control/mission_opcodes.h"
#include "battle/control/troop_opcodes.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "core/game_clock.h"

namespace {

constexpr uint8_t kDecidedFalse = OP_DECIDED_FALSE;
constexpr uint8_t kDecidedTrue = OP_DECIDED_TRUE;
// Bounds the instructions of a single run; after 100000 of them the next one raises a fault
// instead of acting.
constexpr int kMaxRunSteps = 100000;

Troop* troop_record(int t) { return t >= 0 && t < kTroopSlots ? troops[t] : nullptr; }

// Figure 0 stands for no figure and is refused, whereas troop 0 is a real troop.
Figure* figure_record(int f) { return f > 0 && f < kFigureSlots ? figures[f] : nullptr; }

// TEST:ZEIT> (greater = true) and TEST:ZEIT<: the acting troop's instruction timer counts whole
// game minutes from the first run; once decided, the test is overwritten in place by three bytes
// 248 (true) or 247 (false), so every later byte position, and with it every jump target, holds.
MicrocodeStep time_test(MicrocodeRun& run, bool greater) {
  Troop* t = troop_record(run.troop);
  if (t == nullptr) return run.next();
  const int now = gameClock.GetSeconds();
  // Zero means no timer is running. The first pass only starts it and leaves the condition as it
  // was.
  if (t->timeTestStart == 0) {
    t->timeTestStart = now;
    t->timeTestPending = 1;
    return run.next();
  }
  // Minutes are cut to whole ones: with a start of 100 and an operand of 2, second 219 gives 119 /
  // 60 = 1 and leaves the test open, second 220 gives 2 and decides it.
  const int64_t minutes = (int64_t{now} - t->timeTestStart) / 60;  // the timer may come from a file
  const bool reached = minutes >= run.operand(0);
  if (reached) {
    t->timeTestPending = 0;
    // A troop has one timer, so it must be cleared for a later time test to begin its own count.
    t->timeTestStart = 0;
    run.condition = greater;
    std::memset(run.code + run.pos, greater ? kDecidedTrue : kDecidedFalse, 3);
  } else {
    run.condition = !greater;
  }
  return run.next();
}

// The operand is an absolute byte position, so it replaces `pos` and the instruction's size is not
// added.
MicrocodeStep jump(MicrocodeRun& run, bool taken) {
  if (!taken) return run.next();
  // A target outside the script ends the run at the loop test.
  run.pos = run.operand(0);
  return MicrocodeStep::Next;
}

MicrocodeStep run_instruction(MicrocodeRun& run) {
  switch (run.code[run.pos]) {
    case OP_JUMP: return jump(run, true);
    case OP_IF_JUMP: return jump(run, run.condition);
    case OP_IFNOT_JUMP: return jump(run, !run.condition);
    case OP_LABEL: return run.next();
    case OP_DELPROC:
    case OP_ENDPROC: return MicrocodeStep::End;
    case kDecidedTrue:
    case kDecidedFalse: run.condition = run.code[run.pos] == kDecidedTrue; return run.next();
    case OP_TEST_ZEIT_GROESSER: return time_test(run, true);
    case OP_TEST_ZEIT_KLEINER: return time_test(run, false);
    default: break;
  }
  if (is_mission_opcode(run.code[run.pos])) return run_mission_opcode(run);
  return run_troop_opcode(run);
}

void report_fault(const MicrocodeRun& run) {
  // The acting troop is reported, not the script's owner: for a map event that is the troop of the
  // acting figure.
  const std::string number = std::to_string(run.troop);
  report_error(0, ERROR_KIND_OWN | ERROR_DEBUG_ONLY, "Microcode Fehler", number.c_str());
}

void interpret(MicrocodeRun& run) {
  for (int steps = 0; run.pos >= 0 && run.pos < run.length && run.code[run.pos] != 0; ++steps) {
    // A jump back without an order that ends the run would spin here for ever with the lock held.
    if (steps == kMaxRunSteps) {
      report_fault(run);
      return;
    }
    // Measured afresh on each turn, since an earlier instruction may have cut or overwritten
    // bytes.
    run.size =
        static_cast<int>(instruction_size(run.code, static_cast<size_t>(run.length), static_cast<size_t>(run.pos)));
    if (run.size == 0) {
      report_fault(run);
      return;
    }
    const MicrocodeStep step = run_instruction(run);
    if (step == MicrocodeStep::Fault) report_fault(run);
    if (step != MicrocodeStep::Next) return;
  }
}

// Removes the leading zero bytes of a troop's script; an empty script clears the active flag.
void compact_troop_script(int troop) {
  int capacity = 0, used = 0;
  uint8_t* code = troop_event_code(troop, &capacity, &used);
  if (code == nullptr) return;
  Troop* t = troops[troop];
  int zeros = 0;
  while (zeros < used && code[zeros] == 0) ++zeros;
  if (zeros == used) {
    // The high 16 bits hold the capacity and the low 16 the used length, so this keeps the
    // capacity and sets the length to 0. The shift is unsigned because a capacity of 32768 or more
    // would not fit an int.
    t->eventCodeSize = static_cast<int32_t>(static_cast<uint32_t>(capacity) << 16);
    t->hasEventCode = 0;
  } else if (zeros > 0) {
    // Source and target can overlap, hence memmove. With capacity 64, used 10 and 4 leading zeros,
    // 6 bytes move to the front and the size becomes 64 << 16 | 6 = 4194310.
    std::memmove(code, code + zeros, static_cast<size_t>(used - zeros));
    t->eventCodeSize =
        static_cast<int32_t>(static_cast<uint32_t>(capacity) << 16 | static_cast<uint32_t>(used - zeros));
  }
}

MicrocodeRun start_run(MicrocodeSource source, uint8_t* code, int length) {
  MicrocodeRun run{};
  run.source = source;
  run.code = code;
  run.length = length;
  run.scriptTroop = -1;
  run.troop = -1;
  run.goalPlayer = -1;  // goals before the first SIEG_START_ instruction belong to nobody
  return run;
}

void run_troop_script(int who, int ticks) {
  Troop* t = troop_record(who);
  if (who > kPlanningTroop || t == nullptr || t->figureCount == 0 || t->hasEventCode == 0) return;
  int capacity = 0, used = 0;
  uint8_t* code = troop_event_code(who, &capacity, &used);
  if (code == nullptr) return;
  MicrocodeRun run = start_run(MicrocodeSource::Troop, code, used);
  run.scriptTroop = run.troop = who;
  run.passTicks = ticks;
  run.figure = t->figureList[0];
  // Without a valid leader the cell stays (0, 0) and the script still runs.
  if (const Figure* leader = figure_record(run.figure)) {
    run.troopCol = leader->col;
    run.troopRow = leader->row;
  }
  interpret(run);
  compact_troop_script(who);
}

void run_mission_program() {
  EventScript* e = event_script(kMissionProgram);
  if (e == nullptr) return;
  duelWord = 0;
  MicrocodeRun run = start_run(MicrocodeSource::Mission, e->code, e->length);
  interpret(run);
}

void run_map_event(int cell, int object) {
  if (mapObjects == nullptr || mapCells == nullptr || object >= mapObjectCapacity || mapCellCount <= 0) return;
  // A cell off the map falls back to the middle one, 500 of 1000 for example, which keeps the
  // index inside `mapCells`.
  if (cell < 0 || cell >= mapCellCount) cell = mapCellCount / 2;
  int figure = 0;
  for (const auto& slot : mapCells[cell].figureSlots) {
    if (slot != 0) {
      figure = slot;
      break;
    }
  }
  // With nobody on the cell, the first figure of troop 0 acts.
  if (figure == 0 && troops[0] != nullptr) figure = troops[0]->figureList[0];
  EventScript* e = event_script(mapObjects[object].graphicId);
  if (e == nullptr) return;
  MicrocodeRun run = start_run(MicrocodeSource::MapEvent, e->code, e->length);
  if (const Figure* f = figure_record(figure)) {
    run.figure = figure;
    if (troop_record(f->troop) != nullptr) run.troop = f->troop;
  }
  interpret(run);
}

}  // namespace

int run_microcode(int who, int arg) {
  EventCodeLock lock;
  if (who >= 0) {
    run_troop_script(who, arg);
  } else if (who == -1 && arg == 0) {
    run_mission_program();
  } else if (arg > 0) {
    // `~who` undoes the encoding of the cell: -1 gives cell 0, -6 gives cell 5.
    run_map_event(~who, arg);
  }
  return 0;
}
