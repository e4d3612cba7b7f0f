// The printer of event code: turns byte code back into the event language, one line per
// instruction with its long keyword and decimal operands, so that compiling the text gives the same
// bytes again. Texts are followed by an empty line, which ends their block when compiled.
//
// The walk stops at the terminating 0, at the end of the stored length, at a byte that is no
// instruction the editor writes, and at an instruction that does not end inside the code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string print_microcode(const uint8_t* code, size_t length);
