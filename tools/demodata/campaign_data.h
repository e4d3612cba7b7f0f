// The demo set's campaign: the script "imperium1.kmp" (one army of the first realm with gold and
// items, a shop group, five positions: the departure, the story on the map and a decision, the
// battle of "1_1", the won and the lost branch, each ending the campaign), its map picture and its
// story sequence, an animation script that draws the march on the map.
#pragma once

#include <string>
#include <vector>

#include "testdata/editor_dataset.h"
#include "testdata/texture_files.h"

namespace demodata {

constexpr const char* kCampaignScript = "imperium1.kmp";
// The menu that shows the campaign screen.
constexpr const char* kCampaignScreen = "KAMPAGNE";
// The positions' titles, as the campaign screen shows them.
constexpr const char* kDepartureTitle = "Der Aufbruch";
constexpr const char* kCrossroadsTitle = "Am Scheideweg";
constexpr const char* kBattleTitle = "Die Schlacht am Grenzfluss";
constexpr const char* kVictoryTitle = "Sieg am Grenzfluss";
constexpr const char* kDefeatTitle = "Niederlage am Grenzfluss";
// The decision's question and answers.
constexpr const char* kDecisionQuestion = "Die Orks stehen am Grenzfluss. Wie wollt Ihr ihn \374berqueren?";
constexpr const char* kDecisionFord = "\334ber die Furt";
constexpr const char* kDecisionBridge = "\334ber die Br\374cke";

// The script's lines (code page 1252, no line ends).
std::vector<std::string> campaign_script_lines();
// The story sequence: the march drawn on the map.
std::vector<std::string> campaign_story_lines();
// The map: a 24-bit picture of land, the river and the roads, rows bottom first.
testdata::TestTga campaign_map();

// Adds the script and the story to "Scripts/" and the map to the data folder.
void add_campaign(testdata::DatasetFiles& files);

}  // namespace demodata
