// The compiler of the event language: text in, event code into a slot of the document's event
// table. One instruction per line, a keyword at the line's first character, decimal operands
// separated by commas; lines that match no keyword are ignored; an empty line ends the text (inside
// a text block it ends the block). Keywords are tested in the order of kMicrocodeOps.
//
// The code is at most 8192 bytes including its terminating 0. LABEL:n (n 0..127) marks a jump
// target; JUMP, IF_JUMP and IFNOT_JUMP name a label and are stored with the label's byte offset
// plus `base` (the offset at which the caller will place the code inside a larger program). At most
// 256 jumps. A wrong operand count, a label outside 0..127, a jump to a label the text never
// defines, too many jumps, a target past 32767 or code past 8192 bytes show "Fehler im Microcode"
// with the reason; nothing is stored then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

constexpr size_t kMaxMicrocodeSize = 8192;
constexpr int kMaxMicrocodeJumps = 256;
constexpr int kMaxMicrocodeLabel = 127;

enum CompileResult : int {
  kCompileFailed = 0,  // error shown, or no such slot; the slot is unchanged
  kCompileStored = 1,
  kCompileEmpty = 2,  // the text produced no instruction; the slot is unchanged
};

// Compiles `text` into `code` (replacing it; terminating 0 included). Same results as
// compile_microcode; `code` is undefined after a failure.
int compile_event_text(std::string_view text, std::vector<uint8_t>& code, int32_t base = 0);
// Compiles `text` and stores the code in event slot `slot` (0..511) of the document.
int compile_microcode(int32_t slot, std::string_view text, int32_t base = 0);
