/*
 * Paints the table of players for a multiplayer game and sets up the buttons that name the own
 * side's allies. Both read the shared gameSession: a seat leads through seatRealm to a level slot,
 * and the slot to its realm, gold or ally list. Painting goes from the title and heads to one row
 * per expected seat, where sessionLock is held while names and addresses are drawn. The ally
 * buttons are filled from settings.allyRealms, which the settings screen rebuilds when it is
 * confirmed.
 */
#include "net/player_list.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/init_globals.h"
#include "net/game_session.h"
#include "net/hooks.h"

namespace {

namespace gdi = plat::gdi;

// COLORREF keeps red in the lowest byte and green in the next, so 255 is red and 65280 (0xFF00) is
// green.
constexpr gdi::COLORREF kBlack = 0, kRed = 255, kGreen = 65280;
constexpr int kColumnWidth = 160, kColumns = 5;
// Offsets from the top of the list's rectangle. Row rectangles are 36 high but only 18 apart, so
// they overlap: seat 1 spans 68 to 104, and its text stands at the top.
constexpr int kHeadTop = 25, kHeadBottom = 55, kRuleY = 45, kRowTop = 50, kRowBottom = 86, kRowStep = 18;
constexpr int kFirstAllyButton = 4, kAllyButtons = 6;
const char* const kHeads[kColumns] = {"Name", "Reich", "Gold", "IP", "Status"};

void cell(gdi::HDC hdc, const plat::RECT& rect, int column, int top, int bottom, const char* text,
          gdi::COLORREF colour) {
  plat::RECT r = {rect.left + kColumnWidth * column, rect.top + top, rect.left + kColumnWidth * (column + 1),
                  rect.top + bottom};
  gdi::SetTextColor(hdc, colour);
  gdi::DrawText(hdc, text, -1, &r, gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
}

// The level slot a seat plays, bounded to the three slots.
int seat_slot(int seat) {
  // A negative seatRealm is passed on as it is, so callers test for slot >= 0 and not for -1
  // alone.
  const int slot = gameSession.seatRealm[seat].load();
  return slot < kSeats ? slot : -1;
}

void draw_seat_row(gdi::HDC hdc, const plat::RECT& rect, int seat) {
  const int top = kRowTop + kRowStep * seat, bottom = kRowBottom + kRowStep * seat;
  if (seat >= gameSession.playersPresent.load()) {
    for (int column = 0; column < kColumns; ++column) cell(hdc, rect, column, top, bottom, "-", kBlack);
    return;
  }
  const LevelInfo& info = gameSession.mpLevelTrailer.info;
  const int slot = seat_slot(seat);
  const char* realm = slot >= 0 ? realm_name(info.partySides[slot]) : nullptr;
  char gold[16];
  std::snprintf(gold, sizeof gold, "%i", slot >= 0 ? static_cast<int>(info.partyGold[slot]) : 0);
  const int state = gameSession.seatState[seat].load();
  std::lock_guard lock(sessionLock);
  cell(hdc, rect, 0, top, bottom, gameSession.seatName[seat], kBlack);
  cell(hdc, rect, 1, top, bottom, realm ? realm : "", is_realm_taken(seat) ? kRed : kBlack);
  cell(hdc, rect, 2, top, bottom, gold, kBlack);
  cell(hdc, rect, 3, top, bottom, gameSession.seatAddress[seat], kBlack);
  cell(hdc, rect, 4, top, bottom, player_state_text(state),
       state == PS_BUYING_DONE || state == PS_DEPLOYED ? kGreen : kBlack);
}

}  // namespace

const char* realm_name(int realm) { return realm >= 0 && realm < kRealmNames ? realmNames[realm] : nullptr; }

// Compares the chosen slots and not the realm names; a seat number outside the table gives 0.
int is_realm_taken(int seat) {
  if (seat < 0 || seat >= kSeats) return 0;
  const int present = gameSession.playersPresent.load();
  for (int other = 0; other < present && other < kSeats; ++other)
    if (other != seat && gameSession.seatRealm[other].load() == gameSession.seatRealm[seat].load()) return 1;
  return 0;
}

void draw_mp_player_list(gdi::HDC hdc, const plat::RECT& rect) {
  gdi::SetBkMode(hdc, gdi::TRANSPARENT);
  // The level name may fill its field without a closing zero, so at most 50 characters are taken;
  // the finished line then fits the 200 bytes.
  std::string title(gameSession.mpLevelTrailer.info.name, strnlen(gameSession.mpLevelTrailer.info.name, 50));
  char line[200];
  std::snprintf(line, sizeof line,
                gameSession.settings.custom ? "%s f\xFCr %i Spieler (benutzerdefiniert)" : "%s f\xFCr %i Spieler",
                title.c_str(), gameSession.playersExpected.load());
  plat::RECT titleRect = rect;
  gdi::SetTextColor(hdc, kBlack);
  gdi::DrawText(hdc, line, -1, &titleRect, gdi::DT_CENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
  for (int column = 0; column < kColumns; ++column)
    cell(hdc, rect, column, kHeadTop, kHeadBottom, kHeads[column], kBlack);
  gdi::SetDCPenColor(hdc, kBlack);
  gdi::MoveToEx(hdc, rect.left, rect.top + kRuleY, nullptr);
  gdi::LineTo(hdc, rect.right, rect.top + kRuleY);
  const int expected = gameSession.playersExpected.load();
  for (int seat = 0; seat < expected && seat < kSeats; ++seat) draw_seat_row(hdc, rect, seat);
}

void fill_mp_ally_buttons() {
  // All six are hidden first, so the early returns below and a shorter ally list leave no button
  // from an earlier call on show.
  for (int b = 0; b < kAllyButtons; ++b) netHooks.setButtonValue(kFirstAllyButton + b, 1);
  const GameSettings& g = gameSession.settings;
  const int seat = gameSession.ownPlayer.load();
  if (!g.custom || seat < 0 || seat >= kSeats) return;
  const int slot = seat_slot(seat);
  if (slot < 0) return;
  // Moves on only for a used entry, so gaps close up: entries {2, -1, 3, -1, -1, -1} fill buttons
  // 4 and 5.
  int button = kFirstAllyButton;
  for (int entry = 0; entry < kAllyButtons; ++entry) {
    const int ally = g.allyRealms[slot][entry];
    if (ally == -1) continue;
    const char* name = realm_name(ally);
    netHooks.setButtonValue(button, 0);
    netHooks.setButtonText(button, name ? name : "");
    ++button;
  }
}
