/*
 * Opens the file chooser for one pattern and hands back a path only after it was confirmed, is not
 * empty and fits the caller's buffer.
 */
#include "ui/menu/save_chooser.h"

#include <cstdio>
#include <cstring>

#include "base/registry.h"
#include "data/hooks.h"
#include "platform/sys/paths.h"

bool choose_save_file(const char* title, const char* pattern, bool typing, char* path, size_t size) {
  FileChooserRequest request{};
  std::snprintf(request.title, sizeof request.title, "%s", title);
  std::snprintf(request.filter, sizeof request.filter, "%s", pattern);
  read_registry_string("GH2_SAVEGAMES", request.path);
  plat::set_current_dir(request.path);
  request.mode = typing ? 1 : 0;
  if (!dataHooks.runFileChooser(&request) || request.path[0] == '0' || request.path[0] == '\0') return false;
  const size_t length = strnlen(request.path, sizeof request.path);
  // An equal length is refused too, since the NUL needs a byte: 259 characters fit in 260.
  if (length >= size) return false;
  std::memcpy(path, request.path, length + 1);
  return true;
}
