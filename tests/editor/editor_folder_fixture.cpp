/*
 * Moves each test into its own start folder and back, and reads and writes files there.
 */
#include "editor_folder_fixture.h"

#include <fstream>
#include <sstream>

#include "editor/reset.h"

namespace fs = std::filesystem;

// The old folder is remembered before the change, or there would be nothing to go back to.
EditorFolderTest::EditorFolderTest() : oldFolder_(fs::current_path()), state_{reset_editor_state} {
  fs::create_directories(start());
  fs::current_path(start());
}

EditorFolderTest::~EditorFolderTest() { fs::current_path(oldFolder_); }

void EditorFolderTest::write(const std::string& relative, const std::string& content) const {
  home.write("start/" + relative, content);
}

std::string EditorFolderTest::read(const std::string& relative) const {
  // Binary mode keeps line ends as they are.
  std::ifstream in(start() / relative, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}
