// The campaign's state back to its start: the campaign reset and its raw head, positions, screen
// menu and statistics cleared, the next level forgotten and the installed steps back to defaults.
#pragma once

void reset_campaign_state();
