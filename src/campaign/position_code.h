// The byte code of a campaign position: the opcodes, the decision record's head, and a bounded
// view of one command that the interpreter and the listing read operands through. Every command
// starts with its opcode and its length (a signed byte; 0: the 16-bit length at 2); a zero opcode
// is the end mark. Numbers are 16-bit little-endian, texts zero-terminated.
#pragma once

#include <cstddef>
#include <cstdint>

enum CampaignOpcode : uint8_t {
  OP_END = 0,
  OP_BATTLE = 1,          // kind 1 int16 level, 2 level name, 3 other name
  OP_SEQUENCE = 2,        // kind 1 int16, 2 file name
  OP_GOTO_POSITION = 3,   // kind 1 int16 id, 2 decision, 3 battle result, 4 name
  OP_GOTO_LABEL = 4,      // kind 1 int16 label, 2 decision, 3 battle result
  OP_DECISION = 5,        // DecisionHead and its texts (long form)
  OP_POSITION_LABEL = 6,  // int16 label at 2
  OP_UNITS_TO_ARMY = 7,   // kind, count, army, int16 type (kind 1), unit name
  OP_ITEMS_TO_ARMY = 8,   // kind, count, army, int16 item id (kind 1) or item name (kind 2)
  OP_INFO = 9,            // text at 2
  OP_END_TURN = 10,
  OP_ACTIVE_ARMY = 11,      // army at 2
  OP_ORDER_OF_DAY = 12,     // kind 1 int16, 2 text
  OP_GOLD = 13,             // int16 amount at 2; army at 4 (length 6) or 6 (length 8)
  OP_UNIT_FROM_REALM = 14,  // army at 2, int16 type at 3
  OP_REALM_TO_REALM = 15,   // realm codes at 2 and 3
  OP_REMOVE_REALM = 16,     // realm code at 2
  OP_REST_TO_ARMY = 17,     // army at 2
  OP_GAME_OVER = 18,
  OP_SHOP_GROUP = 19,    // long form: name at 4, then 88-byte ShopEntry records
  OP_DELETE_GROUP = 20,  // name at 2
  OP_ALL_ITEMS_GONE = 21,
  OP_DELETE_GROUP_UNITS = 22,  // name at 2
  OP_DELETE_ARMY_UNIT = 23,    // int16 type at 2
  OP_DELETE_UNIT = 24,         // int16 type at 2
};

// The kind byte of commands that take a number or a word.
enum : uint8_t {
  CK_NUMBER = 1,
  CK_DECISION = 2,  // jumps: the decision; battles and sequences: a file name
  CK_RESULT = 3,    // jumps: the battle result; battles: another level name
  CK_NAME = 4,
};

// The head of a decision record; the texts follow from byte 20. Offsets count from the record's
// first byte; 0 marks an answer that is missing.
struct DecisionHead {
  uint8_t opcode;          // +0 OP_DECISION
  uint8_t shortLength;     // +1 0: the long form
  uint16_t length;         // +2 the whole record
  int16_t yesTarget;       // +4
  int16_t noTarget;        // +6
  int32_t questionOffset;  // +8
  int32_t yesOffset;       // +12
  int32_t noOffset;        // +16
};
static_assert(sizeof(DecisionHead) == 20);
static_assert(offsetof(DecisionHead, yesTarget) == 4 && offsetof(DecisionHead, questionOffset) == 8);
static_assert(offsetof(DecisionHead, noOffset) == 16);

// The longest short-form command (the length byte is signed).
constexpr int kMaxShortCommand = 127;

// One command of a position's code, read with bounds: every operand must lie inside the code.
struct CodeCommand {
  const uint8_t* code = nullptr;
  int32_t codeSize = 0;
  int32_t at = 0;      // offset of the opcode
  int32_t length = 0;  // the whole command

  // The command at `offset`: false at the end mark, and for a length below 2 (below 4 in the long
  // form) or one that runs past the code. `*broken` tells the two apart.
  static bool Read(const uint8_t* code, int32_t codeSize, int32_t offset, CodeCommand* out, bool* broken);

  uint8_t opcode() const { return code[at]; }
  // Operands at an offset from the opcode; false past the code's end.
  bool Byte(int32_t offset, int32_t* value) const;
  bool Int16(int32_t offset, int32_t* value) const;
  // A text whose zero lies inside the code, else null.
  const char* Text(int32_t offset) const;
};
