// The lobby screens' painters: the games list's rows, the room list's open games, the room chat,
// the ranking, a player's history and his portrait. Timer thread, reading the client's tables
// under tableLock; texts go through the device context, the realm emblems through the menus'
// sprite drawers.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/init_globals.h"
#include "display/display_fonts.h"
#include "gfx3d/draw_jpeg.h"
#include "net/game_settings.h"
#include "net/netforum_client.h"
#include "net/netforum_internal.h"
#include "ui/menu/callback_draw.h"

namespace {

using namespace forum;
namespace gdi = plat::gdi;

constexpr gdi::COLORREF kBlack = gdi::RGB(0, 0, 0), kRed = gdi::RGB(255, 0, 0);
constexpr int kRowFont = 1, kTitleFont = 12;
constexpr int kPortraitWidth = 100, kPortraitHeight = 135;

// A font that is not loaded leaves the current one selected. The transparent mode keeps the text
// from painting a box over the background.
void use_font(gdi::HDC dc, int n) {
  if (fonts[n]) gdi::SelectObject(dc, fonts[n]);
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
}

void text_at(gdi::HDC dc, int x, int y, const char* text, gdi::COLORREF colour = kBlack) {
  gdi::SetTextColor(dc, colour);
  gdi::TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

// A bold title: drawn twice, one pixel apart, centred in the rectangle's width at `top`.
void bold_title(gdi::HDC dc, const plat::RECT& r, int top, const char* text) {
  use_font(dc, kTitleFont);
  gdi::SetTextColor(dc, kBlack);
  for (int dx : {0, 1}) {
    // Both sides move by dx, so the width stays the same and the second pass lands exactly one
    // pixel to the right of the first.
    plat::RECT line{r.left + dx, r.top + top, r.right + dx, r.bottom};
    gdi::DrawText(dc, text, -1, &line, gdi::DT_CENTER | gdi::DT_TOP | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
  }
  // Callers rely on this: PaintRanking and PaintHistory draw their rows after a title without
  // choosing a font themselves.
  use_font(dc, kRowFont);
}

// The realm of a seat or realm byte (its high four bits): the core's name table and the fixed
// realm table of the settings; ids without a name there give "".
const char* core_realm_name(int id) { return id >= 0 && id < kRealmNames && realmNames[id] ? realmNames[id] : ""; }
const char* fixed_realm_name(int id) { return id >= 0 && id < kRealmIds ? realmIdNames[id] : ""; }
// The result lies between 0 and 15, for example 0x35 gives 3, so the name functions still have to
// check it against their table sizes.
int realm_of(uint8_t realmByte) { return realmByte >> 4; }

// The games list's emblems: Imperium, Zwerge, Orks, and one for every other realm.
int32_t realm_emblem(int realm) {
  switch (realm) {
    case 1: return 7123;
    case 3: return 7124;
    case 4: return 7125;
    default: return 7126;
  }
}

// The name of the player chosen in the lobby's list ("" none).
std::string chosen_player(const CNetForumClient& c) {
  // Goes from the list row through roomPlayers to the slot that holds the name. It takes no lock
  // itself: the caller must hold tableLock, as PaintHistory does.
  const int room = c.currentRoom.load(), row = c.selectedPlayer.load();
  if (!valid_room(room) || row < 0 || row >= kRoomSlots) return {};
  const int slot = c.roomPlayers[room][row];
  if (slot < 0 || slot >= kRoomSlots) return {};
  return std::string(c.players[room][slot].name, strnlen(c.players[room][slot].name, kNameSize));
}

// The bound matters for names that fill their array without a closing zero; the copy in the string
// always has one.
std::string field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// One player of a history row: his name with the realm, red for a winner.
void history_player(gdi::HDC dc, int x, int y, const std::string& name, uint8_t realmByte, bool winner,
                    bool tournament) {
  // An empty name draws nothing, which is how the third column stays blank in a duel.
  if (name.empty()) return;
  const char* realm = fixed_realm_name(realm_of(realmByte));
  char text[kNameSize + kRealmIds + 24];
  if (realm[0] == '\0')
    std::snprintf(text, sizeof text, "%s", name.c_str());
  else
    std::snprintf(text, sizeof text, tournament ? "%s(%s)" : "%s (%s)", name.c_str(), realm);
  text_at(dc, x, y, text, winner ? kRed : kBlack);
}

// The common form into which the three history layouts are brought before history_row draws them.
// A default one has no name and is therefore not drawn.
struct HistoryPlayer {
  std::string name;
  uint8_t realm = 0;
  bool winner = false;
};

// A history row at y: number, battle name, up to three players, the time; "-" for an empty row.
void history_row(gdi::HDC dc, int x, int y, int row, const char* battle, const SystemTime& time, const char* when,
                 const HistoryPlayer (&p)[kSeatsPerGame], bool tournament) {
  char text[128];
  std::snprintf(text, sizeof text, "%i.", row + 1);
  text_at(dc, x, y, text);
  // The battle name alone decides whether a row is in use; players and time of an empty row are
  // not looked at.
  if (battle[0] == '\0') {
    text_at(dc, x + 20, y, "-");
    return;
  }
  text_at(dc, x + 20, y, field(battle, 100).c_str());
  // Offsets from the row's x, like the 20 of the battle name and the 710 of the time. A wider
  // column needs the ones behind it moved too.
  const int columns[kSeatsPerGame] = {260, 410, 560};
  for (int i = 0; i < kSeatsPerGame; ++i)
    history_player(dc, x + columns[i], y, p[i].name, p[i].realm, p[i].winner, tournament);
  // Only the minute is padded: hour 9 and minute 5 give "9:05". `when` is the word before the
  // date, "bis" for a deadline and "am" for a finished battle.
  std::snprintf(text, sizeof text, "%s %i.%i.%i %i:%.2i", when, static_cast<int>(time.day),
                static_cast<int>(time.month), static_cast<int>(time.year), static_cast<int>(time.hour),
                static_cast<int>(time.minute));
  text_at(dc, x + 710, y, text);
}

// A section's label under a separating line.
void section(gdi::HDC dc, const plat::RECT& r, int top, const char* label) {
  gdi::MoveToEx(dc, r.left, r.top + top, nullptr);
  gdi::LineTo(dc, r.right, r.top + top);
  text_at(dc, r.left, r.top + top + 2, label);
}

// Offsets from the rectangle's top. Each block of rows starts 20 pixels under its section line, 45
// for the line at 25 and 160 for the one at 140, so a line and its rows must be moved together.
constexpr int kOpenRowsTop = 45, kRatedRowsTop = 160, kHistoryRowStep = 17;

// Has one block, as only finished battles are listed. All names come from the record itself,
// indexed by player first and row second, and a flag of exactly 1 marks a winner.
void paint_normal(gdi::HDC dc, const plat::RECT& r, const NormalHistory& h) {
  section(dc, r, 25, "beendete Schlachten");
  for (int row = 0; row < kHistoryRows; ++row) {
    HistoryPlayer p[kSeatsPerGame];
    for (int i = 0; i < kSeatsPerGame; ++i)
      p[i] = {field(h.playerNames[i][row], kNameSize), h.players[i].realms[row], h.players[i].flags[row] == 1};
    history_row(dc, r.left, r.top + kOpenRowsTop + kHistoryRowStep * row, row, h.names[row], h.times[row], "am", p,
                false);
  }
}

// Fills two blocks from one record. The chosen player's name is passed in as `own`, because only
// the opponent's is taken from the record. Open battles have no winner yet, so nobody is red
// there.
void paint_duel(gdi::HDC dc, const plat::RECT& r, const DuelHistory& h, const std::string& own) {
  section(dc, r, 25, "offene Schlachten");
  section(dc, r, 140, "gewertete Schlachten");
  for (int row = 0; row < kHistoryRows; ++row) {
    const HistoryPlayer open[kSeatsPerGame] = {
        {own, h.openOwnRealms[row], false},
        {field(h.openOpponentNames[row], kNameSize), h.openOpponentRealms[row], false},
        {}};
    history_row(dc, r.left, r.top + kOpenRowsTop + kHistoryRowStep * row, row, h.openNames[row], h.deadlines[row],
                "bis", open, true);
    const HistoryPlayer rated[kSeatsPerGame] = {
        {own, h.ownRealms[row], h.ownFlags[row] == 1},
        {field(h.opponentNames[row], kNameSize), h.opponentRealms[row], h.opponentFlags[row] == 1},
        {}};
    history_row(dc, r.left, r.top + kRatedRowsTop + kHistoryRowStep * row, row, h.ratedNames[row], h.ratedTimes[row],
                "am", rated, true);
  }
}

// Realms and flags count the chosen player as 0 and the others as 1 and 2, while the name arrays
// hold only the others: name 0 belongs to realm 1, name 1 to realm 2. In `flags` the second index
// picks the winner flag (0) or the realm byte (1).
void paint_trio(gdi::HDC dc, const plat::RECT& r, const TrioHistory& h, const std::string& own) {
  section(dc, r, 25, "offene Schlachten");
  section(dc, r, 140, "gewertete Schlachten");
  for (int row = 0; row < kHistoryRows; ++row) {
    const HistoryPlayer open[kSeatsPerGame] = {
        {own, h.openRealms[0][row], false},
        {field(h.openOtherNames[0][row], kNameSize), h.openRealms[1][row], false},
        {field(h.openOtherNames[1][row], kNameSize), h.openRealms[2][row], false}};
    history_row(dc, r.left, r.top + kOpenRowsTop + kHistoryRowStep * row, row, h.openNames[row], h.deadlines[row],
                "bis", open, true);
    const HistoryPlayer rated[kSeatsPerGame] = {
        {own, h.flags[0][1][row], h.flags[0][0][row] == 1},
        {field(h.otherNames[0][row], kNameSize), h.flags[1][1][row], h.flags[1][0][row] == 1},
        {field(h.otherNames[1][row], kNameSize), h.flags[2][1][row], h.flags[2][0][row] == 1}};
    history_row(dc, r.left, r.top + kRatedRowsTop + kHistoryRowStep * row, row, h.ratedNames[row], h.ratedTimes[row],
                "am", rated, true);
  }
}

}  // namespace

void CNetForumClient::PaintRoomRow(gdi::HDC dc, int32_t x, int32_t y, int32_t row) {
  if (!dc || currentScreen.load() != NFS_ROOMS || row < 0 || row >= kNamedRooms) return;
  char text[24];
  {
    // The lock covers only the reading of the count; the drawing works on the finished text.
    std::lock_guard hold(tableLock);
    std::snprintf(text, sizeof text, "Offen:%i", static_cast<int>(roomOpenGames[row]));
  }
  use_font(dc, kRowFont);
  text_at(dc, x + 250, y + 10, text);
}

void CNetForumClient::PaintGameList(gdi::HDC dc, int32_t x, int32_t y, int32_t row) {
  // List rows count from 0, games from 1: row 0 shows games[1]. gameRunning and seatBytes count
  // from 0 again, hence the "- 1" at their uses, while gameSeats takes the game number unchanged.
  const int game = row + 1;
  if (!dc || !valid_game(game)) return;
  use_font(dc, kRowFont);
  std::lock_guard hold(tableLock);
  const NetGame& g = games[game];
  char text[128];
  if (g.players == 0) {
    std::snprintf(text, sizeof text, "%i Leer", game);
    text_at(dc, x, y + 9, text);
    return;
  }
  text_at(dc, x, y + 8, gameRunning[game - 1] ? "Schlacht l\xE4uft" : "Offen");
  text_at(dc, x, y + 27, field(g.levelName, sizeof g.levelName).c_str());
  std::snprintf(text, sizeof text, "%i Spieler", static_cast<int>(g.players));
  text_at(dc, x, y + 46, text);
  const int room = currentRoom.load();
  // Two seat lines are drawn even for a single player, so the free seat can be offered; the third
  // appears only with more than two players.
  const int seats = g.players > 2 ? 3 : 2;
  for (int seat = 1; seat <= seats; ++seat) {
    // Gives 7, 31 and 55 for the three seats; the emblem sits one pixel higher than its text.
    const int line = 7 + 24 * (seat - 1);
    const int realm = realm_of(g.seatBytes[seat - 1]);
    draw_menu_icon(realm_emblem(realm), x + 145, y + line - 1);
    // Only the first three characters of the realm's name are shown. A realm without a name leaves
    // the text empty, and just the emblem is drawn.
    std::snprintf(text, sizeof text, "%.3s", core_realm_name(realm));
    if (text[0] != '\0') text_at(dc, x + 170, y + line, text);
    // Stays -1 without a valid room. That, a slot out of range and a slot without a name all end
    // in "Hier klicken".
    int slot = -1;
    if (valid_room(room)) slot = gameSeats[room][game][seat - 1];
    if (slot >= 0 && slot < kRoomSlots && players[room][slot].name[0] != '\0')
      text_at(dc, x + 220, y + line, field(players[room][slot].name, kNameSize).c_str());
    else
      text_at(dc, x + 220, y + line, "Hier klicken");
  }
}

void CNetForumClient::PaintChat(gdi::HDC dc, const plat::RECT& rect) {
  const int room = currentRoom.load();
  if (!dc || !valid_room(room)) return;
  use_font(dc, kRowFont);
  gdi::TEXTMETRIC tm;
  // The height is the step between wrapped lines below; without a usable one no line could be
  // placed.
  if (!gdi::GetTextMetrics(dc, &tm) || tm.tmHeight <= 0) return;
  const int width = rect.right - rect.left;
  constexpr uint32_t kWrap = gdi::DT_LEFT | gdi::DT_TOP | gdi::DT_WORDBREAK | gdi::DT_NOPREFIX;
  std::lock_guard hold(tableLock);
  int bottom = rect.bottom;
  // Works upwards from the bottom edge, so entry 0 stands lowest. Empty entries take no space, and
  // the first line that no longer fits ends the loop.
  for (int i = 0; i < kChatRoomLines; ++i) {
    const std::string line = field(chat[room][i], kChatLineSize);
    if (line.empty()) continue;
    // Measured with the same width and flags as the drawing, so both wrap alike. With a text
    // height of 16, a line wrapped into three takes 48 pixels: from a bottom of 300 it is drawn at
    // 252.
    const int height = static_cast<int>(gdi::layout_text_lines(dc, line, width, kWrap).size()) * tm.tmHeight;
    // Only lines that fit whole into the rectangle are drawn.
    if (bottom - height < rect.top) break;
    bottom -= height;
    plat::RECT r{rect.left, bottom, rect.right, bottom + height};
    gdi::SetTextColor(dc, kBlack);
    gdi::DrawText(dc, line.c_str(), -1, &r, kWrap);
    // The part up to the first colon is drawn again in red over the black line: in "Name: hallo"
    // that is "Name:". Left alignment puts both at the same place. A line without a colon turns
    // red as a whole.
    const size_t colon = line.find(':');
    const std::string head = colon == std::string::npos ? line : line.substr(0, colon + 1);
    gdi::SetTextColor(dc, kRed);
    gdi::DrawText(dc, head.c_str(), -1, &r, kWrap);
  }
}

void CNetForumClient::PaintRanking(gdi::HDC dc, const plat::RECT& rect) {
  if (!dc) return;
  NetRanking r;
  char user[kNameSize];
  {
    // Ranking and user name are copied together under the lock, so all rows come from one state
    // and the drawing needs no lock.
    std::lock_guard hold(tableLock);
    r = ranking;
    copy_field(user, sizeof user, userName, sizeof userName);
  }
  // A place without a name keeps its number but shows "-" for name and points, which is also how a
  // cleared ranking looks.
  auto row = [&](int y, int number, const char* name, int32_t points, bool red) {
    char text[32];
    const gdi::COLORREF colour = red ? kRed : kBlack;
    std::snprintf(text, sizeof text, "%i.", number);
    text_at(dc, rect.left + 20, y, text, colour);
    const std::string n = field(name, kNameSize);
    text_at(dc, rect.left + 90, y, n.empty() ? "-" : n.c_str(), colour);
    std::snprintf(text, sizeof text, "%i", static_cast<int>(points));
    text_at(dc, rect.left + 350, y, n.empty() ? "-" : text, colour);
  };
  bold_title(dc, rect, 0, "Top Ten");
  for (int i = 0; i < 10; ++i) row(rect.top + 35 + 20 * i, i + 1, r.topNames[i], r.topPoints[i], i == 0);
  char title[kNameSize + 8];
  std::snprintf(title, sizeof title, "%ss Rang", user);
  bold_title(dc, rect, 250, title);
  const int own = r.ownRank;
  for (int i = 0; i < 10; ++i) {
    // Above rank 5 the window starts five places before the own one: rank 12 shows 7 to 16, with
    // 12 in the sixth row. Up to rank 5 it shows 1 to 10. The numbers start at 1, so a rank of 0
    // marks no row red. nearNames must be filled for the same window.
    const int number = own > 5 ? own + i - 5 : i + 1;
    row(rect.top + 285 + 20 * i, number, r.nearNames[i], r.nearPoints[i], number == own);
  }
}

void CNetForumClient::PaintHistory(gdi::HDC dc, const plat::RECT& rect) {
  static constexpr const char* kTitles[] = {"2er Turniere", "3er Turniere", "Normale Spiele"};
  // EnterIProfilAnsehen sets -1, which draws nothing until one of the history buttons picks a
  // kind. The values 0, 1 and 2 index kTitles and choose the branch below.
  const int kind = historyKind;
  if (!dc || kind < 0 || kind > 2) return;
  bold_title(dc, rect, 0, kTitles[kind]);
  // Held to the end, both for chosen_player and for the copy of the history.
  std::lock_guard hold(tableLock);
  const std::string own = chosen_player(*this);
  if (kind == 0) {
    DuelHistory h;
    // The copy gives the painter a typed record; the client's buffer must hold at least that many
    // bytes, which also goes for the two branches below.
    std::memcpy(&h, duelHistory, sizeof h);
    paint_duel(dc, rect, h, own);
  } else if (kind == 1) {
    TrioHistory h;
    std::memcpy(&h, trioHistory, sizeof h);
    paint_trio(dc, rect, h, own);
  } else {
    NormalHistory h;
    std::memcpy(&h, normalHistory, sizeof h);
    paint_normal(dc, rect, h);
  }
}

void CNetForumClient::PaintPortrait(gdi::HDC dc, int32_t x, int32_t y) {
  const int screen = currentScreen.load();
  if (!dc || (screen != NFS_PROFILE && screen != NFS_SEARCH)) return;
  // Must stay held during the drawing: free_portrait frees the same buffer under this lock when
  // another profile is opened.
  std::lock_guard hold(tableLock);
  if (portrait && portraitSize > 0) draw_jpeg(dc, portrait, portraitSize, x, y, kPortraitWidth, kPortraitHeight);
}
