// gh2_demolevels --home DIR LEVEL...: compiles the demo set's map documents ("map/<name>.map" under
// DIR/drive_c/gh2) into its levels ("gh2level/<name>.gh2", each LEVEL a "<name>.gh2") with the
// editor's compiler, the editor's data loaded from the set as the editor loads it when started in
// the set's folder. gh2_demodata runs it after writing the rest of the set; any message of the
// editor fails it. It links the editor and the platform only.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "editor/editor_config.h"
#include "editor/editor_data.h"
#include "editor/hooks.h"
#include "editor/level_compiler.h"
#include "editor/map_file.h"
#include "platform/sys/crt_rand.h"
#include "platform/sys/dialog.h"
#include "platform/sys/paths.h"

namespace {

int editorMessages = 0;

int print_message(const std::string& text, const std::string& caption, uint32_t) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  ++editorMessages;
  return plat::IDOK;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::strcmp(argv[1], "--home") != 0) {
    std::fprintf(stderr, "usage: %s --home DIR LEVEL...\n", argv[0]);
    return 2;
  }
  plat::set_gh2_home(argv[2]);
  std::error_code ec;
  std::filesystem::current_path(std::filesystem::path(argv[2]) / "drive_c" / "gh2", ec);
  if (ec) {
    std::fprintf(stderr, "no demo set under %s\n", argv[2]);
    return 1;
  }
  editorHooks.messageBox = print_message;
  read_editor_paths();
  std::string step;
  if (load_editor_data([&step](const std::string& text) { step = text; }) != 1) {
    std::fprintf(stderr, "the editor's data did not load (at %s)\n", step.c_str());
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    plat::srand(1);
    const std::string level = argv[i];
    const std::string map = "map/" + level.substr(0, level.rfind('.')) + ".map";
    if (!load_map_file(map) || !compile_level("gh2level/" + level) || editorMessages != 0) {
      std::fprintf(stderr, "%s not compiled\n", map.c_str());
      free_editor_data();
      return 1;
    }
  }
  free_editor_data();
  return 0;
}
