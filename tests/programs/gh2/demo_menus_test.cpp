// The demo data set's menus as the game reads them: the script loads whole with its callbacks,
// texts and pictures; and the game, started headless in the set's folder, draws its main menu and
// lists the single battle's levels.
#include <strings.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "core/startup.h"
#include "core/text_table.h"
#include "data/ghlib.h"
#include "demo_game_fixture.h"
#include "demodata/campaign_data.h"
#include "demodata/demo_dataset.h"
#include "demodata/menu_script.h"
#include "platform/sound/mixer.h"
#include "platform/testing/scripted_input.h"
#include "platform/testing/text_recorder.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "programs/gh2/wire_hooks.h"
#include "support/testsupport.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_loader.h"
#include "ui/menu/menu_pictures.h"
#include "ui/menu/menu_records.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/named_actions.h"

namespace {

using demogame::DemoGame;
using demogame::DemoSet;

// The argument of each script line that starts with `keyword`.
std::vector<std::string> arguments_of(const char* keyword) {
  std::vector<std::string> out;
  // Only a match at position 0 counts, so an indented line or a keyword later in the line is
  // passed over. The rest of the line is kept untrimmed.
  for (const std::string& line : demodata::menu_script_lines())
    if (line.rfind(keyword, 0) == 0) out.push_back(line.substr(std::strlen(keyword)));
  return out;
}

// A table's text of the key; a missing key reads as the table's stand-in text.
bool has_text(CTextTable& table, const std::string& key) {
  const char* text = table.GetText(key.c_str());
  return text && text[0] && std::strcmp(text, "Blindtext") != 0;
}

// Pads with leading zeros up to `digits` and never cuts a longer number: ("MT", 7, 3) gives
// "MT007", ("DING", 7) gives "DING7".
std::string numbered(const char* prefix, int n, int digits = 0) {
  std::string number = std::to_string(n);
  while (static_cast<int>(number.size()) < digits) number = "0" + number;
  return prefix + number;
}

// The loading steps are assertions because everything after them reads the tables and menus they
// fill. The later checks are expectations, so one run reports every missing name, key or picture.
TEST_F(DemoSet, TheMenuScriptLoadsEveryMenuWithItsCallbacksTextsAndPictures) {
  ASSERT_EQ(lngTable.Open("deu.lng"), 1);
  ASSERT_EQ(lngTable1.Open("deu1.lng"), 1);
  ASSERT_EQ(lngTable2.Open("deu2.lng"), 1);
  ASSERT_NE(open_lib(&menuLib, "menu.dat", "menu.key", 1), nullptr);
  ASSERT_TRUE(load_menu_script("gh2_1024.srp"));
  EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());

  // Every menu the code enters by name, and the script's own.
  const std::vector<std::string> names = demodata::menu_names();
  // The count catches a menu that was dropped or defined beyond the script's own names. The fixed
  // list below catches a renamed one, which would leave the count unchanged.
  EXPECT_EQ(menuCount, static_cast<int32_t>(names.size()));
  for (const char* name : {"HAUPTMENU",
                           "EINZEL",
                           "MissionBriefing",
                           "MissionAuswertung",
                           "MissionAuswertung_e",
                           "KAMPAGNE",
                           "Kampa_stati",
                           "Kampa_video",
                           "Optionen_kampa",
                           "OPTIONEN",
                           "Armeekauf",
                           "BUECHER",
                           "MULTI",
                           "EIGEN_V",
                           "EIGEN_V_LEVEL",
                           "EIGEN_V_INIT_HOST",
                           "EIGEN_V_INIT_JOIN",
                           "EIGEN_V_MITOHNE",
                           "EIGEN_V_PRESYNC",
                           "EIGEN_V_SYNC",
                           "EIGEN_V_KAUFEN",
                           "I_PREFS",
                           "NET_FORUM",
                           "I_CREATENEWUSER",
                           "I_LOBBY",
                           "I_ROOM",
                           "I_SPIELE",
                           "I_NEUESSPIEL",
                           "I_ALLESPIELER",
                           "I_PROFIL_ANSEHEN",
                           "I_READMAILS",
                           "I_DOWNLOAD",
                           "I_RANGLISTE",
                           "I_NEWS",
                           "I_GETUPDATE"})
    EXPECT_TRUE(menu_defined(name)) << name;
  // "ASK_KAMPAGNE" stands for the campaign's screen menu, which the campaign script names.
  for (const std::string& name : arguments_of("GOSUBMENU:"))
    EXPECT_TRUE(menu_defined(name == "ASK_KAMPAGNE" ? demodata::kCampaignScreen : name)) << name;
  for (const std::string& name : arguments_of("GOTOMENU:")) EXPECT_TRUE(menu_defined(name)) << name;

  // Element callbacks are rows of the table; an action's may also be a named action.
  for (const std::string& name : arguments_of("CALLBACK:"))
    EXPECT_TRUE(find_menu_callback(name.c_str()) || find_named_action(name.c_str()) >= 0) << name;
  // Stricter than the check above: a dialog's name must be a row of the callback table, and a
  // named action does not satisfy it.
  for (const std::string& name : arguments_of("DIALOG:")) EXPECT_TRUE(find_menu_callback(name.c_str())) << name;

  // Every text marker of the script has its text in the first table.
  for (const std::string& line : demodata::menu_script_lines()) {
    // The search for '>' starts at the '<', so a '>' earlier in the line cannot pair with it. Only
    // the first marker of a line is checked.
    const size_t open = line.find('<'), close = line.find('>', open);
    if (open == std::string::npos || close == std::string::npos) continue;
    // For "x<ABC>y", open is 1 and close is 5, so the key is the 3 characters from index 2, "ABC".
    const std::string key = line.substr(open + 1, close - open - 1);
    EXPECT_TRUE(has_text(lngTable, key)) << key;
  }

  // The keys the game's screens look up, each in its table.
  struct Keys {
    CTextTable* table;
    std::vector<std::string> keys;
  };
  // The loops below add keys by index, tables[1] for lngTable1 and tables[2] for lngTable2, so
  // this order must stay as it is.
  std::vector<Keys> tables = {
      {&lngTable, {"OFFEN", "BRUECKE", "STEG", "REICH1", "REICH4", "REICH11"}},
      {&lngTable1,
       {"NAH_K", "FERN_K", "RUEST_K", "UEBER_K", "WERT_K", "INI_K", "FUFA_K", "MO_K", "MAGIE_K", "HP_K", "NAH_L",
        "FERN_L", "RUEST_L", "INI_L", "MO_L", "MAGIE_L", "GROSS_L", "HP_L"}},
      {&lngTable2,
       {"SORTFERN", "SORTGERA", "SORTREIT", "SORTINFR",  "SORTMAGI",  "SORTHELD", "EINVERK", "DINGVERK", "AUFFRISCH",
        "ORDENV",   "ISSPEIC",  "ISLADEN",  "SpielEnde", "KampaEnde", "SpWahl",   "SpSt1",   "SpSt2",    "SpSt3",
        "YOULOSE",  "YOUWIN",   "NIXDUELL", "GEGNER",    "KGROES",    "MISSTY",   "SIGBED",  "ARBEIT",   "UHRZEI",
        "WETTER",   "GEWONNEN", "VERLOREN", "TGEWONNEN", "TVERLOREN", "PAUSE"}},
  };
  // MT000 to MT086 here and MT177 to MT195 next; the numbers between them are not checked.
  for (int n = 0; n <= 86; ++n) tables[1].keys.push_back(numbered("MT", n, 3));
  for (int n = 177; n <= 195; ++n) tables[1].keys.push_back(numbered("MT", n, 3));
  // Only last digits 0 to 4 are used: ZS00 to ZS04, ZS10 to ZS14 and so on up to ZS84, 45 keys in
  // all.
  for (int n = 0; n <= 84; ++n)
    if (n % 10 < 5) tables[1].keys.push_back(numbered("ZS", n, 2));
  for (int n = 1; n <= 61; ++n) tables[1].keys.push_back(numbered("DING", n));
  for (int n = 0; n <= 15; ++n) tables[2].keys.push_back(numbered("AUF_", n));
  // These keys are padded to two digits, HTR01 to HTR13, unlike the AUF_ and WETTER keys around
  // them.
  for (int n = 1; n <= 13; ++n) tables[2].keys.push_back(numbered("HTR", n, 2));
  for (int n = 0; n <= 6; ++n) tables[2].keys.push_back(numbered("WETTER", n));
  for (const Keys& t : tables)
    for (const std::string& key : t.keys) EXPECT_TRUE(has_text(*t.table, key)) << key;

  // The pictures the screens draw by number.
  std::vector<int> entries = {1, 2, 3, 4, 5, 50, 101, 120, 403, 404, 405};
  // Both ends of a range are included: {102, 116} adds 15 entries.
  constexpr int kRanges[][2] = {{102, 116}, {152, 183}, {194, 222}, {250, 260},
                                {300, 376}, {383, 388}, {399, 402}, {7111, 7142}};
  for (const auto& range : kRanges)
    for (int n = range[0]; n <= range[1]; ++n) entries.push_back(n);
  // Counts from 0, so this covers entries 1600 to 1660.
  for (int item = 0; item < 61; ++item) entries.push_back(1600 + item);
  for (int portrait = 1; portrait <= 4; ++portrait) entries.push_back(8100 + portrait);
  for (int n : entries) EXPECT_NE(menu_entry(n), nullptr) << "entry " << n;
  close_lib(&menuLib);
}

// The loader scales only the buttons on an 800-pixel-wide screen: the set's titles are buttons so
// that they stay centred, and the options' sliders lie clear of every button in either mode.
TEST_F(DemoSet, TheTitlesStayCentredAndTheSlidersClearOfTheButtonsInEitherDisplayMode) {
  // The comparisons are strict, so rectangles that only share an edge do not overlap: one with x 0
  // and width 10 is clear of one that starts at x 10.
  const auto overlap = [](const MenuRect& a, const MenuRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  // The loop overwrites these globals, so the old mode is kept here and put back at the end for
  // the tests that follow in the same process.
  const int32_t width = screenWidth, height = screenHeight;
  for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{800, 600}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    // The mode must be set before load_menus, because the loader scales the buttons while it reads
    // the script.
    screenWidth = w;
    screenHeight = h;
    load_menus();
    for (const char* name : {"HAUPTMENU", "KAMPAGNENWAHL", "OPTIONEN"}) {
      SCOPED_TRACE(name);
      const Menu* menu = nullptr;
      for (int32_t i = 0; i < menuCount; ++i)
        if (strcasecmp(menus[i].name.get<const char>(), name) == 0) menu = &menus[i];
      ASSERT_NE(menu, nullptr);
      std::vector<const MenuButton*> buttons;
      std::vector<const MenuSlider*> sliders;
      MenuWalk walk(menu);
      for (MenuElement* e = walk.next(); e; e = walk.next()) {
        if (e->type == MENU_BUTTON) buttons.push_back(reinterpret_cast<const MenuButton*>(e));
        if (e->type == MENU_SLIDER) sliders.push_back(reinterpret_cast<const MenuSlider*>(e));
      }
      ASSERT_FALSE(buttons.empty());
      // The title is taken to be the last button in the menu's walk order. A button added after it
      // in the script would be measured in its place.
      const MenuRect& title = buttons.back()->rect;
      EXPECT_TRUE(buttons.back()->buttonFlags & BUTTON_TEXT);
      EXPECT_EQ(buttons.back()->pictures[0][0], -2) << "the title draws no picture";
      // Compares twice the centre with the screen width, which avoids halves; 2 allows one pixel
      // off. At 1024, a title 400 wide passes at x 312 (difference 0) and at 313 (2), but fails at
      // 314 (4).
      EXPECT_LE(std::abs(2 * title.x + title.w - w), 2) << "the title's centre";
      for (const MenuSlider* slider : sliders) {
        // Sliders are not scaled, so one that ends at x 900 would fit the wide screen and fail on
        // the narrow one.
        EXPECT_LE(slider->rect.x + slider->rect.w, w);
        for (const MenuButton* b : buttons) EXPECT_FALSE(overlap(slider->rect, b->rect)) << b->text;
      }
      if (std::strcmp(name, "OPTIONEN") == 0) {
        // Without this count the slider checks would pass unnoticed on a menu that had lost its
        // sliders.
        EXPECT_EQ(sliders.size(), 2u);
      }
    }
    close_lib(&menuLib);
  }
  screenWidth = width;
  screenHeight = height;
}

// The game runs in WinMain on the test's own thread, while a second thread watches the recorded
// texts and sends the input.
TEST_F(DemoGame, DrawsTheMainMenuAndListsTheSingleBattlesLevels) {
  // Recording starts before the thread and the game do, so the first drawing of the menu is not
  // missed.
  plat::gdi::text_record(true);
  const std::vector<std::string> labels = {"Die Chroniken von Grauwacht",
                                           "Kampagne",
                                           "Einzelspiel",
                                           "Mehrspieler",
                                           "Optionen",
                                           "Bibliothek",
                                           "Spiel beenden"};
  // The player thread writes these and the test reads them only after join, so they need no lock.
  bool mainMenu = false, levelList = false;
  std::set<std::string> listed;
  std::thread player([&] {
    mainMenu = texts_drawn(labels);
    if (mainMenu) {
      plat::input_script({{plat::ScriptEvent::Activate, 1}});  // the window has the focus
      // Cleared before the click, not after it, so that a quick first drawing of the level list
      // cannot be lost.
      plat::gdi::clear_text_calls();
      click(512, 318);  // "Einzelspiel"
      levelList = texts_drawn({"Flussufer", "Grenzland", "Hochebene", "Steinfurt", "Waldrand"});
      listed = drawn();
    }
    // Sent whether or not the menu came, because WinMain would otherwise keep running and the test
    // would not end.
    plat::input_script({{plat::ScriptEvent::Close}});
  });
  EXPECT_EQ(WinMain("nosound intro window", plat::SW_SHOWNORMAL), 0);
  player.join();
  plat::gdi::text_record(false);

  EXPECT_TRUE(mainMenu) << "the main menu was not drawn";
  // The single battle lists its five levels, not the tutorial's, the campaign's or the duel.
  EXPECT_TRUE(levelList) << ::testing::PrintToString(listed);
  // These absences mean something only together with the check above, since an empty set would
  // pass them as well.
  for (const char* other : {"Uebung", "1_1", "Mu_Duell"}) EXPECT_FALSE(listed.count(other)) << other;
  EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());
}

TEST_F(DemoGame, StartingAChosenLevelOpensTheArmyCampWithTheLevelsGold) {
  bool listed = false, camp = false, gold = false;
  const auto steps = [&] {
    listed = to_the_level_list();
    if (listed) {
      // The row's height comes from where its text was drawn, so the click does not depend on the
      // order of the list. It is looked up before the next line clears the recorded texts.
      click(300, drawn_rect("Grenzland").top + 10);
      plat::gdi::clear_text_calls();
      click(790, 732);  // "Schlacht beginnen"
      camp = mode_reached(GM_SIDE_SCREENS);
      // Looks for the gold only once the camp's mode is reached, so a failure shows which of the
      // two steps did not come.
      gold = camp && texts_drawn({"1000"});
    }
  };
  EXPECT_EQ(play(steps), 0);
  EXPECT_TRUE(listed);
  EXPECT_TRUE(camp) << "no army camp";
  EXPECT_TRUE(gold) << ::testing::PrintToString(drawn());
  EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());
}

}  // namespace
