// The file list of a list box: the names of the files that match its pattern, sorted without regard
// to case, in an items buffer of the menu heap; level files (".gh2") filtered by the play mode, and
// those the loader would refuse left out.
#pragma once

#include "ui/menu/menu_records.h"

enum class FileList {
  UNCHANGED,  // no file matched: the items from before stay
  REBUILT,
  KEPT,  // same play mode and pattern as the last rebuilt list: the items stay as they are
};

// Rebuilds the list's items from its `file` pattern. The names are counted first and the buffer
// sized for them; a name that no longer fits (the folder grew in between) is left out.
FileList rebuild_file_list(MenuListBox* list);

// Whether a level file of that name is listed in the play mode (Shift held shows the single
// player's hidden levels); names of other files always are.
bool level_listed(const char* name, int32_t mode, bool shift);
