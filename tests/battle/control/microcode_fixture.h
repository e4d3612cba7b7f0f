// Event code tests: scripts assembled by hand, troops that hold them in a level-heap buffer, the
// mission program in the event table, and recording fakes of the hooks the interpreter, the
// mission instructions and the move orders call.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "battle/control/event_table.h"
#include "battle/control/microcode_edit.h"
#include "battle/control/microcode_ops.h"
#include "battle/control/microcode_run.h"
#include "battle/control/player_table.h"
#include "battle/control/script_player.h"
#include "battle/troops/troop_tick.h"
#include "control_fixture.h"
#include "core/game_clock.h"
#include "platform/testing/dialog_recorder.h"

// Builds event code: opcodes with int16 operands, raw bytes and texts.
class Asm {
 public:
  Asm& op(uint8_t code, std::initializer_list<int> operands = {}) {
    bytes_.push_back(code);
    for (int v : operands) word(v);
    return *this;
  }
  Asm& word(int v) {
    bytes_.push_back(static_cast<uint8_t>(v & 0xff));
    bytes_.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
    return *this;
  }
  Asm& raw(std::initializer_list<uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes);
    return *this;
  }
  Asm& text(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    bytes_.push_back(0);
    return *this;
  }
  int size() const { return static_cast<int>(bytes_.size()); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

struct MoveCall {
  int troop, col, row, facing, state;
};

struct MicrocodeLog {
  std::vector<MoveCall> moves;
  int stateAfterMove = B_BEWEGEN;  // what set_move_target leaves the troop in
  int moveResult = 1;
  int seatRealms[3] = {-1, -1, -1};
  std::vector<int> clearsSent;
  std::vector<std::vector<int>> effects;  // gates, missiles, barriers, vultures: name code then arguments
};

class MicrocodeTest : public ControlTest {
 protected:
  static MicrocodeLog* mlog_;

  void SetUp() override {
    ControlTest::SetUp();
    mlog_ = &mlog;
    plat::dialog_record(true);
    plat::dialog_clear();
    controlHooks.setMoveTarget = [](int t, int c, int r, int f, int s) {
      mlog_->moves.push_back({t, c, r, f, s});
      if (troop_in_use(t)) troops[t]->state = static_cast<uint8_t>(mlog_->stateAfterMove);
      return mlog_->moveResult;
    };
    controlHooks.groupMemberSlot = [](int c, int r, int member, int, int facing, int* oc, int* orow, int* of) {
      *oc = c + member, *orow = r, *of = (facing + 1) % 6;
    };
    controlHooks.seatRealm = [](int seat) { return mlog_->seatRealms[seat]; };
    controlHooks.sendClearEvent = [](int t) { mlog_->clearsSent.push_back(t); };
    controlHooks.operateGate = [](int c, int r, int a) { mlog_->effects.push_back({1, c, r, a}); };
    controlHooks.launchMissile = [](int actor, int c1, int r1, int h1, int c2, int r2, int h2, int k) {
      mlog_->effects.push_back({2, actor, c1, r1, h1, c2, r2, h2, k});
    };
    controlHooks.raiseEnergyBarrier = [](int c, int r, int radius) { mlog_->effects.push_back({3, c, r, radius}); };
    controlHooks.launchVultures = [](int n) { mlog_->effects.push_back({4, n}); };
    scriptMovesThisPass = 0;
    gameClock.SetCounters(10, 0, 0, 0);
  }
  void TearDown() override {
    plat::dialog_record(false);
    mlog_ = nullptr;
    ControlTest::TearDown();
  }

  // A troop of one figure at (col, row) on a 20 x 20 map whose script is `code` in a buffer of
  // `capacity` bytes (at least the code's size), marked active.
  Troop* scripted_troop(int slot, const Asm& code, int capacity = 64, int col = 3, int row = 3) {
    if (cells.empty()) make_map(20, 20);
    Troop* t = make_troop(slot, 1, {{col, row}}, 100 + slot);
    give_script(slot, code, capacity);
    return t;
  }
  void give_script(int slot, const Asm& code, int capacity) {
    auto* buffer = static_cast<uint8_t*>(plat::heap_alloc(levelHeap, static_cast<size_t>(capacity), true));
    std::copy(code.bytes().begin(), code.bytes().end(), buffer);
    troops[slot]->eventCode.set(buffer);
    troops[slot]->eventCodeSize = (capacity << 16) | code.size();
    troops[slot]->hasEventCode = 1;
  }
  std::vector<uint8_t> script_of(int slot) const {
    const uint8_t* code = troops[slot]->eventCode.get<uint8_t>();
    return {code, code + used_length(slot)};
  }
  int used_length(int slot) const { return troops[slot]->eventCodeSize & 0xffff; }

  // Puts `code` into event entry `index` (0 is the mission program).
  void set_event(int index, const Asm& code) {
    events_[index] = code.bytes();
    eventTable[index] = EventScript{events_[index].data(), static_cast<int32_t>(events_[index].size())};
  }
  void run_mission(const Asm& code) {
    set_event(kMissionProgram, code);
    run_microcode(-1, 0);
  }

  int fault_lines() const {
    int n = 0;
    for (const std::string& line : plat::dialog_debug_output()) n += line.find("Microcode Fehler") != std::string::npos;
    return n;
  }

  MicrocodeLog mlog;
  std::vector<uint8_t> events_[4];
};

inline MicrocodeLog* MicrocodeTest::mlog_ = nullptr;
