// Compiling several documents in one go from a list: each line names a ".MAP" document and the level
// file to write, separated by blanks. A line without two names is skipped, and so is a line whose
// document cannot be loaded (no level is written from the document loaded before it).
#pragma once

#include <string>

// The number of levels written; -1 when the list cannot be read.
int batch_compile_levels(const std::string& listPath);
