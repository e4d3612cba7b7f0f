// The game's persistent settings: one value under the game's registry key per call. A read changes
// its destination only when a value of that name exists and fits, so callers keep their defaults in
// the destination before reading. Every failure is silent.
#pragma once

#include <cstdint>

extern const char* const registryKeyPath;

constexpr uint32_t REGISTRY_STRING_SIZE = 256;  // a string destination, terminating zero included

void write_registry_dword(const char* name, uint32_t value);
// Writes the text and its terminating zero.
void write_registry_string(const char* name, const char* text);
void write_registry_binary(const char* name, const void* data, uint32_t size);

// Up to 4 bytes into the destination.
void read_registry_dword(const char* name, uint32_t* destination);
// Up to 256 bytes (terminating zero included) into a buffer of REGISTRY_STRING_SIZE characters.
void read_registry_string(const char* name, char* destination);
// Up to `size` bytes into the destination.
void read_registry_binary(const char* name, void* destination, uint32_t size);
