// The lines of the editor's text tables as the editor reads them: each line with its line end
// (LF or CR LF) dropped and cut to 254 characters; a last line without a line end is not used.
#pragma once

#include <string>
#include <vector>

// The lines of `name` in the start folder; false when the file cannot be read.
bool read_table_lines(const std::string& name, std::vector<std::string>& lines);

// Copies `text` into a fixed char field, cut and zero-terminated.
template <size_t N>
void copy_field(char (&field)[N], const std::string& text) {
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  text.copy(field, n);
  field[n] = '\0';
}
