// The path joiner used for every folder-relative file name.
#pragma once

constexpr int JOIN_PATH_SIZE = 256;

// Folder, a backslash when the folder is not empty and does not already end with one, and name, in
// one shared buffer that is valid until the next call (not thread-safe; callers copy the result).
// A result longer than 255 characters is cut there.
const char* join_path(const char* folder, const char* name);
