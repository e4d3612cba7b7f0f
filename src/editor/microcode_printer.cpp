#include "editor/microcode_printer.h"

#include <cstring>

#include "battle/control/microcode_ops.h"

namespace {

std::string operand_list(const uint8_t* p, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    if (i > 0) s += ',';
    s += std::to_string(microcode_operand(p + 2 * i));
  }
  return s;
}

const char* formation_name(int16_t bits) {
  for (const FormationName& f : kFormationNames)
    if (f.bit == bits) return f.name;
  return nullptr;
}

// Appends the line(s) of one instruction; false when the walk must end there.
bool print_instruction(const MicrocodeOp& op, const uint8_t* code, size_t length, size_t pos, size_t size,
                       std::string& out) {
  const uint8_t* p = code + pos + 1;  // first operand
  switch (op.layout) {
    case MicrocodeLayout::Patrol: {
      const int n = microcode_operand(p);
      out += op.keyword;
      for (int i = 0; i < n; ++i) {
        if (i > 0) out += '-';
        out += operand_list(p + 2 + 4 * i, 2);
      }
      break;
    }
    case MicrocodeLayout::Formation: {
      const char* name = formation_name(microcode_operand(p));
      if (name == nullptr) return true;  // no formation bit: nothing to print
      out += op.keyword;
      out += name;
      break;
    }
    case MicrocodeLayout::Munition:
      out += op.keyword;
      out += microcode_operand(p) == 1 ? "FEUER" : "NORMAL";
      break;
    case MicrocodeLayout::Shot: out += op.keyword + operand_list(p, 2) + '-' + operand_list(p + 4, 2); break;
    case MicrocodeLayout::TextStart:
      out += op.keyword;
      out += '\n';
      // The stored text up to its 0 (the size keeps it inside the code).
      out += std::string(reinterpret_cast<const char*>(p + 2), strnlen(reinterpret_cast<const char*>(p + 2), size - 3));
      break;
    case MicrocodeLayout::InfoText:
      out += op.keyword + operand_list(p, 5) + '\n';
      out += reinterpret_cast<const char*>(p + 10);  // ends inside the code: the size says so
      break;
    case MicrocodeLayout::Label: out += op.keyword + std::to_string(static_cast<int8_t>(*p)); break;
    case MicrocodeLayout::Jump: {
      // The label number stands in the byte after the target LABEL's opcode.
      const int target = microcode_operand(p);
      if (target < 0 || static_cast<size_t>(target) + 1 >= length) return false;
      out += op.keyword + std::to_string(static_cast<int8_t>(code[target + 1]));
      break;
    }
    case MicrocodeLayout::Plain: out += op.keyword + operand_list(p, op.operands); break;
    case MicrocodeLayout::GameOrder: return false;
  }
  out += '\n';
  return true;
}

}  // namespace

std::string print_microcode(const uint8_t* code, size_t length) {
  std::string out;
  size_t pos = 0;
  while (pos < length && code[pos] != 0) {
    const size_t size = instruction_size(code, length, pos);
    const MicrocodeOp* op = microcode_op(code[pos]);
    if (size == 0 || op->keyword == nullptr) break;
    if (!print_instruction(*op, code, length, pos, size, out)) break;
    pos += size;
  }
  return out;
}
