// A level designer's way from a new map to the game: the editor makes a map of the size the
// deployment needs, paints a river with the tile palette, sets trees from the object palette and a
// troop of each of two realms from the unit palette, gives the parties their realms, writes a
// victory condition as a tile event, saves, quits, opens the document again and compiles it into
// the game's level folder; the game then offers the level in its list, with its enemy, size and
// preview, and goes through the army camp to the deployment of the placed troops on the painted map.
//
// The editor's points are in its main window (palettes and menus lie over it at fixed places); its
// dialogs are windows of their own, found by their titles.
#include "paths.h"

namespace play {

namespace {

namespace editor {

// The main window after the document was opened again: the painted river, the trees, the two
// troops and the red outline of the cell with the event. The status bar names the cell under the
// pointer.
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
// The tool bar's tile mode, the palettes' next item (right of the current one, which stands in the
// middle) and the unit palette's view button.
constexpr Point tile_mode{47, 34};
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
// party 1, the realm of party 2, OK.
constexpr Point startbedingungen{178, 24};
constexpr Point party_one_realm{120, 86};
constexpr Point party_one_gold{125, 240};
constexpr Point party_two_realm{323, 86};
constexpr Point mission_ok{623, 528};
// "Kachelevent editieren": OK, in the dialog.
constexpr Point event_ok{282, 168};
// Resting on the status bar: no cell under the pointer, no tool bar button lit.
constexpr Point resting{600, 705};

}  // namespace editor

namespace screens_of_the_level {

inline const Screen level_list{"designer_level_list", {{20, 90, 666, 64}, {700, 700, 324, 68}}};
inline const Screen army_camp{"designer_army_camp", {{0, 0, 1024, 60}, {780, 430, 140, 60}}};
// Masked as the demo levels' deployment (screens.h).
inline const Screen deployment{
    "designer_deployment", {{0, 700, 1024, 68}}, {{480, 8, 530, 28}, {226, 516, 384, 240}, {634, 516, 386, 240}}};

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
  s.click(editor::mission_ok);
  s.look_at_main();
  // The victory condition of party 1: kill every enemy.
  s.click(editor::tile_mode);
  s.click({890, 610}, 3);
  s.click({968, 666});
  s.look_at("Event -1 editieren auf Kachel 10x7");
  s.type("SI_PRI:1,1");
  s.press("Return");
  s.type("T_P:100");
  s.press("Return");
  s.type("SI_END");
  s.click(editor::event_ok);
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
    menu(s, editor::beenden);
    answer_yes(s, "Wirklich beenden?");
    s.expect_closed("the editor quits", 10000ms);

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
    menu(s, editor::beenden);
    answer_yes(s, "Wirklich beenden?");
    s.expect_closed("the editor quits after compiling", 10000ms);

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
  });
}

}  // namespace play
