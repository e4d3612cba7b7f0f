// Reading and writing the blocks that battle-control objects put into a save game: a block opens
// with a tag of its own length, compared without regard to case; a reader that does not find its
// tag puts the file position back to where the tag would have begun. The save game keeps its file
// in memory, so a block's writer and reader also run over memory streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

// Writes `size` bytes; true when all of them were written.
bool write_bytes(std::FILE* file, const void* data, size_t size);
// Reads exactly `size` bytes; false at the end of the file or on an error.
bool read_bytes(std::FILE* file, void* data, size_t size);
// Reads `length` bytes and compares them with `tag` without regard to case. On a mismatch (or a
// short read) the position moves back by the bytes read and the result is false.
bool read_block_tag(std::FILE* file, const char* tag, size_t length);
// Puts the file position back to `position` (a value of ftell).
void rewind_to(std::FILE* file, long position);

// Runs a block's writer on a memory stream and appends what it wrote to `out`; false when the
// writer or the stream failed (nothing is appended then).
bool append_block(std::vector<uint8_t>* out, const std::function<bool(std::FILE*)>& write);
// Runs a block's reader (file, refused) over `size` bytes in memory: the bytes it took when it
// read its block, 0 when it did not find its tag, -1 when it refused the block as damaged.
int64_t read_block(const uint8_t* bytes, int64_t size, const std::function<bool(std::FILE*, bool*)>& read);
