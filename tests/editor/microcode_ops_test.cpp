/*
 * Checks the table of event instructions and the two functions that read it: the lookup by opcode
 * and the measuring of one instruction in a buffer. Opcodes and keywords must be unique, fixed
 * sizes must agree with the operand counts, and the measured size must never reach past the
 * buffer's end.
 */
#include "battle/control/microcode_ops.h"

#include <cstring>
#include <set>

#include <gtest/gtest.h>

namespace {

// insert() reports false for a value already in the set, which exposes duplicates. Opcodes without
// a keyword are left out of that check. The lookup must return the table's own entry, and null for
// numbers without one, among them the terminating 0.
TEST(MicrocodeOpsTest, EveryOpcodeHasOneEntryAndEveryKeywordIsUnique) {
  std::set<int> codes;
  std::set<std::string> keywords;
  for (const MicrocodeOp& op : kMicrocodeOps) {
    EXPECT_TRUE(codes.insert(op.code).second) << int(op.code);
    if (op.keyword != nullptr) {
      EXPECT_TRUE(keywords.insert(op.keyword).second) << op.keyword;
    }
    EXPECT_EQ(microcode_op(op.code), &op);
  }
  for (int code : {0, 68, 71, 86, 91, 93, 139, 200, 246, 255}) EXPECT_EQ(microcode_op(code), nullptr) << code;
}

// In these layouts an operand takes two bytes after the opcode byte, so two operands give 1 + 2 *
// 2 = 5.
TEST(MicrocodeOpsTest, FixedSizesFollowTheOperandCount) {
  for (const MicrocodeOp& op : kMicrocodeOps) {
    if (op.layout == MicrocodeLayout::Plain || op.layout == MicrocodeLayout::Formation ||
        op.layout == MicrocodeLayout::Munition || op.layout == MicrocodeLayout::Shot ||
        op.layout == MicrocodeLayout::Jump) {
      EXPECT_EQ(op.size, 1 + 2 * op.operands) << int(op.code);
    }
  }
  // The settled encodings: party and minutes, item and area.
  EXPECT_EQ(microcode_op(OP_ZEIT_LIMIT)->operands, 2);
  EXPECT_EQ(microcode_op(OP_ZEIT_LIMIT)->size, 5);
  EXPECT_EQ(microcode_op(OP_DING_RETTEN)->operands, 2);
  EXPECT_EQ(microcode_op(OP_DING_RETTEN)->size, 5);
  EXPECT_EQ(microcode_op(116)->size, 5);  // MINIMUM_ZEIT
  EXPECT_EQ(microcode_op(OP_LABEL)->size, 2);
  EXPECT_EQ(microcode_op(124)->size, 8);  // the game's advance-and-attack order
}

struct SizeCase {
  const char* what;
  std::vector<uint8_t> code;
  size_t pos;
  size_t size;
};

// A size of 0 means that no whole instruction starts at the position. PATROUILLE takes 3 bytes and
// 4 per point, so 2 points give 11; a count of 3 would need 15.
TEST(MicrocodeOpsTest, InstructionSizeStaysInsideTheBuffer) {
  const SizeCase cases[] = {
      {"GOTO", {1, 3, 0, 4, 0, 0}, 0, 5},
      {"GOTO cut short", {1, 3, 0, 4}, 0, 0},
      {"position at the end", {1, 3, 0, 4, 0}, 5, 0},
      {"the terminating 0", {0}, 0, 0},
      {"no instruction", {200, 0}, 0, 0},
      {"PATROUILLE of 2 points", {2, 2, 0, 1, 0, 2, 0, 3, 0, 4, 0}, 0, 11},
      {"PATROUILLE with a count past the end", {2, 3, 0, 1, 0, 2, 0, 3, 0, 4, 0}, 0, 0},
      {"PATROUILLE with a negative count", {2, 0xFF, 0xFF, 0}, 0, 0},
      {"PATROUILLE without its count", {2, 1}, 0, 0},
      {"TEXT_START of 3", {50, 3, 0, 'a', '\n', 0}, 0, 6},
      {"TEXT_START with a negative length", {50, 0xFD, 0xFF, 0}, 0, 0},
      {"INFO_TEXT", {133, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'x', 0}, 0, 13},
      {"INFO_TEXT without its 0", {133, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'x'}, 0, 0},
      {"INFO_TEXT cut in its operands", {133, 1, 0, 0}, 0, 0},
      {"LABEL", {254, 7}, 0, 2},
      {"second instruction", {18, 7, 2, 0}, 1, 3},
  };
  for (const SizeCase& c : cases) EXPECT_EQ(instruction_size(c.code.data(), c.code.size(), c.pos), c.size) << c.what;
}

}  // namespace
