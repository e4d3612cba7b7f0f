// The setting words that menu actions and sliders change, found by name: "SETBITS:", "UNSETBITS:",
// "SETVAL:" and "RANGE:" name one, and records keep it as its row + 1 (0 none).
#pragma once

#include <atomic>
#include <cstdint>

struct MenuVariable {
  const char* name;              // a given name matches when it begins with this one (any case)
  std::atomic<uint32_t>* flags;  // one of the two is set
  std::atomic<int32_t>* value;

  uint32_t get() const;
  void set(uint32_t v) const;
  void set_bits(uint32_t bits) const;    // single atomic operation
  void clear_bits(uint32_t bits) const;  // single atomic operation
};

constexpr int kMenuVariableCount = 10;
// The names of the run-flag and interface-flag words.
inline constexpr char kRunFlagsVariable[] = "RunFlags";
inline constexpr char kUiFlagsVariable[] = "UiFlags";

// The first variable whose name the given name begins with, in table order; null for none.
const MenuVariable* find_menu_variable(const char* name);
// The row + 1 of find_menu_variable's answer (0 for none), as records keep it.
int32_t menu_variable_ref(const char* name);
// The variable of a stored row + 1; null for 0 or a value outside the table.
const MenuVariable* menu_variable_at(int32_t ref);
