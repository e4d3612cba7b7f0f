// choose_file: the system's open and save dialogs, remembering the folder of the last choice.

#include <cstdio>

#include "base/text_search.h"
#include "data/hooks.h"
#include "data/system_command.h"

namespace {

constexpr int kFileRoom = 250;
char lastFolder[260] = {};

}  // namespace

// The start folder is stored before the arguments are checked, so it takes effect even when the
// mode is refused or the user cancels.
char* choose_file(char* file, const char* filter, int mode, void* owner, const char* startFolder) {
  if (startFolder) std::snprintf(lastFolder, sizeof lastFolder, "%s", startFolder);
  if (!file || (mode != 0 && mode != 1)) return nullptr;
  FileDialogRequest request{owner,     filter,   1, file, kFileRoom, lastFolder, mode == 0 ? "Load" : "Save",
                            mode == 1, mode == 0};
  if (!dataHooks.runFileDialog(&request)) return nullptr;
  std::snprintf(lastFolder, sizeof lastFolder, "%s", file);
  // Cutting at the last backslash leaves the folder: "D:\games\one.ghs" becomes "D:\games". The
  // caller's file keeps the full path.
  if (char* cut = find_last_char(lastFolder, '\\')) *cut = 0;
  return file;
}

const char* last_chosen_folder() { return lastFolder; }

void reset_chosen_folder() { lastFolder[0] = 0; }
