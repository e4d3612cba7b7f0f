// The campaign script (".kmp"): its header builds the starting armies with their units, items and
// gold, the shop groups, the map picture and the campaign screen's menu; its "Position:" blocks are
// compiled into the positions (position_compiler.h). Reads through CScriptStream, so a loose file
// of the script folders wins over the built-in copy.
#pragma once

#include <cstdint>

class CCampaign;

// The map picture's sides at most (pixels).
constexpr int32_t kMaxMapSide = 8192;

// Reads the whole script into the campaign (positionCount starts at 0); the entry position's last
// definition becomes current. Unknown header lines are skipped; a 101st "Position:" block is
// reported and skipped. False when the script cannot be opened.
bool load_campaign_script(CCampaign& campaign, const char* fileName);

// Reads an uncompressed 24-bit TGA (rows from the bottom up) into the campaign's map picture on its
// heap in the display's pixel format. The header's size is stored even when the picture is refused:
// a run-length type, another depth, a side of 0 or above kMaxMapSide, or rows missing from the file.
// The pixel rows follow the 18-byte header directly. False when no picture was made.
bool load_campaign_map(CCampaign& campaign, const char* fileName);
