// Reading and writing the blocks that battle-control objects put into a save game: a block opens
// with a tag of its own length, compared without regard to case; a reader that does not find its
// tag puts the file position back to where the tag would have begun.
#pragma once

#include <cstddef>
#include <cstdio>

// Writes `size` bytes; true when all of them were written.
bool write_bytes(std::FILE* file, const void* data, size_t size);
// Reads exactly `size` bytes; false at the end of the file or on an error.
bool read_bytes(std::FILE* file, void* data, size_t size);
// Reads `length` bytes and compares them with `tag` without regard to case. On a mismatch (or a
// short read) the position moves back by the bytes read and the result is false.
bool read_block_tag(std::FILE* file, const char* tag, size_t length);
// Puts the file position back to `position` (a value of ftell).
void rewind_to(std::FILE* file, long position);
