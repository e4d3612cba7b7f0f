// The screens the walks meet and the places a player clicks on them: window pixels of the
// 1024 × 768 layout (the demo set's menu script places the menus' elements).
#pragma once

#include "walk.h"

namespace play::screens {

// Menus drawn from the menu script: a title line, the background picture and their buttons.
inline const Screen main_menu{"main_menu", {{360, 28, 304, 32}, {372, 228, 282, 370}}};
// Drawn over the main menu's background picture.
inline const Screen campaign_menu{"campaign_menu", {{360, 28, 304, 32}, {372, 292, 282, 114}}, {}, true, false};
inline const Screen difficulty{"difficulty", {{312, 250, 400, 260}}, {}, true, false};
// The story's march is drawn step by step: the map is looked at once the march has ended.
inline const Screen campaign_story{"campaign_story", {{0, 680, 200, 88}}};
// Drawn over the campaign map of the story before it.
// The decision stops the map's scroll to the next position wherever it stood: the map round the
// box is not compared.
inline const Screen campaign_decision{
    "campaign_decision",
    {{0, 680, 200, 88}},
    {{20, 20, 984, 218}, {20, 530, 984, 130}, {20, 238, 268, 292}, {736, 238, 268, 292}},
    true,
    false};
inline const Screen campaign_briefing{"campaign_briefing", {{600, 700, 424, 68}}};
inline const Screen campaign_won_branch{"campaign_won_branch", {{0, 680, 200, 88}}};
inline const Screen level_list{"level_list", {{20, 90, 666, 64}, {700, 700, 324, 68}}};
inline const Screen options{"options", {{112, 100, 800, 268}, {432, 700, 160, 40}}};
// The library: the tabs and the way back; masked where the rippling surface's edges move.
inline const Screen library{
    "library", {{20, 20, 990, 30}, {820, 714, 140, 36}}, {{0, 0, 1024, 20}, {960, 0, 64, 768}, {0, 700, 1024, 68}}};
inline const Screen multiplayer{"multiplayer", {{360, 28, 304, 32}, {372, 228, 282, 114}}, {}, true, false};
inline const Screen own_connection{"own_connection", {{360, 28, 304, 32}, {372, 292, 282, 114}}, {}, true, false};
// The network menus share one background picture.
inline const Screen host_setup{"host_setup", {{360, 28, 304, 32}, {400, 300, 250, 90}}, {}, true, false};
inline const Screen network_level_list{"network_level_list", {{20, 90, 666, 64}, {700, 700, 324, 68}}};
inline const Screen host_setup_with_level{"host_setup_with_level", {{360, 28, 304, 32}, {400, 300, 250, 190}}};
inline const Screen join_setup{"join_setup", {{360, 28, 304, 32}, {400, 300, 250, 40}}, {}, true, false};
inline const Screen seat_menu{"seat_menu", {{100, 60, 824, 130}}};
inline const Screen lobby_login{"lobby_login", {{262, 300, 500, 82}, {262, 450, 500, 40}}, {}, true, false};
inline const Screen lobby_new_user{"lobby_new_user", {{262, 250, 500, 132}, {262, 450, 500, 40}}, {}, true, false};
// The lobby: its player list, the chat line at the bottom (masked where the clock and the
// server's news may change) and the column of buttons on the right.
inline const Screen lobby{"lobby", {{780, 80, 200, 400}}};
// The battle's evaluation: the figures of each side hang on how long the battle ran (masked); the
// titles, the rows' names and each side's "Gewonnen" or "Verloren" are compared.
inline const std::vector<Rect> kEvaluationFigures = {{190, 178, 390, 270}, {190, 618, 300, 24}};
inline const Screen evaluation{"evaluation", {{0, 0, 1024, 80}, {800, 690, 224, 78}}, kEvaluationFigures};
inline const Screen evaluation_lost{"evaluation_lost", evaluation.probes, kEvaluationFigures};

// The game's own screens.
inline const Screen army_camp{"army_camp", {{0, 0, 1024, 60}, {780, 430, 140, 60}}};
// The camp's shop: its popup of categories opened beside the shop button, then the offers of the
// chosen category in its place; the camp after a purchase.
inline const Screen camp_shop_categories{"camp_shop_categories", {{269, 443, 250, 144}}, {}, true, false};
inline const Screen camp_shop_offers{"camp_shop_offers", {{269, 443, 250, 144}}, {}, true, false};
// The camp again, drawn over itself, with the bought unit's tile in the roster.
inline const Screen army_camp_after_a_purchase{
    "army_camp_after_a_purchase", {{0, 0, 1024, 60}, {780, 430, 140, 60}}, {}, true, false};
// The offers of a category, in its golden "camp_shop_<name>"; the camp with a unit of each category.
inline Screen camp_shop_category(const std::string& name) {
  return {"camp_shop_" + name, camp_shop_offers.probes, {}, true, false};
}
inline const Screen army_camp_with_a_unit_of_each_category{
    "army_camp_with_a_unit_of_each_category", army_camp_after_a_purchase.probes, {}, true, false};
// The deployment may open with the pointer still on "Fertig"'s place, over a tool button, and keep
// that button's tooltip in its title line and the troop cards' frames a pixel down until the
// pointer moves over its own buttons: both are masked.
inline const Screen deployment{
    "deployment", {{0, 700, 1024, 68}}, {{480, 8, 530, 28}, {226, 516, 384, 240}, {634, 516, 386, 240}}};
// The battle: the view of the map with the compass at the top left, the clock at the top right
// and the minimap at the bottom right (shown from the start; M hides it), the pointer resting over
// the compass. The troops and what they do move: the view round the interface, the
// minimap's picture, the corner above the clock, the clock's day and night and the tip of the
// wind's arrow (the wind turns) are masked.
inline const std::vector<Rect> kBattleViewMasks = {{0, 0, 112, 22},      {880, 28, 100, 56}, {112, 0, 665, 768},
                                                   {777, 0, 93, 705},    {870, 0, 154, 22},  {985, 22, 39, 78},
                                                   {870, 100, 154, 605}, {0, 120, 112, 648}};
inline const Rect kMinimapPicture{956, 714, 68, 54};
inline std::vector<Rect> battle_masks(std::vector<Rect> more = {}) {
  more.insert(more.end(), kBattleViewMasks.begin(), kBattleViewMasks.end());
  return more;
}
inline const Screen battle{"battle", {{8, 20, 100, 100}}, battle_masks({kMinimapPicture})};
// Paused (Space): the battle as it stood, with the pause's band at the bottom left; drawn over the
// running battle, not a screen of its own. The compass's wind needle stands wherever the pause
// caught it (the wind turns while the battle runs); it and the pointer over it are masked.
inline const Screen battle_paused{
    "battle_paused",
    {{8, 20, 100, 100}},
    battle_masks({kMinimapPicture, {0, 705, 946, 63}, {12, 22, 52, 78}, {70, 80, 42, 40}}),
    true,
    false};
// The same battle loaded from its save in a new start of the game and paused. A save holds no
// scroll position: the view starts at the map's top-left corner, with the fort.
inline const Screen battle_loaded{"battle_loaded", battle_paused.probes, battle_paused.masks, true, false};
// The command bar's popups open beside the pointer, which rests over the compass: the compass and
// the popup down to its bottom edge are compared, the battle round them is masked.
inline std::vector<Rect> popup_masks(int bottom) {
  return {{0, 0, 112, 22},   {0, 120, 112, 648},  {112, 0, 912, 84},
          {112, 84, 4, 684}, {292, 84, 732, 684}, {116, bottom, 176, 768 - bottom}};
}
// The battle's menu (Esc).
inline const Screen battle_menu{"battle_menu", {{116, 84, 176, 114}}, popup_masks(198), true, false};
// Ctrl+Q: the menu's end page, "Beenden" and "Weiterspielen", where the menu stood.
inline const Screen battle_quit_question{"battle_quit_question", {{116, 84, 176, 58}}, popup_masks(142), true, false};
// The message at the battle's end over the battle as it ended.
inline const std::vector<Rect> kMessageSurround = {
    {0, 0, 1024, 250}, {0, 520, 1024, 248}, {0, 250, 350, 270}, {674, 250, 350, 270}};
inline const Screen battle_won{"battle_won", {{360, 260, 300, 250}}, kMessageSurround, true, false};
// The file chooser over the paused battle (saving) or the options (loading): the battle round the
// box is masked.
inline const std::vector<Rect> kFileChooserSurround = {
    {0, 0, 1024, 144}, {0, 644, 1024, 124}, {0, 144, 202, 500}, {822, 144, 202, 500}};
inline const Screen save_dialog{"save_dialog", {{212, 154, 600, 480}}, kFileChooserSurround, true, false};
inline const Screen load_dialog{"load_dialog", {{212, 154, 600, 480}}, {}, true, false};
inline const Screen quit_question{"quit_question", {{312, 300, 400, 200}}, {}, true, false};

}  // namespace play::screens

namespace play::buttons {

// The main menu's column.
inline constexpr Point kampagne{512, 253};
inline constexpr Point einzelspiel{512, 317};
inline constexpr Point mehrspieler{512, 381};
inline constexpr Point optionen{512, 445};
inline constexpr Point bibliothek{512, 509};
inline constexpr Point spiel_beenden{512, 573};
// Where the pointer rests while a screen is looked at: on no button.
inline constexpr Point resting{980, 740};

// The campaign menu and what follows a new campaign.
inline constexpr Point neue_kampagne{512, 317};
inline constexpr Point first_difficulty{512, 318};
// The difficulty list marks the last row the pointer was over; the click that opens it lands on
// a row, so the walk passes over this one before it rests, whenever the list appears.
inline constexpr Point easy_difficulty{512, 265};
inline constexpr Point first_story_row{512, 275};
inline constexpr Point campaign_weiter{95, 720};
inline constexpr Point decision_ford{512, 430};
inline constexpr Point briefing_start{664, 732};

// The level list.
inline constexpr Point first_level{300, 182};
inline constexpr Point second_level{300, 226};
inline constexpr Point schlacht_beginnen{790, 732};
inline constexpr Point level_list_zurueck{960, 732};

// The army camp, the deployment's start button and the evaluation.
inline constexpr Point camp_fertig{850, 460};
inline constexpr Point camp_shop{227, 443};
// A row of the shop's popup, which opens 42 pixels right of the click on the shop button.
inline constexpr Point shop_row(int i) { return {330, 443 + 18 * i + 9}; }
inline constexpr Point deployment_start{979, 489};
inline constexpr Point message_ok{512, 465};
inline constexpr Point question_ok{440, 465};
inline constexpr Point evaluation_weiter{904, 720};
// The file chooser: its confirming button ("Speichern", "Laden") and the first row of its list.
inline constexpr Point file_chooser_confirm{441, 588};
inline constexpr Point file_chooser_first_row{300, 229};
// Where the pointer rests in the battle: over the compass, where no troop walks past it.
inline constexpr Point battle_resting{85, 95};
// "Beenden", the first row of the menu's end page beside the resting pointer.
inline constexpr Point battle_beenden{180, 103};

// Options: the twelve switches (two columns of six; the last, the difficulty, only shows the
// campaign's choice), the two sliders and the way back.
inline constexpr Point option_switch(int i) { return {i % 2 == 0 ? 307 : 717, 119 + 46 * (i / 2)}; }
inline constexpr Rect option_switch_text(int i) { return {i % 2 == 0 ? 112 : 522, 100 + 46 * (i / 2), 390, 38}; }
inline constexpr Point music_slider_at(int x) { return {x, 440}; }
inline constexpr Point effects_slider_at(int x) { return {x, 478}; }
inline constexpr Point options_zurueck{512, 720};

// The library: a tab for each of the six books, paging and the way back.
inline constexpr Point book_tab(int i) { return {100 + 166 * i, 35}; }
inline constexpr Point page_back{50, 732};
inline constexpr Point page_on{120, 732};
inline constexpr Point library_zurueck{890, 732};

// The network menus.
inline constexpr Point internet{512, 250};
inline constexpr Point eigene_verbindung{512, 317};
inline constexpr Point spiel_eroeffnen{512, 317};
inline constexpr Point spiel_beitreten{512, 381};
inline constexpr Point menu_zurueck{512, 718};
inline constexpr Point host_starten{525, 470};
inline constexpr Point join_address{600, 215};
inline constexpr Point join{525, 320};
inline constexpr Point lobby_name{612, 316};
inline constexpr Point lobby_password{612, 366};
inline constexpr Point neuer_benutzer{382, 470};
inline constexpr Point lobby_login{642, 470};
inline constexpr Point new_user_name{612, 266};
inline constexpr Point new_user_password{612, 316};
inline constexpr Point new_user_password_again{612, 366};
inline constexpr Point anlegen{382, 470};
inline constexpr Point lobby_chat_line{370, 696};
inline constexpr Point lobby_disconnect{880, 450};
inline constexpr Point level_wahlen{525, 320};
inline constexpr Point network_level_ok{760, 732};

}  // namespace play::buttons
