// The position language: compile_campaign_position reads the body of one "Position:" block of a
// campaign script up to "Positionsende" and stores its byte code (position_code.h) in the code
// pool; print_campaign_position turns the code back into a listing for the campaign screen.
#pragma once

#include <cstdint>

class CampaignPosition;
class CCampaign;
class CScriptStream;

// One position's compiled code at most; a command that would not fit is refused with a report.
constexpr int kPositionCodeLimit = 4096;
// The question of a decision at most (characters).
constexpr int kQuestionLength = 1023;
// The listing at most, its zero included.
constexpr int kListingSize = 4096;

// Reads the lines up to "Positionsende" and sets the position's code. Unknown lines and unknown unit
// type names are reported with their line number and skipped; at the end of the script without
// "Positionsende" the position keeps no code.
void compile_campaign_position(CampaignPosition& position, CScriptStream& stream, CCampaign& campaign);

// The listing: "<id>  <title>", then one line a command with "->" before the command that runs
// next. One shared buffer, overwritten by the next call.
const char* print_campaign_position(const CampaignPosition& position, const CCampaign& campaign);
