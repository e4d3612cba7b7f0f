#include "demodata/lobby_menus.h"

#include <initializer_list>

#include "demodata/menu_script.h"

namespace demodata {

const char* const kLobbyMenus[13] = {"NET_FORUM",    "I_CREATENEWUSER", "I_LOBBY",          "I_ROOM",      "I_SPIELE",
                                     "I_NEUESSPIEL", "I_ALLESPIELER",   "I_PROFIL_ANSEHEN", "I_READMAILS", "I_DOWNLOAD",
                                     "I_RANGLISTE",  "I_NEWS",          "I_GETUPDATE"};

namespace {

using Actions = std::initializer_list<const char*>;

std::string rect(int x, int y, int w, int h) {
  return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," + std::to_string(h);
}

// Texts in quotes keep their case and their spaces.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The right-hand column of buttons of the lobby's screens.
constexpr int kColumnX = 760, kColumnW = 240, kButtonH = 40, kColumnTop = 80, kColumnStep = 50;

class LobbyScript {
 public:
  void menu(const char* name, Actions onInit, Actions onEnter = {}) {
    add("DEF_MENU:" + std::string(name));
    add("BGPIC:" + std::to_string(kScreenBackground));
    if (onInit.size() > 0) function_area("OnInit", onInit);
    if (onEnter.size() > 0) function_area("OnEnter", onEnter);
  }
  void end_menu() { add("MENU_END"); }

  // Edit 0 of every lobby screen: its title, which also shows progress texts.
  void title(const std::string& text = "") { edit(text, 112, 24, 800, 40, {"OUTPUT", "CENTER", "NORAHMEN"}, "", 100); }

  void edit(const std::string& text, int x, int y, int w, int h, Actions modes, const char* callback = "",
            int chars = 0, int lines = 0) {
    add("DEF_EDIT:" + quoted(text));
    add("POS:" + rect(x, y, w, h));
    add("FONT:1");
    if (chars > 0) add("CHARS:" + std::to_string(chars));
    if (lines > 0) add("LINES:" + std::to_string(lines));
    for (const char* mode : modes) add("MODE:" + std::string(mode));
    if (callback[0]) add("CALLBACK:" + std::string(callback));
    add("EDIT_END");
  }
  // A one-line field the player types into.
  void input(int x, int y, int w, int chars, Actions modes = {}) { edit("", x, y, w, 32, modes, "", chars); }
  // A field that shows a text the lobby sets.
  void output(int x, int y, int w, int h, int chars, int lines = 0) {
    edit("", x, y, w, h, {"OUTPUT", "LEFT"}, "", chars, lines);
  }
  // A field that the lobby's painter draws.
  void painted(const char* name, int x, int y, int w, int h, const char* callback) {
    edit(name, x, y, w, h, {"OUTPUT", "OWNERTEXT"}, callback, 4);
  }

  void label(const std::string& text, int x, int y) {
    add("DEF_TEXT:" + quoted(text));
    add("POS:" + rect(x, y, 200, 32));
    add("FONT:1");
    add("TEXT_END");
  }

  void button(const std::string& text, int x, int y, int w, Actions actions) {
    add("DEF_BUTTON:" + quoted(text));
    add("POS:" + rect(x, y, w, kButtonH));
    action_block(actions);
    add("BUTTON_END");
  }
  // The n-th button of the right-hand column.
  void column_button(int n, const std::string& text, Actions actions) {
    button(text, kColumnX, kColumnTop + kColumnStep * n, kColumnW, actions);
  }

  // List "Auswahl" with its element callback. The run time starts rows while they begin above
  // y + h, so the last one reaches a row further down: the fields below keep clear of that. A list
  // of `Rows::Framed` has a frame round each of its rows, filled or not; one of `Rows::Plain` only
  // its texts (its callback draws the rows, and the lobby's draws none).
  enum class Rows { Framed, Plain };
  void list(int x, int y, int w, int h, int rowHeight, const char* callback, bool ownerText = false,
            Rows rows = Rows::Framed) {
    add("DEF_LISTBOX:Auswahl");
    add("POS:" + rect(x, y, w, h));
    add("ESIZE:" + rect(w - 20, rowHeight - 4, w - 10, rowHeight));
    add("UP:" + rect(x + w + 4, y, 24, 24));
    add("DOWN:" + rect(x + w + 4, y + h - 24, 24, 24));
    add("CALLBACK:" + std::string(callback));
    if (ownerText) add("OWNERTEXT");
    if (rows == Rows::Plain) add("OWNERDRAW");
    add("LISTBOX_END");
  }

  // The chat of the lobby, the rooms and a room's games: edit 1 the chat box, edit 2 the input line
  // (a chat line holds 100 characters).
  void chat() {
    painted("CHATBOX", 20, 470, 700, 196, "chatedit");
    input(20, 680, 700, 102);
  }

  std::vector<std::string> take() { return std::move(lines_); }

 private:
  void add(std::string line) { lines_.push_back(std::move(line)); }
  void action_block(Actions actions) {
    if (actions.size() == 0) return;
    add("DEF_ACTION:");
    for (const char* a : actions) add(a);
    add("ACTION_END");
  }
  void function_area(const char* event, Actions actions) {
    add("DEF_FUNK:");
    add(std::string("MODE:") + event);
    action_block(actions);
    add("FUNK_END");
  }
  std::vector<std::string> lines_;
};

constexpr const char* kToLobby = "GOTOMENU:I_LOBBY";

constexpr const char* kBack =
    "Zur\xFC"
    "ck";

// The name and password rows of the login and the new account, from y down.
void credentials(LobbyScript& s, int y) {
  s.label("Benutzername", 262, y);
  s.input(462, y, 300, 24);
  s.label("Passwort", 262, y + 50);
  s.input(462, y + 50, 300, 14, {"PASSWORD"});
}

void login(LobbyScript& s) {
  s.menu("NET_FORUM", {"CALLBACK:EnterNetForum"}, {"CALLBACK:LoginToAuthServer", kToLobby});
  s.title();
  credentials(s, 300);
  s.button("Neuer Benutzer", 262, 450, 240, {"GOTOMENU:I_CREATENEWUSER"});
  s.button("Login", 522, 450, 240, {"CALLBACK:LoginToAuthServer", kToLobby});
  s.button(kBack, 432, 700, 160, {"RETURN"});
  s.end_menu();

  s.menu("I_CREATENEWUSER", {});
  s.title("Neuen Benutzer anlegen");
  credentials(s, 250);
  s.label("Wiederholen", 262, 350);
  s.input(462, 350, 300, 14, {"PASSWORD"});
  s.button("Anlegen", 262, 450, 240, {"CALLBACK:CreateNewUser", kToLobby});
  s.button(kBack, 522, 450, 240, {"GOTOMENU:NET_FORUM"});
  s.end_menu();
}

// The lobby, the rooms and a room's games: title, chat box, chat input, list 0, the buttons.
void chat_screens(LobbyScript& s) {
  s.menu("I_LOBBY", {"CALLBACK:EnterILobby"}, {"CALLBACK:OnLobbyEnter"});
  s.title();
  s.chat();
  // The players present: their names, no frames round the empty rows below them.
  s.list(20, 80, 680, 340, 24, "lobbylist", false, LobbyScript::Rows::Plain);
  struct Entry {
    const char* text;
    Actions actions;
  };
  const Entry entries[] = {
      {"R\xE4ume", {"GOTOMENU:I_ROOM"}},
      {"Rangliste", {"GOTOMENU:I_RANGLISTE"}},
      {"Profil", {"GOTOMENU:I_PROFIL_ANSEHEN"}},
      {"Spieler suchen", {"GOTOMENU:I_ALLESPIELER"}},
      {"News", {"GOTOMENU:I_NEWS"}},
      {"Mails", {"GOTOMENU:I_READMAILS"}},
      {"Download", {"GOTOMENU:I_DOWNLOAD"}},
      {"Disconnect", {"CALLBACK:Disconnect", "GOTOMENU:NET_FORUM"}},
  };
  for (int i = 0; i < 8; ++i) s.column_button(i, entries[i].text, entries[i].actions);
  s.end_menu();

  s.menu("I_ROOM", {"CALLBACK:EnterIRoom"}, {"CALLBACK:OnLobbyEnter"});
  s.title();
  s.chat();
  s.list(20, 80, 680, 340, 24, "lobbylist");
  s.column_button(0, "Betreten", {"CALLBACK:OnRoomBetreten", "GOTOMENU:I_SPIELE"});
  s.column_button(1, "Lobby", {"CALLBACK:OnRoomReturn", kToLobby});
  s.end_menu();

  // A game's row is 80 pixels high: its state, level and players, and a line per seat.
  s.menu("I_SPIELE", {"CALLBACK:EnterISpiele"}, {"CALLBACK:OnLobbyEnter"});
  s.title();
  s.chat();
  s.list(20, 80, 680, 320, 80, "DrawSpieleList", true);
  s.column_button(0, "Spiel starten", {"CALLBACK:OnSpieleSpielen"});
  s.column_button(1, "Spiel aufmachen", {"CALLBACK:OnSpieleNeu", "GOTOMENU:I_NEUESSPIEL"});
  s.column_button(2, "Raum verlassen", {"CALLBACK:OnSpieleReturn", "GOTOMENU:I_ROOM"});
  s.end_menu();
}

void new_game(LobbyScript& s) {
  s.menu("I_NEUESSPIEL", {"CALLBACK:EnterINeuesSpiel"});
  s.title();
  s.label("Level", 262, 150);
  s.output(462, 150, 300, 32, 100);
  s.button("Level w\xE4hlen", 392, 220, 240, {"GOSUBMENU:EIGEN_V_LEVEL"});
  s.button("Defaulteinstellungen ein", 312, 280, 400, {"CALLBACK:OnNeuesSpielDefault"});
  s.button("", 392, 340, 240, {"CALLBACK:OnNeuesSpielR1"});
  s.button("Einstellungen", 392, 400, 240, {"CALLBACK:OnNeuesSpielPrefs", "GOSUBMENU:I_PREFS"});
  s.button("Ok", 262, 700, 240, {"CALLBACK:OnNeuesSpielOK", "GOTOMENU:I_SPIELE"});
  s.button("Abbrechen", 522, 700, 240, {"GOTOMENU:I_SPIELE"});
  s.end_menu();
}

// The ranking and the news: a field the lobby fills, and the way back.
void ranking_and_news(LobbyScript& s) {
  s.menu("I_RANGLISTE", {"CALLBACK:EnterIRangliste"});
  s.title();
  s.painted("Rangliste", 212, 80, 600, 520, "DrawRangliste");
  s.button("Lobby", 392, 700, 240, {kToLobby});
  s.end_menu();

  s.menu("I_NEWS", {"CALLBACK:EnterINews"});
  s.title();
  s.output(60, 80, 904, 580, 100, 40);
  s.button("Lobby", 392, 700, 240, {kToLobby});
  s.end_menu();
}

// A player's profile from (x, y): edits 1 name, 2 points, 3 profile text, 4 portrait (100 x 135),
// then the rest in the order each screen counts them.
void profile_head(LobbyScript& s, int x, int y) {
  s.output(x + 120, y, 360, 32, 24);
  s.output(x + 120, y + 36, 360, 32, 40);
  s.output(x, y + 145, 480, 100, 128, 4);
  s.painted("", x, y, 100, 135, "DrawPortrait");
}

void profiles(LobbyScript& s) {
  s.menu("I_PROFIL_ANSEHEN", {"CALLBACK:EnterIProfilAnsehen"});
  s.title();
  profile_head(s, 20, 80);
  s.output(140, 152, 360, 32, 40);     // 5 rank
  s.output(520, 80, 480, 100, 40, 3);  // 6 games
  s.painted("History", 20, 340, 984, 340, "historyedit");
  const char* const buttons[] = {"2er Turnier",        "3er Turnier",      "Normale Spiele",    "Lobby",
                                 "Portrait \xE4ndern", "Profil \xE4ndern", "Passwort \xE4ndern"};
  const Actions actions[] = {
      {"CALLBACK:OnProfil2erTurnier"}, {"CALLBACK:OnProfil3erTurnier"}, {"CALLBACK:OnProfilNormSpiel"}, {kToLobby},
      {"CALLBACK:OnUploadPicture"},    {"CALLBACK:SendProfil"},         {"CALLBACK:EnterIChangePW"}};
  for (int i = 0; i < 7; ++i) s.button(buttons[i], 20 + 143 * i, 700, 136, actions[i]);
  s.end_menu();

  // The results on the left, the chosen player's profile on the right.
  s.menu("I_ALLESPIELER", {"CALLBACK:EnterIAlleSpieler"}, {"CALLBACK:OnAlleSpielerSuchenStarten"});
  s.title();
  profile_head(s, 520, 80);
  s.output(520, 335, 480, 64, 40, 3);  // 5 games
  s.output(640, 152, 360, 32, 40);     // 6 room
  s.input(20, 480, 300, 21);           // 7 search text
  s.output(640, 188, 360, 32, 40);     // 8 rank
  s.list(20, 80, 420, 340, 24, "lobbylist");
  s.button("Mail", 20, 700, 200, {"CALLBACK:OnSendMailTo"});
  s.button("Goto", 240, 700, 200, {"CALLBACK:OnAlleSpielerGoto", "GOTOMENU:I_SPIELE"});
  s.button("Suchen", 330, 476, 140, {"CALLBACK:OnAlleSpielerSuchenStarten"});
  s.button("Lobby", 784, 700, 200, {kToLobby});
  s.end_menu();
}

void mailbox(LobbyScript& s) {
  s.menu("I_READMAILS", {"CALLBACK:EnterIReadMails"});
  s.title();
  s.output(440, 80, 560, 32, 40);
  s.output(440, 116, 560, 32, 70);
  s.output(440, 160, 560, 420, 100, 9);
  s.list(20, 80, 380, 340, 24, "mailslist");
  s.button("Neue Mail", 20, 640, 240, {"CALLBACK:OnSendMail"});
  s.button("Antworten", 270, 640, 240, {"CALLBACK:OnReplyMail"});
  s.button("L\xF6schen", 520, 640, 240, {"CALLBACK:OnReadMailsDel"});
  s.button("Lobby", 392, 700, 240, {kToLobby});
  s.end_menu();
}

void transfers(LobbyScript& s) {
  s.menu("I_DOWNLOAD", {"CALLBACK:EnterIDownload"});
  s.title();
  s.list(20, 80, 680, 360, 24, "downloadlist");
  s.column_button(0, "Levelupload", {"CALLBACK:OnDownloadUpload"});
  s.column_button(1, "Starte Download", {"CALLBACK:OnDownloadDownload"});
  s.column_button(2, "Lobby", {kToLobby});
  s.end_menu();

  // The update closes the game once it has arrived; until then the player may leave.
  s.menu("I_GETUPDATE", {"CALLBACK:EnterIGetUpdate"});
  s.title();
  s.button("Abbrechen", 392, 700, 240, {"CALLBACK:Disconnect", "GOTOMENU:NET_FORUM"});
  s.end_menu();
}

}  // namespace

std::vector<std::string> lobby_menu_lines() {
  LobbyScript s;
  login(s);
  chat_screens(s);
  new_game(s);
  ranking_and_news(s);
  profiles(s);
  mailbox(s);
  transfers(s);
  return s.take();
}

std::vector<std::string> lobby_entry_button(int x, int y) {
  return {"DEF_BUTTON:\"Internet\"",
          "POS:" + rect(x, y, 280, kButtonH),
          "DEF_ACTION:",
          "GOSUBMENU:NET_FORUM",
          "ACTION_END",
          "BUTTON_END"};
}

}  // namespace demodata
