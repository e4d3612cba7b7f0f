/*
 * Turns raw microcode into text and checks it against the expected long forms, or compiles it
 * again and compares the bytes. The round trips send code through print_microcode and then
 * compile_event_text, and their instructions come from kMicrocodeOps, so a new table entry is
 * tested without a case of its own unless instruction_of returns nothing for its layout. The last
 * two tests feed the printer code that is damaged or random.
 */
#include "editor/microcode_printer.h"

#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "battle/control/microcode_ops.h"
#include "editor/microcode_compiler.h"
#include "event_code_support.h"

namespace {

using gh2test::bytes;
using gh2test::operator+;
using gh2test::Bytes;
using gh2test::text;

class MicrocodePrinterTest : public gh2test::EventCodeTest {
 protected:
  static std::string print(const Bytes& code) { return print_microcode(code.data(), code.size()); }

  // Printing the code and compiling the text gives the code again.
  static void expect_round_trip(const Bytes& code, const std::string& what) {
    // The code must end in a 0: the printed text does not show it, but the compiler ends what it
    // stores with one, so a code without it would not compare equal.
    const std::string printed = print(code);
    Bytes again;
    EXPECT_EQ(compile_event_text(printed, again), kCompileStored) << what << "\n" << printed;
    EXPECT_EQ(again, code) << what << "\n" << printed;
  }
};

// One instruction of every opcode that the editor writes, with operands of both signs.
Bytes instruction_of(const MicrocodeOp& op) {
  switch (op.layout) {
    case MicrocodeLayout::Patrol: return bytes({2, 2, 0, 1, 0, 0xFE, 0xFF, 0xFD, 0xFF, 4, 0});
    case MicrocodeLayout::Formation: return bytes({6, 128, 0});
    case MicrocodeLayout::Munition: return bytes({22, 1, 0, 22, 0, 0});
    case MicrocodeLayout::Shot: return bytes({34, 1, 0, 0xFE, 0xFF, 0xFD, 0xFF, 4, 0});
    // The operand counts the text together with its closing 0: three characters and the 0 make 4.
    case MicrocodeLayout::TextStart: return bytes({50, 4, 0}) + text("ab\n") + bytes({0});
    case MicrocodeLayout::InfoText: return bytes({133, 1, 0, 2, 0, 0, 0, 1, 0, 0, 0}) + text("Sieg\n") + bytes({0});
    case MicrocodeLayout::Label:
    case MicrocodeLayout::Jump:
    case MicrocodeLayout::GameOrder: return {};
    case MicrocodeLayout::Plain: break;
  }
  Bytes b{op.code};
  for (int i = 0; i < op.operands; ++i) {
    // The values run from -50 to 149. Opcode 56, for example, gets 392 % 200 - 50 = 142 (bytes
    // 142, 0) and 405 % 200 - 50 = -45 (bytes 0xD3, 0xFF).
    const int v = (op.code * 7 + i * 13) % 200 - 50;
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  }
  return b;
}

TEST_F(MicrocodePrinterTest, EveryInstructionPrintsToTextThatCompilesToTheSameBytes) {
  Bytes all;
  for (const MicrocodeOp& op : kMicrocodeOps) {
    const Bytes one = instruction_of(op);
    if (one.empty()) continue;
    expect_round_trip(one + bytes({0}), op.keyword);
    all = all + one;
  }
  // Labels and jumps: the jump's operand is the offset of its LABEL.
  const Bytes jumps = bytes({254, 5, 253, 0, 0, 252, 0, 0, 251, 0, 0});
  expect_round_trip(jumps + bytes({0}), "jumps");
  // The jumps must stand first, because their operands hold offset 0 of the whole code; behind the
  // other instructions they would no longer point at the LABEL.
  expect_round_trip(jumps + all + bytes({0}), "every instruction in one code");
}

TEST_F(MicrocodePrinterTest, InstructionsPrintInTheirLongForms) {
  EXPECT_EQ(print(bytes({58, 5, 0, 2, 0, 56, 1, 0, 30, 0, 0})), "DING_RETTEN:5,2\nZEIT_LIMIT:1,30\n");
  EXPECT_EQ(print(bytes({2, 2, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0})), "PATROUILLE:1,2-3,4\n");
  EXPECT_EQ(print(bytes({34, 1, 0, 2, 0, 3, 0, 4, 0, 0})), "SCHUSS:1,2-3,4\n");
  EXPECT_EQ(print(bytes({6, 4, 0, 22, 7, 0, 0})), "FORMATION:KEIL\nMUNITION:NORMAL\n");
  EXPECT_EQ(print(bytes({50, 7, 0}) + text("ab\ncd\n") + bytes({0, 51, 0})), "TEXT_START:\nab\ncd\n\nTEXT_ENDE:\n");
  // The label's single byte is signed, so 0xFF prints as -1; the jump to offset 0 prints the
  // number of the label found there.
  EXPECT_EQ(print(bytes({254, 0xFF, 253, 0, 0, 0})), "LABEL:-1\nJUMP:-1\n");
  EXPECT_EQ(print(bytes({35, 1, 0, 2, 0, 52, 37, 0})),
            "SIEG_START_PRIM\304R:1,2\nT\326TE_ALLE_GEGNER_AUS\nSIEG_ENDE\n");
}

TEST_F(MicrocodePrinterTest, ATextEndLineEndsItsBlockAndTheNextLineCompiles) {
  Bytes code;
  ASSERT_EQ(compile_event_text(print(bytes({50, 4, 0}) + text("ab\n") + bytes({0, 51, 1, 3, 0, 4, 0, 0})), code),
            kCompileStored);
  EXPECT_EQ(code, bytes({50, 4, 0}) + text("ab\n") + bytes({0, 51, 1, 3, 0, 4, 0, 0}));
}

TEST_F(MicrocodePrinterTest, PrintingStopsAtWhatItCannotPrint) {
  struct Case {
    const char* what;
    Bytes code;
    std::string printed;
  };
  // 200 and 125 end the printing, so the 19 behind them does not appear. The unknown formation is
  // only left out, and printing goes on with the 18. The empty text has length 0 and not even a
  // closing 0.
  const Case cases[] = {
      {"no instruction", bytes({18, 200, 19, 0}), "FEUER\n"},
      {"a game order", bytes({18, 125, 19, 0}), "FEUER\n"},
      {"no terminating 0", bytes({18, 19}), "FEUER\nANGRIFF\n"},
      {"an instruction cut short", bytes({18, 1, 3, 0}), "FEUER\n"},
      {"a jump out of the code", bytes({18, 253, 50, 0, 0}), "FEUER\n"},
      {"an unknown formation", bytes({6, 3, 0, 18, 0}), "FEUER\n"},
      {"an empty text", bytes({50, 0, 0, 18, 0}), "TEXT_START:\n\nFEUER\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(print(c.code), c.printed) << c.what;
}

TEST_F(MicrocodePrinterTest, RandomBytesAreNeverReadPastTheirLength) {
  // The fixed seed gives the same inputs in every run, so a failure can be repeated.
  std::mt19937 random(66);
  for (int round = 0; round < 3000; ++round) {
    const size_t length = random() % 64;
    // An allocation of exactly the length, so that the sanitizer sees every read past it.
    std::unique_ptr<uint8_t[]> code(new uint8_t[length == 0 ? 1 : length]);
    for (size_t i = 0; i < length; ++i) {
      // Mostly real opcodes, so that walks get far.
      const MicrocodeOp& op = kMicrocodeOps[random() % kMicrocodeOpCount];
      code[i] = random() % 4 == 0 ? op.code : static_cast<uint8_t>(random());
    }
    const std::string printed = print_microcode(code.get(), length);
    Bytes again;
    compile_event_text(printed, again);  // whatever was printed compiles without harm
  }
}

}  // namespace
