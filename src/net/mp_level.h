// The network game's copy of its level's trailer (preview and LevelInfo) with the host's own
// settings laid over it, and the own address text.
#pragma once

#include <cstddef>

#include "data/level_file.h"

// Reads the last 194,300 bytes of the level `name` in the data folder into `out`: the number of
// realm slots in use (2 or 3); 0 when the file cannot be opened, is shorter than the trailer or its
// LevelInfo does not end with "INFO" (the copy then stays as read). With own settings on, the
// copy takes them for the slots in use.
int read_mp_level_trailer(const char* name, LevelTrailer* out);
// The own dotted address; nothing without a transport.
void get_local_ip_text(char* out);

// Whether `name` is a plain file name from a peer: ended within `size` bytes, not empty, without a
// folder, a drive or "..", so that it names a file in the data folder and nothing else.
bool is_plain_level_name(const char* name, size_t size);
// The level `name` in the data folder (`saveDir`) into `out`; false, with `out` empty, when the
// path does not fit. Thread-safe (the receive thread runs beside the timer thread).
bool level_path(char* out, size_t size, const char* name);
