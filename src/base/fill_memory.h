// The fill routine for byte buffers and 16-bit pixel areas.
#pragma once

#include <cstddef>
#include <cstdint>

// Fills `length` bytes with the pattern: whole 16-bit units take its low 16 bits, a last odd byte
// its low byte. From 24 bytes on, up to four 16-bit units first bring the address to a multiple
// of 8, then 16-byte blocks take the 32-bit pattern four times.
void fill_memory(void* buffer, uint32_t pattern, size_t length);
