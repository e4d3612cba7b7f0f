// The data file that the editor's start-up could not find, so that the failed start can name it.
// The readers of the game data note a file they could not read; a file that exists is not kept (it
// is damaged, not missing). The first missing file since the last reset is kept, as an absolute
// path of the host.
#pragma once

#include <string>

void note_missing_data(const std::string& path);
// Empty when no file was noted.
const std::string& missing_data();
void reset_missing_data();
