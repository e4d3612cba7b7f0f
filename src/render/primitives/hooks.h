// What the 2D primitives call in the libraries above them: the colour-bank loader reads the game's
// open archives. The game program wires every hook at start-up; until then every archive counts
// as closed.
#pragma once

#include <cstdint>

struct PrimitivesHooks {
  // The archive's data file mapped whole, its byte size in *size; null when the archive (named by
  // its data file's base name) is not open or its data file is not mapped.
  const uint8_t* (*mappedArchiveData)(const char* archive, uint64_t* size);
  // Reads up to `length` bytes at `offset` of the archive's open data file into dst; the number of
  // bytes read, or -1 when the data file is not open.
  int64_t (*readArchiveData)(const char* archive, uint64_t offset, void* dst, uint64_t length);
};
extern PrimitivesHooks primitivesHooks;

// Every hook back to its default.
void reset_primitives_hooks();
