#include "editor/editor_config.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "editor/editor_ini.h"
#include "editor/editor_paths.h"
#include "platform/sys/paths.h"
#include "platform/sys/settings.h"

const char* const editorRegistryKey = "SOFTWARE\\Velmora Software GmbH\\Grimhold 2";

namespace {

// The folder of a data value: the value and a backslash; empty when the value is missing. The
// stored bytes count up to their first zero, whatever type the value has.
std::string data_folder(const char* name) {
  char buffer[kEditorPathSize];
  uint32_t size = sizeof buffer;
  if (!plat::settings::read_value(editorRegistryKey, name, buffer, &size)) return {};
  const size_t length = strnlen(buffer, size);
  return std::string(buffer, length) + "\\";
}

}  // namespace

void read_editor_paths() {
  startFolder = plat::current_dir();
  std::vector<uint8_t> ini;
  if (plat::read_file(kEditorIniName, ini)) {
    read_editor_ini(std::string_view(reinterpret_cast<const char*>(ini.data()), ini.size()));
  } else {
    mapFolder = libraryFolder = levelFolder = imageFolder = startFolder;
  }
  graphicsFolder = data_folder("GH2_GRF");
  artFolder = data_folder("GH2_ART");
  saveFolder = data_folder("GH2_SAVE");
}
