#include "demodata/menu_script.h"

#include <initializer_list>

#include "demodata/campaign_data.h"
#include "demodata/demo_books.h"
#include "demodata/lobby_menus.h"
#include "demodata/network_menus.h"

namespace demodata {

namespace {

// The network game's menus without element lists yet: a screen with a way back each.
constexpr const char* kNetworkMenus[] = {"EIGEN_V_KAUFEN"};

std::string rect(int x, int y, int w, int h) {
  return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," + std::to_string(h);
}

class Script {
 public:
  void menu(const std::string& name, int background) {
    add({"DEF_MENU:" + name, "BGPIC:" + std::to_string(background)});
  }
  // A menu's title, written as its last button so that the callbacks that count a menu's buttons
  // from its first still find theirs. A button because only buttons follow the 800 x 600 mode's
  // scale: the title stays centred in either mode. It draws no picture, only its text, and has no
  // action.
  void end_menu() {
    if (!title_.empty()) {
      const std::string place = "212,24,";
      add({"DEF_BUTTON:" + title_, "POS:" + rect(212, 24, 600, 40), "STD:" + place + "-2", "LIG:" + place + "-2",
           "PRS:" + place + "-2", "TEXT", "BUTTON_END"});
      title_.clear();
    }
    add({"MENU_END"});
  }

  // A button of the big picture with its text over it.
  void big_button(const std::string& text, int x, int y, std::initializer_list<std::string> actions) {
    add({"DEF_BUTTON:" + text, "POS:" + rect(x, y, 280, 48)});
    for (int state = 0; state < 3; ++state) {
      static constexpr const char* kStates[] = {"STD:", "LIG:", "PRS:"};
      add({kStates[state] + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(kBigButton + state)});
    }
    add({"TEXT"});
    action(actions);
    add({"BUTTON_END"});
  }

  // A framed button drawn by the run time, with a callback, actions, or both.
  void button(const std::string& text, int x, int y, int w, int h, const std::string& callback,
              std::initializer_list<std::string> actions = {}) {
    add({"DEF_BUTTON:" + text, "POS:" + rect(x, y, w, h)});
    if (!callback.empty()) add({"CALLBACK:" + callback});
    action(actions);
    add({"BUTTON_END"});
  }

  // A button over a part of the screen that draws nothing itself.
  void hidden_button(int x, int y, int w, int h, const std::string& callback) {
    add({"DEF_BUTTON:", "POS:" + rect(x, y, w, h), "STD:0,0,-2", "LIG:0,0,-2", "PRS:0,0,-2", "CALLBACK:" + callback,
         "BUTTON_END"});
  }

  void back_button(int x, int y) { button("<M_ZURUECK>", x, y, 160, 36, "", {"RETURN"}); }

  // An edit field; `modes` are its "MODE:" flags, one a line.
  void edit(const std::string& text, int x, int y, int w, int h, std::initializer_list<std::string> modes,
            const std::string& callback = "", int chars = 0, int lines = 0) {
    add({"DEF_EDIT:" + text, "POS:" + rect(x, y, w, h), "FONT:12"});
    if (chars > 0) add({"CHARS:" + std::to_string(chars)});
    if (lines > 0) add({"LINES:" + std::to_string(lines)});
    for (const std::string& mode : modes) add({"MODE:" + mode});
    if (!callback.empty()) add({"CALLBACK:" + callback});
    add({"EDIT_END"});
  }

  void title(const std::string& text) { title_ = text; }

  void list(const std::string& name, int left, int top, int right, int bottom, int rowHeight,
            std::initializer_list<std::string> lines) {
    add({"DEF_LISTBOX:" + name, "POS:" + rect(left, top, right, bottom),
         "ESIZE:" + rect(right - left - 20, rowHeight - 4, right - left - 10, rowHeight),
         "UP:" + rect(right + 4, top, 24, 24), "DOWN:" + rect(right + 4, bottom - 24, 24, 24)});
    add(lines);
    add({"LISTBOX_END"});
  }

  void add(std::initializer_list<std::string> lines) { lines_.insert(lines_.end(), lines); }
  void add_lines(const std::vector<std::string>& lines) { lines_.insert(lines_.end(), lines.begin(), lines.end()); }
  std::vector<std::string> take() { return std::move(lines_); }

 private:
  void action(std::initializer_list<std::string> actions) {
    if (actions.size() == 0) return;
    add({"DEF_ACTION:"});
    add(actions);
    add({"ACTION_END"});
  }
  std::vector<std::string> lines_;
  std::string title_;
};

void main_menu(Script& s) {
  s.menu(kEntryMenu, kMainBackground);
  s.title("<M_TITEL>");
  constexpr int x = 372;
  s.big_button("<M_KAMPAGNE>", x, 230, {"GOSUBMENU:KAMPAGNENWAHL"});
  s.big_button("<M_EINZEL>", x, 294, {"SET_EINZELPLAYER", "GOSUBMENU:EINZEL"});
  s.big_button("<M_MULTI>", x, 358, {"SET_MULTI", "GOSUBMENU:MULTI"});
  s.big_button("<M_OPTIONEN>", x, 422, {"GOSUBMENU:OPTIONEN"});
  s.big_button("<M_BUECHER>", x, 486, {"GOSUBMENU:BUECHER"});
  s.big_button("<M_ENDE>", x, 550, {"CALLBACK:ExitGame"});
  s.end_menu();

  s.menu("KAMPAGNENWAHL", kMainBackground);
  s.title("<M_KAMPAGNE>");
  s.big_button("<M_NEU>", x, 294, {"DIALOG:Spielstufe", "KAMPA_NEW", "GOSUBMENU:ASK_KAMPAGNE"});
  s.big_button("<M_LADEN>", x, 358, {"KAMPA_LOAD"});
  s.big_button("<M_ZURUECK>", x, 486, {"RETURN"});
  s.end_menu();
}

// The level choice's common part: the five sort buttons first (the sort counts buttons from the
// menu's first) in two rows that hold their texts, the level list below them, the level box's
// three fields under the preview and the mission facts under the list.
void level_choice(Script& s) {
  const char* const sorts[] = {"Reich", "Gr\366\337e der Karte", "Gr\366\337e der Armee", "Missionstype",
                               "Name der Schlacht"};
  for (int i = 0; i < 5; ++i) {
    const int column = i < 3 ? i : i - 3, w = i < 3 ? 214 : 324;
    s.button(std::string("\"") + sorts[i] + "\"", 20 + (w + 6) * column, i < 3 ? 90 : 124, w, 30, "SortEinzel");
  }
  // Eight rows of 44 from y 160; the scroll bar and its arrows right of the rows.
  constexpr int kX = 20, kY = 160, kW = 646, kH = 352, kRow = 44;
  s.add({"DEF_LISTBOX:AuswahlEinz", "POS:" + rect(kX, kY, kW, kH), "ESIZE:" + rect(kW - 30, kRow - 4, kW - 10, kRow),
         "UP:" + rect(kX + kW + 4, kY, 24, 24), "DOWN:" + rect(kX + kW + 4, kY + kH - 24, 24, 24),
         "FILE:($SAVE)\\*.gh2", "CALLBACK:AuswahlSchlacht", "OWNERTEXT", "MAPTRIGGER", "LISTBOX_END"});
  s.edit("", 700, 404, 310, 30, {"OUTPUT", "CENTER"}, "", 60);
  s.edit("", 700, 440, 310, 110, {"OUTPUT"}, "", 60, 5);
  s.edit("", 700, 556, 310, 130, {"OUTPUT"}, "", 100, 6);
  s.edit("Type", kX, 524, kW + 8, 166, {"OUTPUT", "OWNERTEXT"}, "Missioninfo", 4);
}

// The single battle: the level choice, the play-mode radios inside the banner that the run time
// draws over them (entry 101 at 266, 40), and the way on and back.
void single_battle(Script& s) {
  s.menu("EINZEL", kScreenBackground);
  level_choice(s);
  int radio = 0;
  for (const char* mode : {"SET_EINZELPLAYER", "SET_TUTORIAL"}) {
    const int x = kBannerX + kBannerRadioX[radio] - 10, y = kBannerY + 8;
    s.add({radio == 0 ? "DEF_RADIO:<M_EINZEL>" : "DEF_RADIO:<M_UEBUNG>", "POS:" + rect(x, y, 200, 24),
           "GROUP:1," + std::to_string(radio == 0 ? 1 : 0),
           "STD:" + std::to_string(x + 10) + "," + std::to_string(y + 12) + "," + std::to_string(kRadioPicture),
           "PRS:" + std::to_string(x + 10) + "," + std::to_string(y + 12) + "," + std::to_string(kRadioPicture + 1),
           "DEF_ACTION:", mode, "GOTOMENU:EINZEL", "ACTION_END", "RADIO_END"});
    ++radio;
  }
  s.button("<M_START>", 700, 696, 180, 40, "", {"STARTLEVEL", "GOTOMENU:MissionAuswertung"});
  s.button("<M_ZURUECK>", 890, 696, 120, 40, "", {"RETURN"});
  s.end_menu();
}

void mission_screens(Script& s) {
  s.menu("MissionBriefing", kScreenBackground);
  s.edit("LevelName", 60, 50, 474, 25, {"OUTPUT", "OWNERTEXT"}, "Mission", 60);
  s.edit("", 60, 90, 474, 200, {"OUTPUT"}, "", 200, 8);
  s.edit("", 60, 300, 474, 30, {"OUTPUT"}, "", 60);
  s.edit("", 60, 340, 474, 150, {"OUTPUT"}, "", 200, 6);
  s.edit("Info", 574, 470, 400, 210, {"OUTPUT", "OWNERTEXT"}, "Missioninfo", 4);
  s.button("<M_START>", 574, 712, 180, 40, "", {"STARTLEVEL", "GOTOMENU:MissionAuswertung"});
  s.button("\"Zur\374ck\"", 800, 712, 174, 40, "Kampaback");
  s.end_menu();

  for (const char* name : {"MissionAuswertung", "MissionAuswertung_e"}) {
    s.menu(name, kScreenBackground);
    // Field 0 holds the title that the result table's callback sets; the callback's own field,
    // whose text it draws itself, spans the table.
    s.edit("", 360, 20, 314, 30, {"OUTPUT", "CENTER", "NORAHMEN"}, "", 60);
    s.edit("LevelName", 20, 20, 984, 670, {"OUTPUT", "OWNERTEXT", "NORAHMEN"}, "MissionAus", 60);
    s.button("<M_ANZEIGE>", 40, 700, 160, 40, "MissionAus");
    s.button("<M_WEITER>", 824, 700, 160, 40, "Kampaturn");
    s.end_menu();
  }
}

// The campaign screen (its name is the campaign script's) and the screens it opens, which lead back
// to it.
void campaign_screens(Script& s) {
  s.menu(kCampaignScreen, kScreenBackground);
  s.add({"DEF_CUT:Karte", "POS:" + rect(20, 20, 984, 640), "CUT_END"});
  // The current position's title, or the help of the button under the pointer.
  s.add({"DEF_TEXT:FROM_HELP", "POS:" + rect(20, 664, 984, 30), "FONT:12", "TEXT_END"});
  s.button("<M_WEITER>", 20, 700, 150, 40, "", {"NEXTTURN"});
  s.button("\"Truppen\"", 180, 700, 150, 40, "", {"TRUVER"});
  s.button("\"Mitte\"", 340, 700, 150, 40, "", {"SETCENTER"});
  s.button("<M_STATISTIK>", 500, 700, 150, 40, "", {"GOSUBMENU:Kampa_stati"});
  s.button("<M_GESCHICHTE>", 660, 700, 150, 40, "", {"GOSUBMENU:Kampa_video"});
  s.button("<M_OPTIONEN>", 820, 700, 150, 40, "", {"GOSUBMENU:Optionen_kampa"});
  s.end_menu();

  s.menu("Kampa_stati", kScreenBackground);
  s.edit("LevelName", 0, 0, 1024, 700, {"OWNERTEXT", "NORAHMEN"}, "Statistic");
  s.button("<M_ZURUECK>", 840, 714, 160, 36, "KampabackScreen");
  s.end_menu();

  s.menu("Kampa_video", kScreenBackground);
  s.edit("", 50, 130, 924, 600, {"OWNERTEXT", "NORAHMEN"}, "VideoListe");
  for (int half = 0; half < 2; ++half)
    for (int row = 0; row < 8; ++row) s.hidden_button(50, (half == 0 ? 151 : 417) + 26 * row, 924, 24, "VideoListe");
  s.button("<M_ZURUECK>", 840, 714, 160, 36, "KampabackScreen");
  s.end_menu();

  s.menu("Optionen_kampa", kScreenBackground);
  s.add({"DEF_FUNK:", "AREA:" + rect(0, 0, 1024, 768), "MODE:OnDraw", "DEF_ACTION:", "CALLBACK:DrawInfo", "ACTION_END",
         "FUNK_END"});
  s.big_button("<M_SPEICHERN>", 372, 230, {"CALLBACK:MySave"});
  s.big_button("<M_LADEN>", 372, 294, {"CALLBACK:MyLoad"});
  s.big_button("<M_OPTIONEN>", 372, 358, {"GOSUBMENU:OPTIONEN"});
  s.big_button("\"Kampagne beenden\"", 372, 422, {"CALLBACK:KAMPABEENDEN"});
  s.big_button("\"Weiterspielen\"", 372, 550, {"CALLBACK:KampabackScreen"});
  s.end_menu();
}

// Options: the twelve option buttons in the order their callbacks count them, the two volume
// sliders, the saved games, and the way back (out of the modal options of a battle, too).
void options(Script& s) {
  s.menu("OPTIONEN", kScreenBackground);
  s.title("<M_OPTIONEN>");
  const char* const callbacks[] = {"MUSIK",  "SFX",     "SPRACHE", "Raster", "Aufber", "HPOO",
                                   "HPOOKB", "REICHOO", "KONOO",   "TIMOO",  "AUTOO",  "STUFE"};
  for (int i = 0; i < 12; ++i) s.button("?", 112 + 410 * (i % 2), 100 + 46 * (i / 2), 390, 38, callbacks[i]);
  int row = 0;
  for (const char* slider : {"MUSIK", "SFX"}) {
    const std::string variable = row == 0 ? "VOL_MUS" : "VOL_SFX";
    // Between the switches and the buttons below them in either display mode: the buttons follow
    // the 800 x 600 mode's scale (their row then begins at 390), the sliders keep their place.
    s.add({std::string("DEF_HSCROLL:") + slider, "POS:" + rect(312, 428 + 38 * row, 400, 24),
           "CALLBACK:" + std::string(slider), "RANGE:0-127," + variable, "HSCROLL_END"});
    ++row;
  }
  s.button("<M_SPEICHERN>", 112, 500, 250, 40, "MySave");
  s.button("<M_LADEN>", 387, 500, 250, 40, "MyLoad");
  s.button("<M_LOESCHEN>", 662, 500, 250, 40, "MyDel");
  s.button("<M_ZURUECK>", 432, 700, 160, 40, "", {"BACK", "MUSIKSETUP", "RETURN"});
  s.end_menu();
}

void army_purchase(Script& s) {
  s.menu("Armeekauf", kScreenBackground);
  s.add({"DEF_FUNK:", "MODE:OnInit", "DEF_ACTION:", "CALLBACK:InitArmeeKauf", "ACTION_END", "FUNK_END"});
  s.edit("", 440, 20, 144, 30, {"OUTPUT", "CENTER"}, "", 20);
  s.list("Einheiten Liste", 20, 70, 420, 650, 58, {"CALLBACK:AlleEinheiten", "OWNERDRAW", "OWNERTEXT"});
  s.list("Armee Liste", 580, 70, 980, 650, 58, {"CALLBACK:MeineEinheiten", "OWNERDRAW", "OWNERTEXT"});
  s.button("\"<<\"", 452, 120, 120, 34, "del_unit");
  s.button("\"Clear\"", 452, 170, 120, 34, "clear_unit");
  s.button("\"St.1\"", 452, 220, 120, 34, "add_unit");
  s.button("\"St.2\"", 452, 270, 120, 34, "add_unit");
  s.button("\"St.3\"", 452, 320, 120, 34, "add_unit");
  s.button("\">>\"", 452, 370, 120, 34, "add_unit");
  s.button("<M_KAUFEN>", 432, 700, 160, 40, "", {"CALLBACK:KaufeArmee", "RETURN"});
  s.end_menu();
}

void library(Script& s) {
  s.menu("BUECHER", -1);
  s.add({"DEF_MESH:", "POS:0,0,1024,768", "MESH_END", "SHOWBOOK:" + demo_books().front().file + ",0"});
  // A tab for each book along the top, named by what the book is about.
  int x = 20;
  for (const DemoBook& b : demo_books()) {
    std::string name = b.file.substr(0, b.file.find('.'));
    if (name.rfind("Einheiten", 0) == 0) name.erase(0, 9);
    if (name == "Gegenstaende") name = "Gegenst\344nde";
    s.button("\"" + name + "\"", x, 20, 160, 30, "", {"ShowBook:" + b.file});
    x += 166;
  }
  s.button("\"<\"", 20, 714, 60, 36, "", {"BLATTERN_ZURUCK"});
  s.button("\">\"", 90, 714, 60, 36, "", {"BLATTERN_VOR"});
  // Clear of the corner where the pointer rests.
  s.button("<M_ZURUECK>", 820, 714, 140, 36, "", {"RETURN"});
  s.end_menu();
}

void network_placeholders(Script& s) {
  for (const char* name : kNetworkMenus) {
    s.menu(name, kScreenBackground);
    s.title(name);
    s.edit("<M_BALD>", 212, 300, 600, 40, {"OUTPUT", "CENTER", "NORAHMEN"}, "", 80);
    s.back_button(432, 700);
    s.end_menu();
  }
}

}  // namespace

std::vector<std::string> menu_script_lines() {
  Script s;
  s.add({"// Die Men\374s des Spiels", std::string("ENTRYPOINT:") + kEntryMenu});
  main_menu(s);
  single_battle(s);
  mission_screens(s);
  campaign_screens(s);
  options(s);
  army_purchase(s);
  library(s);
  network_placeholders(s);
  s.add_lines(network_menu_lines());
  s.add_lines(lobby_menu_lines());
  return s.take();
}

std::vector<std::string> level_choice_lines() {
  Script s;
  level_choice(s);
  return s.take();
}

std::vector<std::string> menu_names() {
  std::vector<std::string> names;
  for (const std::string& line : menu_script_lines())
    if (line.rfind("DEF_MENU:", 0) == 0) names.push_back(line.substr(9));
  return names;
}

}  // namespace demodata
