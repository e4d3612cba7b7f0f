/*
 * Holds the folder globals and takes paths apart as plain text; only enter_data_folder touches the
 * file system.
 */
#include "editor/editor_paths.h"

#include "platform/sys/paths.h"

std::string startFolder;
std::string mapFolder;
std::string libraryFolder;
std::string levelFolder;
std::string imageFolder;
std::string graphicsFolder;
std::string artFolder;
std::string saveFolder;

size_t file_name_start(std::string_view path) {
  const size_t sep = path.find_last_of("\\/");
  return sep == std::string_view::npos ? 0 : sep + 1;
}

void reset_editor_paths() {
  for (std::string* folder :
       {&startFolder, &mapFolder, &libraryFolder, &levelFolder, &imageFolder, &graphicsFolder, &artFolder, &saveFolder})
    folder->clear();
}

bool enter_data_folder(std::string_view name) {
  std::string folder = startFolder;
  folder += '\\';
  folder += name;
  return plat::set_current_dir(folder);
}

std::string replace_extension(std::string_view path, std::string_view extension) {
  const size_t dot = path.rfind('.');
  std::string result(path);
  // A dot before the file name belongs to a folder: with "MAP", "a.b\level" becomes
  // "a.b\level.MAP", while "level.old" keeps its dot and becomes "level.MAP".
  if (dot == std::string_view::npos || dot < file_name_start(path))
    result += '.';
  else
    result.resize(dot + 1);
  result += extension;
  return result;
}
