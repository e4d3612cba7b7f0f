#include "demodata/network_menus.h"

#include <initializer_list>

#include "demodata/lobby_menus.h"
#include "demodata/menu_script.h"

namespace demodata {

namespace {

struct Area {
  int x, y, w, h;
};

std::string numbers(Area a) {
  return std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(a.w) + "," + std::to_string(a.h);
}

// A text as the script keeps it: the script reader turns letters outside double quotes into
// capitals; a "<KEY>" marker takes the language table's text as it stands.
std::string verbatim(const std::string& text) { return text.empty() || text[0] == '<' ? text : "\"" + text + "\""; }

// Writes one screen after another; edit fields and buttons keep the order in which they are added,
// which is the order the network code counts them in.
class Screens {
 public:
  void begin(const std::string& name) { put({"DEF_MENU:" + name, "BGPIC:" + std::to_string(kScreenBackground)}); }
  void end() { put({"MENU_END"}); }

  // A function area without a place that runs a named action on an event of the screen ("OnInit",
  // "OnEnter": the Return key).
  void on(const char* event, const std::string& action) {
    put({"DEF_FUNK:", std::string("MODE:") + event, "DEF_ACTION:", "CALLBACK:" + action, "ACTION_END", "FUNK_END"});
  }

  // An edit field that holds `chars` - 1 characters (its buffer ends the text); `modes` are its
  // "MODE:" flags, `painter` the callback that draws it.
  void field(Area a, const std::string& text, std::initializer_list<const char*> modes, int chars = 0,
             const std::string& painter = "") {
    put({"DEF_EDIT:" + verbatim(text), "POS:" + numbers(a), "FONT:12"});
    if (chars > 0) put({"CHARS:" + std::to_string(chars)});
    for (const char* mode : modes) put({std::string("MODE:") + mode});
    if (!painter.empty()) put({"CALLBACK:" + painter});
    put({"EDIT_END"});
  }
  void label(Area a, const std::string& text) { field(a, text, {"OUTPUT", "NORAHMEN"}, 60); }
  void title(const std::string& text) { field({212, 24, 600, 40}, text, {"OUTPUT", "CENTER", "NORAHMEN"}, 80); }

  // A framed button drawn by the run time: a click callback of the element, an action list, or both.
  void button(Area a, const std::string& text, const std::string& callback,
              std::initializer_list<std::string> actions = {}) {
    put({"DEF_BUTTON:" + verbatim(text), "POS:" + numbers(a)});
    if (!callback.empty()) put({"CALLBACK:" + callback});
    if (actions.size() > 0) {
      put({"DEF_ACTION:"});
      put(actions);
      put({"ACTION_END"});
    }
    put({"BUTTON_END"});
  }
  void back() { button({432, 700, 160, 36}, "<M_ZURUECK>", "", {"RETURN"}); }

  void put(std::initializer_list<std::string> lines) { lines_.insert(lines_.end(), lines); }
  void put(const std::vector<std::string>& lines) { lines_.insert(lines_.end(), lines.begin(), lines.end()); }
  std::vector<std::string> take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
};

// The multiplayer choice (the custom game or the lobby) and the custom game's first screen.
void choices(Screens& s) {
  s.begin("MULTI");
  s.title("<M_MULTI>");
  s.button({372, 294, 280, 48}, "Eigene Verbindung", "", {"GOSUBMENU:EIGEN_V"});
  s.put(lobby_entry_button(372, 230));
  s.back();
  s.end();

  s.begin("EIGEN_V");
  s.on("OnInit", "Eigen_V_EnterEigenV");
  s.title("Eigene Verbindung");
  s.button({372, 294, 280, 48}, "Spiel er\366ffnen", "", {"GOSUBMENU:EIGEN_V_INIT_HOST"});
  s.button({372, 358, 280, 48}, "Spiel beitreten", "", {"GOSUBMENU:EIGEN_V_INIT_JOIN"});
  s.back();
  s.end();
}

// The host and join screens' first part: edits 0 the level or the host's address (`what`), 1 the
// player, their labels and the title.
void player_screen(Screens& s, const char* menu, const char* entry, const char* what,
                   std::initializer_list<const char*> modes, int chars, const std::string& title) {
  s.begin(menu);
  s.on("OnInit", entry);
  s.field({400, 200, 400, 30}, "", modes, chars);
  s.field({400, 250, 400, 30}, "", {}, 20);
  s.label({200, 200, 190, 30}, what);
  s.label({200, 250, 190, 30}, "Name:");
  s.title(title);
}

// Host screen: buttons 0 "Level wählen", 1 the default toggle, 2 "Host starten", 3 back,
// 4 "Einstellungen". Join screen: button "Join".
void host_and_join(Screens& s) {
  player_screen(s, "EIGEN_V_INIT_HOST", "Eigen_V_EnterHost", "Level:", {"OUTPUT"}, 60, "Spiel er\366ffnen");
  // The chosen level fills the screen again when the list returns.
  s.button({400, 300, 290, 40}, "Level w\xE4hlen", "", {"GOSUBMENU:EIGEN_V_LEVEL", "CALLBACK:Eigen_V_EnterHost"});
  s.button({400, 350, 290, 40}, "Defaulteinstellungen ein", "", {"CALLBACK:Eigen_V_InitHost_Default"});
  s.button({400, 450, 290, 40}, "Host starten", "", {"CALLBACK:Eigen_V_Host", "GOTOMENU:EIGEN_V_MITOHNE"});
  s.back();
  s.button({710, 350, 200, 40}, "Einstellungen", "", {"GOSUBMENU:I_PREFS"});
  s.end();

  player_screen(s, "EIGEN_V_INIT_JOIN", "Eigen_V_EnterJoin", "Adresse:", {"IPNUM"}, 16, "Spiel beitreten");
  s.button({400, 300, 250, 40}, "Join", "", {"CALLBACK:Eigen_V_Join", "GOTOMENU:EIGEN_V_MITOHNE"});
  s.back();
  s.end();
}

// The custom game's level list: the single battle's list with its sort buttons and level box, in
// the multiplayer mode that lists the levels for several players.
void level_list(Screens& s) {
  s.begin("EIGEN_V_LEVEL");
  s.put(level_choice_lines());
  s.title("Level w\xE4hlen");
  s.button({700, 696, 180, 40}, "OK", "", {"RETURN"});
  s.end();
}

// The seat menu and the two screens before the battle share edits 0 the player list, 1 the chat
// line (sent with Return) and 2 the chat history.
void seat_fields(Screens& s) {
  s.on("OnEnter", "OnEigenVEnter");
  s.field({100, 60, 824, 130}, "status", {"OUTPUT", "OWNERTEXT"}, 0, "statusedit");
  s.field({100, 600, 824, 28}, "", {}, 200);
  s.field({100, 200, 824, 390}, "", {"OUTPUT", "OWNERTEXT"}, 0, "chatedit2");
}

void leave_button(Screens& s) { s.button({704, 640, 220, 36}, "Verbindung beenden", "", {"CALLBACK:QuitSetupMenu"}); }

// Seat menu: buttons 0 "Reich", 1 "Einheiten kaufen", 2 "Fertig", 3 "Verbindung beenden",
// 4..9 the ally shops "v1".."v6", 10 "Levelinfo".
void seat_menu(Screens& s) {
  s.begin("EIGEN_V_MITOHNE");
  s.on("OnInit", "EnterIMitOhne");
  seat_fields(s);
  s.button({100, 640, 200, 36}, "Reich", "", {"CALLBACK:Eigen_V_MitOhne_Reich"});
  s.button({320, 640, 200, 36}, "Einheiten kaufen", "", {"CALLBACK:Eigen_V_EnterKaufen"});
  s.button({540, 640, 150, 36}, "Fertig", "",
           {"CALLBACK:Eigen_V_CheckFertig", "STARTLEVEL", "GOTOMENU:MissionAuswertung"});
  leave_button(s);
  for (int ally = 1; ally <= 6; ++ally)
    s.button({100 + 105 * (ally - 1), 690, 100, 30}, std::string("v") + std::to_string(ally), "",
             {std::string("CALLBACK:Eigen_V_EnterV") + std::to_string(ally)});
  s.button({760, 690, 164, 30}, "Levelinfo", "", {"CALLBACK:Eigen_V_Levelinfo"});
  s.end();
}

// Before the deployment ("Weiter": the host asks for the armies) and before the battle ("Schlacht
// starten"); button 0 is the host's alone.
void waiting_screens(Screens& s) {
  struct Waiting {
    const char* menu;
    const char* entry;
    const char* next;
    const char* action;
  };
  for (const Waiting& w : {Waiting{"EIGEN_V_PRESYNC", "Eigen_V_EnterPreSync", "Weiter", "EnterIDatenLaden"},
                           Waiting{"EIGEN_V_SYNC", "EnterISync", "Schlacht starten", "EnterIStart"}}) {
    s.begin(w.menu);
    s.on("OnInit", w.entry);
    seat_fields(s);
    s.button({470, 640, 220, 36}, w.next, "", {std::string("CALLBACK:") + w.action});
    leave_button(s);
    s.end();
  }
}

// The own settings, elements as the settings screen counts them: edits 0 the title, 1 to 8 the
// frames and number fields; buttons 0 and 1 "OK", 2 the player, 3..9 the unit classes, 10..16
// weather, fog and wind, 17..20 the switches, 21..23 the realms, 24..26 the allies, 27..29 the
// alliance groups.
void settings_screen(Screens& s) {
  s.begin("I_PREFS");
  s.on("OnInit", "EnterIPrefs");
  s.field({70, 65, 884, 25}, "", {"OUTPUT", "CENTER", "NORAHMEN"}, 60);
  s.field({70, 130, 160, 560}, "", {"OUTPUT", "OWNERTEXT"}, 0, "PrefsDrawAufstellen");
  s.field({150, 240, 60, 20}, "", {"DIGIT"}, 6);
  s.field({150, 290, 60, 20}, "", {"DIGIT"}, 4);
  s.field({260, 130, 370, 330}, "", {"OUTPUT", "OWNERTEXT"}, 0, "PrefsDrawWetter");
  s.field({460, 420, 60, 20}, "", {}, 6);
  s.field({260, 490, 370, 139}, "", {"OUTPUT", "OWNERTEXT"}, 0, "PrefsDrawSpezial");
  s.field({660, 130, 294, 400}, "", {"OUTPUT", "OWNERTEXT"}, 0, "PrefsDrawReich");
  s.field({660, 560, 294, 100}, "", {"OUTPUT", "OWNERTEXT"}, 0, "PrefsDrawBundniss");

  s.button({786, 690, 200, 40}, "OK", "", {"CALLBACK:OnPrefsOK", "RETURN"});
  s.button({558, 690, 200, 40}, "OK", "", {"CALLBACK:OnPrefsOK", "RETURN"});
  s.button({90, 180, 120, 30}, "Spieler 1", "OnPrefsCurPl");
  // The class check boxes top to bottom (bits 0..6), bound to their callbacks in this order.
  const char* const classes[] = {"OnPrefsReiter",   "OnPrefsFussvolk",   "OnPrefsHelden",     "OnPrefsMagier",
                                 "OnPrefsArbeiter", "OnPrefsArtillerie", "OnPrefsGrossgerate"};
  for (int bit = 0; bit < 7; ++bit) s.button({90, 340 + 50 * bit, 21, 20}, "radio_button0", classes[bit]);
  struct Setting {
    Area area;
    const char* callback;
  };
  for (const Setting& b :
       {Setting{{280, 180, 150, 30}, "OnPrefsWetter"}, Setting{{460, 180, 150, 30}, "OnPrefsWetterSt"},
        Setting{{280, 240, 150, 30}, "OnPrefsNebel"}, Setting{{460, 240, 150, 30}, "OnPrefsNebelSt"},
        Setting{{280, 300, 150, 30}, "OnPrefsWind"}, Setting{{460, 300, 150, 30}, "OnPrefsWindSt"},
        Setting{{280, 360, 150, 30}, "OnPrefsWindFo"}, Setting{{280, 540, 21, 20}, "OnPrefsKriegsnebel"},
        Setting{{280, 590, 21, 20}, "OnPrefsAufGeb"}, Setting{{460, 540, 21, 20}, "OnPrefsSpielgeschw"},
        Setting{{460, 590, 21, 20}, "OnPrefsPause"}})
    s.button(b.area, "", b.callback);
  for (int p = 0; p < 3; ++p) s.button({804, 180 + 60 * p, 130, 30}, "", "OnPrefsReich" + std::to_string(p));
  for (int p = 0; p < 3; ++p)
    s.button({804, 360 + 60 * p, 130, 30}, "Verb\xFCndete", "",
             {"CALLBACK:OnPrefsVerbundeteP" + std::to_string(p + 1)});
  for (int p = 0; p < 3; ++p) s.button({680 + 95 * p, 610, 65, 30}, "", "OnPrefsBundPl" + std::to_string(p));
  s.end();
}

}  // namespace

std::vector<std::string> network_menu_lines() {
  Screens s;
  choices(s);
  host_and_join(s);
  level_list(s);
  seat_menu(s);
  waiting_screens(s);
  settings_screen(s);
  return s.take();
}

}  // namespace demodata
