// A new campaign as a player starts it: the difficulty, the story, the decision, the briefing, the
// battle won, its evaluation and the next position of the campaign.
#include "paths.h"

namespace play {

TEST_F(Walk, a_new_campaign_to_its_first_battle_and_the_next_position) {
  walk([&] {
    paths::to_main_menu(seat());
    click(buttons::kampagne);
    hover(buttons::resting);
    see(screens::campaign_menu);
    click(buttons::neue_kampagne);
    hover(buttons::easy_difficulty);
    hover(buttons::resting);
    see(screens::difficulty);
    click(buttons::first_difficulty);
    click(buttons::first_story_row);
    hover(buttons::resting);
    see(screens::campaign_story);
    click(buttons::campaign_weiter);
    hover(buttons::resting);
    see(screens::campaign_decision);
    click(buttons::decision_ford);
    hover(buttons::resting);
    see(screens::campaign_briefing);
    click(buttons::briefing_start);
    hover(buttons::resting);
    // The campaign's level, not the single battle's.
    see({"campaign_deployment", screens::deployment.probes, screens::deployment.masks});
    click(buttons::deployment_start);
    hover(buttons::battle_resting);
    // The campaign's level: its own view and minimap.
    see({"campaign_battle", screens::battle.probes, screens::battle.masks});
    chord({"Shift_L", "Control_L", "Alt_L", "s"});
    see(screens::battle_won);
    click(buttons::message_ok);
    hover(buttons::resting);
    see({"campaign_evaluation", screens::evaluation.probes, screens::evaluation.masks});
    click(buttons::evaluation_weiter);
    hover(buttons::resting);
    see(screens::campaign_won_branch);
  });
}

}  // namespace play
