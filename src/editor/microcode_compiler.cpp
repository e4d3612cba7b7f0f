/*
 * Translates event text to byte code in one pass over the lines, followed by a pass that resolves
 * the jumps. Each line is matched against the instruction table, and the layout of the entry found
 * picks the routine that reads the operands and writes the bytes; text blocks take further lines
 * from the same reader. Jumps are first written with their label number, because the label may
 * stand further down. compile_microcode runs the same compiler as compile_event_text, but into a
 * buffer of its own that replaces the event slot only on success.
 */
#include "editor/microcode_compiler.h"

#include <array>
#include <optional>
#include <string>

#include "battle/control/microcode_ops.h"
#include "editor/editor_document.h"
#include "editor/event_code_writer.h"
#include "editor/event_text.h"

namespace {

// The operand text of a line that the instruction's keyword or short form begins, or nothing.
std::optional<std::string_view> match_line(const MicrocodeOp& op, std::string_view line) {
  if (op.match == MicrocodeMatch::Prefix) return match_keyword_or_short(line, op.keyword, op.shortForm);
  // match_keyword_to_colon returns 0 for a match, so this gives up only when neither spelling
  // fits.
  if (match_keyword_to_colon(line, op.keyword) != 0 &&
      (op.shortForm == nullptr || match_keyword_to_colon(line, op.shortForm) != 0))
    return std::nullopt;
  // Operands begin after the last colon. Without a colon rfind gives npos, and npos + 1 is 0, so
  // the whole line is taken.
  return line.substr(line.rfind(':') + 1);
}

// The integer at text[i] (0 when there is none); moves i past it.
int32_t take_number(std::string_view text, size_t& i) {
  // event_number returns only the value, so the steps below pass over the blanks, sign and digits:
  // in " -12,5" i moves 4 characters, to the comma.
  const int32_t value = event_number(text.substr(i));
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return value;
}

// Reads a point "column,row" at text[i]; a missing row is 0. Moves i past what it read.
void read_point(std::string_view text, size_t& i, int32_t& col, int32_t& row) {
  col = take_number(text, i);
  row = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i >= text.size() || text[i] != ',') return;
  ++i;
  row = take_number(text, i);
}

// Moves i past the dash that separates two points; false when no dash follows.
bool skip_to_dash(std::string_view text, size_t& i) {
  while (i < text.size() && text[i] == ' ') ++i;
  if (i >= text.size() || text[i] != '-') return false;
  // Just one dash is taken, so a second one is the sign of the next column: "3,4--5,6" reads as
  // 3,4 and -5,6.
  ++i;
  return true;
}

class Compiler {
 public:
  Compiler(std::string_view text, std::vector<uint8_t>& code, int32_t base)
      : in_{text, 0}, code_(code), out_(code, kMaxMicrocodeSize), base_(base) {
    // -1 means not defined; 0 would not do, as a label can stand at offset 0.
    labels_.fill(-1);
  }

  int run() {
    code_.clear();
    std::string line;
    while (read_event_line(in_, line) > 0) {
      // The first entry that matches wins, so where one keyword begins another, the order of the
      // table decides.
      for (const MicrocodeOp& op : kMicrocodeOps) {
        if (op.keyword == nullptr) continue;
        const std::optional<std::string_view> operands = match_line(op, line);
        if (!operands) continue;
        if (!emit(op, *operands)) return kCompileFailed;
        break;
      }
      if (out_.overflowed()) return too_long();
    }
    // The terminator can itself be the byte too many, hence a second test of the limit.
    out_.byte(0);
    if (out_.overflowed()) return too_long();
    if (!fix_jumps()) return kCompileFailed;
    return code_.size() <= 1 ? kCompileEmpty : kCompileStored;
  }

 private:
  int too_long() {
    microcode_error("Code l\344nger als " + std::to_string(kMaxMicrocodeSize) + " Bytes!");
    return kCompileFailed;
  }

  bool emit(const MicrocodeOp& op, std::string_view operands) {
    switch (op.layout) {
      case MicrocodeLayout::Patrol: return patrol(operands);
      case MicrocodeLayout::Formation: return formation(operands);
      case MicrocodeLayout::Munition:
        out_.instruction(op.code, {starts_with_nocase(operands, "FEUER") ? 1 : 0});
        return true;
      case MicrocodeLayout::Shot: return shot(op.code, operands);
      case MicrocodeLayout::TextStart: return text_block();
      case MicrocodeLayout::InfoText: return info_text(operands);
      case MicrocodeLayout::Label: return label(operands);
      case MicrocodeLayout::Jump: return jump(op.code, operands);
      case MicrocodeLayout::Plain:
      case MicrocodeLayout::GameOrder: break;
    }
    if (op.operands > 0 && !check_param_count(operands, op.operands)) return false;
    out_.byte(op.code);
    std::string_view rest = operands;
    for (int i = 0; i < op.operands; ++i) {
      out_.int16(event_number(rest));
      rest = after_comma(rest);
    }
    return true;
  }

  // Opcode, the count, then each point; points after the first follow a dash.
  bool patrol(std::string_view operands) {
    // The count follows the one-byte opcode and is known only after the last point, so a 0 holds
    // its place. "3,4-5,6" gives count 2 and four 16-bit numbers, 11 bytes in all. Empty operands
    // still give one point, 0,0.
    const size_t countAt = out_.pos() + 1;
    out_.instruction(OP_PATROUILLE, {0});
    int32_t count = 0;
    size_t i = 0;
    do {
      int32_t col = 0;
      int32_t row = 0;
      read_point(operands, i, col, row);
      out_.int16(col);
      out_.int16(row);
      ++count;
    } while (skip_to_dash(operands, i) && !out_.overflowed());
    if (!out_.overflowed()) out_.patch16(countAt, count);
    return true;
  }

  bool formation(std::string_view operands) {
    for (const FormationName& f : kFormationNames) {
      if (starts_with_nocase(operands, f.name)) {
        out_.instruction(OP_FORMATION, {f.bit});
        return true;
      }
    }
    return true;  // no formation of that name: the line gives nothing
  }

  // Start point, a dash, target point; a line without the target aims at 0,0.
  bool shot(uint8_t opcode, std::string_view operands) {
    if (!check_param_count(operands, 2)) return false;
    size_t i = 0;
    int32_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    read_point(operands, i, c0, r0);
    if (skip_to_dash(operands, i)) read_point(operands, i, c1, r1);
    out_.instruction(opcode, {c0, r0, c1, r1});
    return true;
  }

  // The following lines, each with a line feed, up to a line "TEXT_ENDE...", an empty line or the end.
  bool text_block() {
    const size_t lengthAt = out_.pos() + 1;
    out_.instruction(OP_TEXT_START, {0});
    // The length counts from here, without its own two bytes but with the line feeds and the final
    // 0: a single line "AB" gives 4.
    const size_t textAt = out_.pos();
    std::string line;
    while (read_event_line(in_, line) > 0 && !starts_with_nocase(line, "TEXT_ENDE")) {
      out_.text(line);
      out_.byte('\n');
    }
    out_.byte(0);
    if (!out_.overflowed()) out_.patch16(lengthAt, static_cast<int32_t>(out_.pos() - textAt));
    return true;
  }

  // Five operands, then the following lines up to "INFO_TEXT_ENDE", an empty line or the end.
  bool info_text(std::string_view operands) {
    if (!check_param_count(operands, 5)) return false;
    std::string_view rest = operands;
    out_.byte(OP_INFO_TEXT);
    for (int i = 0; i < 5; ++i) {
      out_.int16(event_number(rest));
      rest = after_comma(rest);
    }
    std::string line;
    // Unlike TEXT_ENDE, this end mark must be the whole line. No length is stored, so the 0
    // written after the loop is what ends the text.
    while (read_event_line(in_, line) > 0 && !equals_nocase(line, "INFO_TEXT_ENDE")) {
      out_.text(line);
      out_.byte('\n');
    }
    out_.byte(0);
    return true;
  }

  // Shared by labels and jumps. The range keeps the number a valid index of labels_ and lets it
  // fit in one byte.
  bool label_number(std::string_view operands, int32_t& number) {
    if (!check_param_count(operands, 1)) return false;
    number = event_number(operands);
    if (number >= 0 && number <= kMaxMicrocodeLabel) return true;
    microcode_error("Label " + std::to_string(number) + " liegt nicht zwischen 0 und " +
                    std::to_string(kMaxMicrocodeLabel) + "!");
    return false;
  }

  bool label(std::string_view operands) {
    int32_t number = 0;
    if (!label_number(operands, number)) return false;
    const size_t at = out_.pos();
    out_.byte(OP_LABEL);
    out_.byte(static_cast<uint8_t>(number));
    // Records where the LABEL opcode stands. A number defined twice keeps its last place, even for
    // jumps between the two, since jumps are resolved at the end.
    if (!out_.overflowed()) labels_[number] = static_cast<int32_t>(at);
    return true;
  }

  bool jump(uint8_t opcode, std::string_view operands) {
    int32_t number = 0;
    if (!label_number(operands, number)) return false;
    if (jumpCount_ == kMaxMicrocodeJumps) {
      microcode_error("Mehr als " + std::to_string(kMaxMicrocodeJumps) + " Spr\374nge!");
      return false;
    }
    out_.byte(opcode);
    // Taken after the opcode, so the entry points at the operand that fix_jumps replaces.
    if (!out_.overflowed()) jumps_[jumpCount_++] = static_cast<int32_t>(out_.pos());
    out_.int16(number);
    return true;
  }

  // Replaces each jump's label number by its label's offset plus the base.
  bool fix_jumps() {
    for (int i = 0; i < jumpCount_; ++i) {
      const size_t at = static_cast<size_t>(jumps_[i]);
      const int number = code_[at];  // label numbers are 0..127: the low byte holds them
      if (labels_[number] < 0) {
        microcode_error("Label " + std::to_string(number) + " ist nicht definiert!");
        return false;
      }
      // Added in 64 bits so that a large base can't overflow before the test. A label at offset
      // 100 with base 8192 gives 8292; the limit is 32767 because the operand is a signed 16-bit
      // number.
      const int64_t target = int64_t{labels_[number]} + base_;
      if (target > INT16_MAX) {
        microcode_error("Sprungziel " + std::to_string(target) + " liegt hinter 32767!");
        return false;
      }
      out_.patch16(at, target);
    }
    return true;
  }

  EventTextReader in_;
  std::vector<uint8_t>& code_;
  EventCodeWriter out_;
  int32_t base_;
  std::array<int32_t, kMaxMicrocodeLabel + 1> labels_{};
  std::array<int32_t, kMaxMicrocodeJumps> jumps_{};
  int jumpCount_ = 0;
};

}  // namespace

int compile_event_text(std::string_view text, std::vector<uint8_t>& code, int32_t base) {
  return Compiler(text, code, base).run();
}

int compile_microcode(int32_t slot, std::string_view text, int32_t base) {
  if (slot < 0 || slot >= kEventSlots) return kCompileFailed;
  // A local buffer, so that a failed or empty result leaves the slot's old code in place.
  std::vector<uint8_t> code;
  const int result = compile_event_text(text, code, base);
  if (result == kCompileStored) {
    code.shrink_to_fit();
    editorDoc.events[slot] = std::move(code);
  }
  return result;
}
