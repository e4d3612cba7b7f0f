// Appends event code to a byte buffer: opcodes, little-endian int16 operands, texts. A writer may
// have a capacity; a write that would pass it writes nothing and marks the writer overflowed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

class EventCodeWriter {
 public:
  explicit EventCodeWriter(std::vector<uint8_t>& out, size_t capacity = SIZE_MAX) : out_(out), capacity_(capacity) {}

  size_t pos() const { return out_.size(); }
  bool overflowed() const { return overflowed_; }

  void byte(uint8_t b) {
    if (room(1)) out_.push_back(b);
  }
  void int16(int32_t v) {
    if (!room(2)) return;
    const auto u = static_cast<uint16_t>(v);
    out_.push_back(static_cast<uint8_t>(u));
    out_.push_back(static_cast<uint8_t>(u >> 8));
  }
  // An opcode and its int16 operands.
  void instruction(uint8_t opcode, std::initializer_list<int32_t> operands) {
    if (!room(1 + 2 * operands.size())) return;
    byte(opcode);
    for (int32_t v : operands) int16(v);
  }
  void text(std::string_view s) {
    if (room(s.size())) out_.insert(out_.end(), s.begin(), s.end());
  }
  // Overwrites the int16 at an earlier position.
  void patch16(size_t at, int32_t v) {
    const auto u = static_cast<uint16_t>(v);
    out_[at] = static_cast<uint8_t>(u);
    out_[at + 1] = static_cast<uint8_t>(u >> 8);
  }

 private:
  bool room(size_t n) {
    if (!overflowed_ && n <= capacity_ - out_.size()) return true;
    overflowed_ = true;
    return false;
  }

  std::vector<uint8_t>& out_;
  size_t capacity_;
  bool overflowed_ = false;
};
