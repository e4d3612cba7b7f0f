// Compiling several documents in one go from a list: each line names a ".MAP" document and the level
// file to write, separated by blanks. A line without two names is skipped, and so is a line whose
// document cannot be loaded (no level is written from the document loaded before it). A file that
// holds a zero byte (a document or level picked by mistake) or no line of two names is no list:
// nothing is compiled from it.
#pragma once

#include <string>

struct BatchCompileResult {
  enum class List { read, unreadable, notAList };
  List list = List::read;
  int pairs = 0;    // lines that name a document and a level file
  int written = 0;  // levels written
};

BatchCompileResult batch_compile_levels(const std::string& listPath);
