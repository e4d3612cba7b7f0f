/*
 * Drives run_microcode, the interpreter for event code, through scripts assembled by hand. The
 * first argument chooses the actor: a troop slot for that troop's own script, or a complemented
 * cell index for a map event, whose object is then the second argument. Scripts change while they
 * run: finished orders are cut out and decided time tests are overwritten, so tests compare the
 * remaining bytes as well as the recorded moves. Moves are limited per pass through
 * scriptMovesThisPass, which must be set to 0 before a new pass.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/troops/map_tables.h"
#include "microcode_fixture.h"

using Microcode = MicrocodeTest;

TEST_F(Microcode, LeadingZerosOfATroopScriptAreCompactedAwayAndAnEmptyScriptGoesInactive) {
  struct Case {
    const char* name;
    Asm code;
    std::vector<uint8_t> left;
    bool active;
  };
  // Only zeros in front are removed: the one after ENDPROC stays. Removing them all also clears
  // the active mark.
  const Case cases[] = {
      {"only zeros", Asm().raw({0, 0, 0}), {}, false},
      {"zeros before an order", Asm().raw({0, 0}).op(OP_LABEL).raw({1}), {OP_LABEL, 1}, true},
      {"an order that ends the run", Asm().op(OP_ENDPROC).raw({0}), {OP_ENDPROC, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Troop* t = scripted_troop(5, c.code, 32);
    run_microcode(5, 1);
    EXPECT_EQ(script_of(5), c.left);
    EXPECT_EQ(t->hasEventCode, c.active ? 1 : 0);
    // eventCodeSize packs two numbers, the buffer's capacity in the upper 16 bits and the used
    // length in the lower.
    EXPECT_EQ(t->eventCodeSize >> 16, 32) << "the capacity is kept";
  }
}

TEST_F(Microcode, ATimeTestStartsItsTimerThenIsDecidedInPlaceAndJumpsOnEveryLaterRun) {
  // 0: TEST:ZEIT> 2   3: IF_JUMP 11   6: GOTO 5,5   11: LABEL 1   13: ENDPROC
  const Asm code = Asm()
                       .op(OP_TEST_ZEIT_GROESSER, {2})
                       .op(OP_IF_JUMP, {11})
                       .op(OP_GOTO, {5, 5})
                       .op(OP_LABEL)
                       .raw({1})
                       .op(OP_ENDPROC);
  Troop* t = scripted_troop(4, code);
  mlog.stateAfterMove = B_NIX;  // the GOTO is refused, so it stays and shows the path taken
  // Returns true when the GOTO was reached, that is, when IF_JUMP did not jump. The move counter
  // is reset because a used-up allowance would hide the GOTO and look like a jump.
  const auto run_at = [&](int seconds) {
    gameClock.SetCounters(seconds, 0, 0, 0);
    scriptMovesThisPass = 0;
    mlog.moves.clear();
    run_microcode(4, 1);
    return !mlog.moves.empty();
  };

  EXPECT_TRUE(run_at(10)) << "the first run starts the timer and does not jump";
  EXPECT_EQ(t->timeTestStart, 10);
  EXPECT_EQ(t->timeTestPending, 1);
  // Whole minutes count from the start at 10: 129 - 10 = 119 seconds is one minute, 130 - 10 = 120
  // is two, and two already satisfy the test.
  EXPECT_TRUE(run_at(129)) << "one whole minute is not two";
  EXPECT_FALSE(run_at(130)) << "two minutes decide the test";
  const std::vector<uint8_t> decided = script_of(4);
  // All three bytes of the test are overwritten instead of cut, so the following code keeps its
  // offsets and the jump target 11 stays right.
  EXPECT_EQ(std::vector<uint8_t>(decided.begin(), decided.begin() + 3),
            (std::vector<uint8_t>{OP_DECIDED_TRUE, OP_DECIDED_TRUE, OP_DECIDED_TRUE}));
  // A troop has a single timer, so deciding one test frees it for the next.
  EXPECT_EQ(t->timeTestStart, 0);
  EXPECT_EQ(t->timeTestPending, 0);
  EXPECT_FALSE(run_at(131));
  EXPECT_FALSE(run_at(5000));
}

TEST_F(Microcode, ALessThanTimeTestHoldsUntilItsMinutesPassThenIsDecidedFalse) {
  const Asm code =
      Asm().op(OP_TEST_ZEIT_KLEINER, {1}).op(OP_IF_JUMP, {11}).op(OP_GOTO, {5, 5}).op(OP_LABEL).raw({1}).op(OP_ENDPROC);
  scripted_troop(4, code);
  mlog.stateAfterMove = B_NIX;
  // The opposite sense of run_at above: true means the GOTO was jumped over.
  const auto jumped_at = [&](int seconds) {
    gameClock.SetCounters(seconds, 0, 0, 0);
    scriptMovesThisPass = 0;
    mlog.moves.clear();
    run_microcode(4, 1);
    return mlog.moves.empty();
  };
  EXPECT_FALSE(jumped_at(10)) << "starting the timer leaves the condition false";
  // 59 seconds are no whole minute yet, so "less than 1" holds; at 70 the full 60 seconds have
  // passed.
  EXPECT_TRUE(jumped_at(69));
  EXPECT_FALSE(jumped_at(70));
  EXPECT_EQ(script_of(4)[0], OP_DECIDED_FALSE);
  EXPECT_FALSE(jumped_at(71));
}

TEST_F(Microcode, ATimerFromADamagedSaveDecidesTheTestAtOnce) {
  Troop* t = scripted_troop(4, Asm().op(OP_TEST_ZEIT_GROESSER, {2}).op(OP_ENDPROC));
  // From this start to second 10 is 2147483657 seconds, more than an int32 holds, yet the test
  // must come out true.
  t->timeTestStart = INT32_MIN + 1;
  run_microcode(4, 1);
  EXPECT_EQ(script_of(4)[0], OP_DECIDED_TRUE);
}

TEST_F(Microcode, ABadInstructionStopsEveryRunWithOneDebuggerLineAndStays) {
  struct Case {
    const char* name;
    Asm code;
  };
  // A GOTO takes five bytes, the opcode and two int16 operands; the second case has just three
  // operand bytes. Each script must be left exactly as it was, still active, with no move given.
  const Case cases[] = {
      {"unknown byte 200", Asm().op(OP_LABEL).raw({1, 200, 0, 0})},
      {"an operand cut off by the script's end", Asm().op(OP_LABEL).raw({1, OP_GOTO, 5, 0, 5})},
      {"an info text without its end", Asm().op(OP_INFO_TEXT, {1, 0, 0, 1, 0}).raw({'a', 'b'})},
      {"a patrol longer than the script", Asm().op(OP_PATROUILLE, {400, 1, 1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::dialog_clear();
    Troop* t = scripted_troop(7, c.code);
    run_microcode(7, 1);
    run_microcode(7, 1);
    // One line per run, and two runs.
    EXPECT_EQ(fault_lines(), 2);
    EXPECT_EQ(script_of(7), c.code.bytes());
    EXPECT_EQ(t->hasEventCode, 1);
    EXPECT_TRUE(mlog.moves.empty());
  }
  // The output was cleared at the start of each case, so this searches the lines of the last one.
  bool named = false;
  for (const std::string& line : plat::dialog_debug_output()) named |= line.find('7') != std::string::npos;
  EXPECT_TRUE(named) << "the line names the acting troop";
}

TEST_F(Microcode, JumpsOutsideTheScriptEndTheRunQuietlyButAnEndlessLoopIsStopped) {
  // Offset 200 lies behind the script and -5 before it; both end the run without a fault line, and
  // the GOTO behind the jump is not reached.
  scripted_troop(3, Asm().op(OP_JUMP, {200}).op(OP_GOTO, {1, 1}));
  run_microcode(3, 1);
  scripted_troop(4, Asm().op(OP_JUMP, {-5}).op(OP_GOTO, {1, 1}));
  run_microcode(4, 1);
  EXPECT_EQ(fault_lines(), 0);
  EXPECT_TRUE(mlog.moves.empty());

  // The jump returns to offset 0 for ever, so the interpreter itself must give up, and it reports
  // this as a fault.
  scripted_troop(5, Asm().op(OP_LABEL).raw({1}).op(OP_JUMP, {0}));
  run_microcode(5, 1);
  EXPECT_EQ(fault_lines(), 1);
}

TEST_F(Microcode, ScriptsGiveAtMostFourMovesPerTickAndTheFifthWaitsForTheNext) {
  // Each troop gets its own target row, 2 + slot, which shows later that the fifth move is troop
  // 4's with row 6.
  for (int slot = 0; slot < 5; ++slot) scripted_troop(slot, Asm().op(OP_GOTO, {10, 2 + slot}), 64, 3, slot);
  for (int slot = 0; slot < 5; ++slot) run_microcode(slot, 1);
  ASSERT_EQ(mlog.moves.size(), 4u);
  // A move that takes effect cuts its GOTO, so the used length falls from 5 to 0.
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(used_length(slot), 0) << "troop " << slot << "'s move took";
  EXPECT_EQ(script_of(4), Asm().op(OP_GOTO, {10, 6}).bytes()) << "the fifth is kept";

  scriptMovesThisPass = 0;  // the next troop-update tick
  run_microcode(4, 1);
  ASSERT_EQ(mlog.moves.size(), 5u);
  EXPECT_EQ(mlog.moves[4].row, 6);
  EXPECT_EQ(used_length(4), 0);
}

TEST_F(Microcode, GotoWalksOrRunsToItsCellAndStaysWhileTheMoveIsRefused) {
  // ~5 is -6: a negative coordinate asks for running, and complementing it again gives 5. Unlike a
  // minus sign, this can mark coordinate 0 as well.
  Troop* t = scripted_troop(2, Asm().op(OP_GOTO, {~5, 4}).op(OP_GOTO, {8, 9}));
  mlog.stateAfterMove = B_NIX;
  run_microcode(2, 1);
  ASSERT_EQ(mlog.moves.size(), 1u) << "a GOTO ends the run";
  EXPECT_EQ(mlog.moves[0].col, 5);
  EXPECT_EQ(mlog.moves[0].row, 4);
  EXPECT_EQ(mlog.moves[0].state, B_LAUFEN) << "a complemented coordinate is a running target";
  // Two GOTOs of five bytes each, both still there.
  EXPECT_EQ(used_length(2), 10) << "a refused move stays";

  mlog.stateAfterMove = B_LAUFEN;
  scriptMovesThisPass = 0;
  run_microcode(2, 1);
  EXPECT_EQ(script_of(2), Asm().op(OP_GOTO, {8, 9}).bytes());
  EXPECT_EQ(t->hasEventCode, 1);
}

TEST_F(Microcode, GotoMovesTheFollowersOfABattleGroupItsTroopLeads) {
  scripted_troop(2, Asm().op(OP_GOTO, {8, 9}));
  make_troop(6, 1, {{1, 1}}, 300);
  make_troop(9, 1, {{1, 2}}, 301);
  // The upper half of groupLink holds the leader's slot, the lower half the next troop. The chain
  // runs 2, 6, 9 and closes at the leader, which is where the walk over the followers ends.
  troops[2]->groupLink = (2 << 16) | 6;
  troops[6]->groupLink = (2 << 16) | 9;
  troops[9]->groupLink = (2 << 16) | 2;
  run_microcode(2, 1);
  ASSERT_EQ(mlog.moves.size(), 3u);
  EXPECT_EQ(mlog.moves[1].troop, 6);
  // The fake groupMemberSlot adds the member's slot number to the leader's column, which gives 14
  // for troop 6.
  EXPECT_EQ(mlog.moves[1].col, 8 + 6) << "each member takes its own place";
  EXPECT_EQ(mlog.moves[2].troop, 9);
  EXPECT_EQ(mlog.moves[2].state, B_BEWEGEN);
}

TEST_F(Microcode, AMapEventActsWithTheFigureInItsCellOrTroopZerosLeader) {
  make_map(20, 20);
  make_troop(0, 1, {{0, 0}}, 50);
  make_troop(8, 1, {{4, 6}}, 60);
  static MapObject objects[3] = {};
  mapObjects = objects;
  mapObjectCapacity = 3;
  // The object's graphicId selects the event, here entry 3.
  objects[2].graphicId = 3;
  set_event(3, Asm().op(OP_TEST_ZEIT_GROESSER, {1}));  // starts the acting troop's timer

  // A cell is passed as the complement of row * width + column: 6 * 20 + 4 = 124 for (4, 6).
  run_microcode(~(6 * 20 + 4), 2);
  EXPECT_EQ(troops[8]->timeTestStart, 10) << "the figure standing in the cell acts";
  run_microcode(~(10 * 20 + 10), 2);
  EXPECT_EQ(troops[0]->timeTestStart, 10) << "an empty cell acts with troop 0's leader";

  troops[0]->timeTestStart = 0;
  run_microcode(~400000, 2);  // off the map: the middle cell, which is empty
  EXPECT_EQ(troops[0]->timeTestStart, 10);
  troops[0]->timeTestStart = 0;
  // The array has three objects, so 7 is out of range, and index 0 stands for no object. Neither
  // call may start the timer.
  run_microcode(~5, 7);  // no such map object
  run_microcode(~5, 0);  // no object at all
  EXPECT_EQ(troops[0]->timeTestStart, 0);
  // The map object globals are shared with other tests, so they go back to empty.
  mapObjects = nullptr;
  mapObjectCapacity = 0;
}

TEST_F(Microcode, CuttingBytesMovesTheRestDownAndShortensOnlyATroopsScript) {
  Asm event = Asm().op(OP_LABEL).raw({1}).op(OP_GOTO, {1, 2}).op(OP_ENDPROC);
  std::vector<uint8_t> bytes = event.bytes();
  // Cuts the five bytes of the GOTO at offset 2. The call returns that offset, where the following
  // instruction now begins.
  EXPECT_EQ(remove_microcode_bytes(-1, bytes.data(), 2, event.size(), 5), 2);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{OP_LABEL, 1, OP_ENDPROC, 0, 0, 0, 0, 0}));
  // Just six bytes lie between offset 2 and the end at 8, so 50 is cut down to 6.
  EXPECT_EQ(remove_microcode_bytes(-1, bytes.data(), 2, 8, 50), 2) << "a count past the end is clipped";
  EXPECT_EQ(bytes, (std::vector<uint8_t>{OP_LABEL, 1, 0, 0, 0, 0, 0, 0}));

  Troop* t = scripted_troop(3, Asm().op(OP_TEST_ZEIT_GROESSER, {3}).op(OP_ENDPROC));
  t->timeTestStart = 77;
  t->timeTestPending = 1;
  // For a troop the used length shrinks as well, from 4 to 1; an event keeps its length and is
  // filled with zeros.
  remove_microcode_bytes(3, t->eventCode.get<uint8_t>(), 0, 4, 3);
  EXPECT_EQ(script_of(3), (std::vector<uint8_t>{OP_ENDPROC}));
  EXPECT_EQ(t->timeTestStart, 0) << "a script that began with a time test loses its timer";
  EXPECT_EQ(t->timeTestPending, 0);
}

TEST_F(Microcode, TroopScriptsRunOnlyForALivingActiveRegimentWithABuffer) {
  Troop* t = scripted_troop(3, Asm().op(OP_GOTO, {1, 1}));
  // The conditions are broken one at a time and restored before the next: an inactive script, a
  // troop without figures, then actor numbers that name no troop script.
  t->hasEventCode = 0;
  run_microcode(3, 1);
  t->hasEventCode = 1;
  t->figureCount = 0;
  run_microcode(3, 1);
  t->figureCount = 1;
  run_microcode(850, 1);
  run_microcode(-2, 0);
  EXPECT_TRUE(mlog.moves.empty());
  // The same script does run once everything is in order, so the silence before came from the
  // conditions.
  run_microcode(3, 1);
  EXPECT_EQ(mlog.moves.size(), 1u);
}

TEST_F(Microcode, ScriptPlayersMapToTheSeatsOfANetworkGame) {
  mlog.seatRealms[0] = 3;
  mlog.seatRealms[1] = 5;
  struct Case {
    bool network;
    int number, player;
  };
  // Seats 0 and 1 hold realms 3 and 5, so these numbers become seats 0 and 1. A number that no
  // seat holds passes unchanged, and so does -1, although the empty seat 2 also reports -1.
  const Case cases[] = {{false, 3, 3}, {true, 3, 0}, {true, 5, 1}, {true, 0, 0}, {true, 1, 1}, {true, -1, -1}};
  for (const Case& c : cases) {
    log.network = c.network;
    EXPECT_EQ(map_script_player(c.number), c.player) << c.number << (c.network ? " in a network game" : "");
  }
  // The last case left the network switch on, so script player 1 now finds realm 1 at seat 2.
  mlog.seatRealms[2] = 1;  // a third machine
  EXPECT_EQ(map_script_player(1), 2);
}

TEST_F(Microcode, EveryByteIsAnInstructionExceptTheUnknownOnes) {
  // Zero must stay unknown: it is the filler that cutting leaves behind, not an instruction.
  const auto unknown = [](int b) {
    return b == 0 || b == 68 || (b >= 71 && b <= 86) || (b >= 91 && b <= 93) || (b >= 139 && b <= 246) || b == 255;
  };
  for (int b = 0; b < 256; ++b) EXPECT_EQ(microcode_op(static_cast<uint8_t>(b)) == nullptr, unknown(b)) << b;
}
