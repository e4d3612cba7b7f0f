/*
 * Decodes one command at a time from a position's code and reads its operands within bounds. Read
 * must succeed first, as the other methods count from the `at` it sets. They test against the end
 * of the code, not the command's length.
 */
#include "campaign/position_code.h"

#include <cstring>

bool CodeCommand::Read(const uint8_t* code, int32_t codeSize, int32_t offset, CodeCommand* out, bool* broken) {
  *broken = false;
  if (!code || offset < 0 || offset >= codeSize || code[offset] == OP_END) return false;
  // A length byte missing at the code's end counts as 0xFF, which is -1 and thus broken.
  int32_t length = static_cast<int8_t>(offset + 1 < codeSize ? code[offset + 1] : 0xFF);
  bool ok = length >= 2;
  if (length == 0) {
    ok = offset + 3 < codeSize;
    // Low byte first: 0x2C, 0x01 gives 300.
    if (ok) length = static_cast<int16_t>(code[offset + 2] | code[offset + 3] << 8);
    ok = ok && length >= 4;
  }
  if (!ok || length > codeSize - offset) {
    *broken = true;
    return false;
  }
  *out = CodeCommand{code, codeSize, offset, length};
  return true;
}

bool CodeCommand::Byte(int32_t offset, int32_t* value) const {
  if (offset < 0 || offset >= codeSize - at) return false;
  *value = code[at + offset];
  return true;
}

bool CodeCommand::Int16(int32_t offset, int32_t* value) const {
  if (offset < 0 || offset + 1 >= codeSize - at) return false;
  *value = static_cast<int16_t>(code[at + offset] | code[at + offset + 1] << 8);
  return true;
}

const char* CodeCommand::Text(int32_t offset) const {
  if (offset < 0 || offset >= codeSize - at) return nullptr;
  const char* text = reinterpret_cast<const char*>(code + at + offset);
  const size_t room = static_cast<size_t>(codeSize - at - offset);
  return std::memchr(text, 0, room) ? text : nullptr;
}
