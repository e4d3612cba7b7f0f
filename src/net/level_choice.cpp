// The menus' level path, kept by the campaign library (whose path size differs from the level
// file's, so the two headers stay in separate files).
#include "campaign/campaign.h"
#include "net/setup_shared.h"

const char* menus_level_choice() { return selectedLevelPath; }
