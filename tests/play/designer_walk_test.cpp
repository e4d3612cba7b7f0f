// A level designer's way from a new map to the game: the editor makes a map of the size the
// deployment needs, paints a river with the tile palette, sets trees from the object palette and a
// troop of each of two realms from the unit palette, gives the parties their realms, writes a
// victory condition in the mission's own event code, saves, quits, opens the document again and
// compiles it into the game's level folder; the game then offers the level in its list, with its
// enemy, size and preview, goes through the army camp to the deployment of the placed troops on the
// painted map and into the battle there, which the victory condition decides.
//
// The editor's points are in its main window (palettes and menus lie over it at fixed places); its
// dialogs are windows of their own, found by their titles.
#include "paths.h"

namespace play {

namespace {

namespace editor {

// The main window after the document was opened again: the painted river, the trees and the two
// troops. The status bar names the cell under the pointer.
inline const Screen reopened{"designer_editor_reopened", {{450, 340, 530, 340}}, {{0, 680, 1004, 38}}, false, false};

// The menu "Datei" and its entries.
constexpr Point datei{25, 8};
constexpr Point neu{51, 29};
constexpr Point oeffnen{56, 51};
constexpr Point speichern_unter{86, 73};
constexpr Point level_compilieren{91, 165};
constexpr Point groesse_aendern{80, 209};
constexpr Point missionsparameter{90, 252};
constexpr Point beenden{60, 277};
// The palettes' next item (right of the current one, which stands in the middle) and the unit
// palette's view button.
constexpr Point next_tile{220, 144};
constexpr Point tree{120, 310};
constexpr Point swordsmen{123, 484};
constexpr Point unit_views{165, 425};
constexpr Point armee{300, 425};
constexpr Point orks{410, 447};
// "Levelgröße ändern": the fields "Rechts" and "Unten" and OK.
constexpr Point rechts{159, 78};
constexpr Point unten{159, 106};
constexpr Point size_ok{51, 134};
// "Globale Missionsparameter", in the dialog: the page "Startbedingungen", the realm and gold of
// party 1, the realm of party 2; the page "Microcode" with its text; OK.
constexpr Point startbedingungen{178, 24};
constexpr Point microcode{416, 24};
constexpr Point microcode_text{320, 260};
constexpr Point party_one_realm{120, 86};
constexpr Point party_one_gold{125, 240};
constexpr Point party_two_realm{323, 86};
constexpr Point mission_ok{623, 528};
// Resting on the status bar: no cell under the pointer, no tool bar button lit.
constexpr Point resting{600, 705};

}  // namespace editor

namespace screens_of_the_level {

inline const Screen level_list{"designer_level_list", {{20, 90, 666, 64}, {700, 700, 324, 68}}};
inline const Screen army_camp{"designer_army_camp", {{0, 0, 1024, 60}, {780, 430, 140, 60}}};
// Masked as the demo levels' deployment (screens.h).
inline const Screen deployment{
    "designer_deployment", {{0, 700, 1024, 68}}, {{480, 8, 530, 28}, {226, 516, 384, 240}, {634, 516, 386, 240}}};

// The battle on the designer's map: the river, the trees and the player's troop in the view. The
// computer's troop by the river closes up in the first seconds and the victory condition's message
// comes within seconds: both places are masked, and the clock with its corner, the wind's arrow
// and the minimap's picture as in the demo levels' battle.
inline const Screen battle{"designer_battle",
                           {{8, 20, 100, 100}, {100, 20, 220, 330}},
                           {{0, 0, 112, 22},
                            {880, 28, 100, 56},
                            {870, 0, 154, 22},
                            {985, 22, 39, 78},
                            {320, 0, 160, 110},
                            {350, 245, 326, 277},
                            screens::kMinimapPicture}};
inline const Screen battle_won{"designer_battle_won", {{360, 260, 300, 250}}, screens::kMessageSurround, true, false};
inline const Screen evaluation{
    "designer_evaluation", {{0, 0, 1024, 80}, {800, 690, 224, 78}}, screens::kEvaluationFigures};

}  // namespace screens_of_the_level

void start_editor(Seat& s) {
  s.start({}, {}, config().editor);
  // The start-up window shows while the data load; the palettes come with the main window.
  s.look_at("Kacheln", 90s, false);
  s.look_at_main();
}

void menu(Seat& s, Point entry) {
  s.click(editor::datei);
  s.click(entry);
}

// Answers the editor's question box with its default button.
void answer_yes(Seat& s, const std::string& step) {
  s.look_at("GrimEd");
  s.press("Return");
  s.look_at_main();
  step_passed(step);
}

void quit_editor(Seat& s, const std::string& step) {
  menu(s, editor::beenden);
  answer_yes(s, "Wirklich beenden?");
  s.expect_closed(step, 10000ms);
}

void fill_field(Seat& s, Point field, const std::string& text) {
  s.click(field);
  s.chord({"Control_L", "a"});
  s.type(text);
}

void make_the_level(Seat& s) {
  start_editor(s);
  menu(s, editor::neu);
  answer_yes(s, "Wirklich neu?");
  // The deployment shows 68 x 54 cells at least.
  menu(s, editor::groesse_aendern);
  s.look_at("Levelgr\303\266\303\237e \303\244ndern");
  fill_field(s, editor::rechts, "68");
  fill_field(s, editor::unten, "54");
  s.click(editor::size_ok);
  s.look_at_main();
  // Water, two items right of the grass the palette starts on, painted across row 1.
  s.click(editor::next_tile);
  s.click(editor::next_tile);
  s.drag({510, 410}, {890, 410});
  s.click(editor::tree);
  s.click({690, 470});
  s.click({770, 510});
  // A troop of the people, then one of the orcs.
  s.click(editor::swordsmen);
  s.click({610, 590});
  s.click(editor::unit_views);
  s.click(editor::armee);
  s.hover({editor::orks.x, editor::armee.y});
  s.click(editor::orks);
  s.click(editor::swordsmen);
  s.click({850, 440});
  // A new document leaves every party neutral and without gold: party 1 plays the people with gold
  // for the army camp, party 2 the orcs.
  menu(s, editor::missionsparameter);
  s.look_at("Globale Missionsparameter");
  s.click(editor::startbedingungen);
  s.click(editor::party_one_realm);
  s.type("Imperium");
  s.press("Return");
  fill_field(s, editor::party_one_gold, "3000");
  s.click(editor::party_two_realm);
  s.type("Orks");
  s.press("Return");
  // The victory condition of party 1, in the event code the battle runs at its start: to hold out
  // for a time, here no minute, so that the battle is won at the first beat of its clock.
  s.click(editor::microcode);
  s.click(editor::microcode_text);
  s.type("MINIMUM_ZEIT:1,0");
  s.click(editor::mission_ok);
  s.look_at_main();
}

}  // namespace

TEST_F(Walk, a_designer_makes_a_level_in_the_editor_and_plays_it) {
  if (config().editor.empty()) GTEST_SKIP() << "the editor is not built";
  walk([&] {
    Seat& s = seat();
    make_the_level(s);
    menu(s, editor::speichern_unter);
    s.look_at("Speichern unter");
    s.type("Eigenland");
    s.press("Return");
    s.look_at_main();
    quit_editor(s, "the editor quits");

    start_editor(s);
    menu(s, editor::oeffnen);
    s.look_at("\303\226ffnen");
    s.type("Eigenland.map");
    s.press("Return");
    s.look_at_main();
    s.hover(editor::resting);
    s.see(editor::reopened, 30s);
    menu(s, editor::level_compilieren);
    s.look_at("Speichern unter");
    s.press("Return");
    s.look_at_main();
    quit_editor(s, "the editor quits after compiling");

    // The new level comes first in the list, by its name.
    paths::to_main_menu(s);
    s.click(buttons::einzelspiel);
    s.click(buttons::first_level);
    s.hover(buttons::resting);
    s.see(screens_of_the_level::level_list);
    s.click(buttons::schlacht_beginnen);
    s.hover(buttons::resting);
    s.see(screens_of_the_level::army_camp);
    s.click(buttons::camp_fertig);
    s.hover(buttons::resting);
    s.see(screens_of_the_level::deployment);

    // The battle on the painted map, which party 1 wins by the victory condition (both troops live).
    s.click(buttons::deployment_start);
    s.hover(buttons::battle_resting);
    s.see(screens_of_the_level::battle);
    s.see(screens_of_the_level::battle_won);
    s.click(buttons::message_ok);
    s.hover(buttons::resting);
    s.see(screens_of_the_level::evaluation);
  });
}

}  // namespace play
