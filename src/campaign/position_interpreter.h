// The campaign's turns: run_campaign_position runs a position's byte code from where it stopped
// until a command ends the turn; CCampaign::RunPositions (campaign.h) follows the jumps between
// positions and CCampaign::NextTurn is one turn as the menus ask for it. Code that comes from a
// save game is read with bounds: a broken command ends the turn with the open-end report.
#pragma once

#include <cstdint>

class CampaignPosition;
class CCampaign;

// Results of run_campaign_position; 0 or more is the id of the position to jump to.
enum : int32_t {
  RUN_STOP = -1,         // the turn ends (end of turn, battle, open end)
  RUN_END_OF_CODE = -2,  // the code ran out without a stop
  RUN_GAME_OVER = -4,
};

// Commands one run takes at most, and jumps between positions in one turn: a script that loops
// without a stop is ended there with the open-end report.
constexpr int32_t kMaxCommandsPerRun = 100000;
constexpr int kMaxJumpsPerTurn = 1000;

// Runs the position; with `fast` "TurnEnde" does not stop and sequences are recorded, not played.
int32_t run_campaign_position(CampaignPosition& position, CCampaign& campaign, bool fast);

// Reports the position's open end ("Kampagne", "Offenens Ende", its title); RUN_STOP.
int32_t report_open_end(const CampaignPosition& position);

// How a story sequence and a decision are played: an animation script is loaded for the menu loop
// to run, a video plays to its end, and the decision box runs as a modal dialog over the record
// (giving dialogResult). The real players by default; tests record the calls.
extern void (*campaignPlayAnimScript)(const char* file);
extern int (*campaignPlayVideo)(const char* file);
extern int32_t (*campaignDecide)(uint8_t* record);
// The three back to their defaults.
void reset_interpreter_steps();
