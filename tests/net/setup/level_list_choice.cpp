// The menus' level path set as a level list sets it; a file of its own, since the campaign header
// that keeps the path and the level file header name their path sizes alike.
#include <cstdio>

#include "campaign/campaign.h"

namespace setuptest {

void choose_in_level_list(const char* path) { std::snprintf(selectedLevelPath, sizeof selectedLevelPath, "%s", path); }

}  // namespace setuptest
