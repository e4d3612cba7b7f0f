#include "editor/autosave.h"

#include <string>

#include "editor/editor_options.h"
#include "editor/editor_paths.h"
#include "editor/hooks.h"
#include "editor/map_file.h"

void autosave_map() {
  if (!autosaveOn) return;
  enter_data_folder("");
  editorHooks.setStatusText(0, "Autosave...");
  // Named by the whole path, so that a start folder that cannot be entered never sends the backup
  // into whichever folder a file dialog left current.
  save_map_file(startFolder + "\\" + kAutosaveFileName);
  editorHooks.setStatusText(0, "Bereit");
}
