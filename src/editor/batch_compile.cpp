#include "editor/batch_compile.h"

#include <sstream>
#include <vector>

#include "editor/level_compiler.h"
#include "editor/map_file.h"
#include "platform/sys/paths.h"

int batch_compile_levels(const std::string& listPath) {
  std::vector<std::string> lines;
  if (!plat::read_text_lines(listPath, lines)) return -1;
  int written = 0;
  for (const std::string& line : lines) {
    std::istringstream names(line);
    std::string document, level;
    if (!(names >> document >> level)) continue;
    if (load_map_file(document) && compile_level(level)) ++written;
  }
  return written;
}
