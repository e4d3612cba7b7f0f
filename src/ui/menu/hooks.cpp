/*
 * Gives every hook a callable default, so menu code can call through the table without testing a
 * pointer for null first. Small functions, shared by hooks with the same signature and the same
 * neutral answer, are gathered in one constant table. The global table starts as a copy of it, and
 * a reset copies it again. That copy is whole: it drops whatever was wired before, so wiring has
 * to follow a reset, not precede it.
 */
#include "ui/menu/hooks.h"

namespace {

bool no_named_action(int) { return false; }
int no_action(const uint8_t*, int32_t) { return 0; }
bool no_book() { return false; }
void no_op() {}
bool no_book_file(const char*) { return false; }
void no_page_name(const char*) {}
void no_page(int32_t) {}
int32_t page_zero() { return 0; }
// An empty literal rather than null, so a caller can read the answer as a C string at once.
const char* no_file_name() { return ""; }
void no_draw(plat::gdi::HDC) {}
int no_battle(char*) { return 0; }
bool no_screen() { return false; }
void no_event(int32_t) {}
int zero() { return 0; }
int32_t no_reply() { return 0; }
void no_status(int) {}
bool no_camp(int, int) { return false; }
bool no() { return false; }
// Leaves the seat array unwritten; with a count of 0 the caller has no entry to read.
int no_seats(NetBattleSeat*, int) { return 0; }
const uint8_t* no_result() { return nullptr; }
int two() { return 2; }
const char* no_seat_name(int) { return ""; }
int no_seat_realm(int) { return -1; }
void no_rect_paint(plat::gdi::HDC, const plat::RECT&) {}
void no_row_paint(plat::gdi::HDC, int32_t, int32_t, int32_t) {}
void no_row(int32_t) {}
bool no_click(int32_t, int32_t) { return false; }
void no_portrait(plat::gdi::HDC, int32_t, int32_t) {}

// The designators have to keep the order in which MenuHooks declares its members. A member left
// out here would be a null pointer, and calling it would be undefined.
constexpr MenuHooks kDefaultHooks{
    .namedAction = no_named_action,
    .runMenuAction = no_action,
    .nextCampaignTurn = no_op,
    .campaignListing = no_file_name,
    .campaignPositionText = no_file_name,
    .bookIsOpen = no_book,
    .bookClose = no_op,
    .bookOpen = no_book_file,
    .bookBuildNamedPage = no_page_name,
    .bookBuildPage = no_page,
    .bookPage = page_zero,
    .bookFileName = no_file_name,
    .bookDraw = no_draw,
    .bookPageBack = no_op,
    .bookPageForward = no_op,
    .startBattle = no_battle,
    .openTroopManagement = no_screen,
    .troopManagementEvent = no_event,
    .closeTroopManagement = no_op,
    .applySoundSettings = no_op,
    .multiplayerOn = zero,
    .sessionLevelName = no_file_name,
    .clearGameSession = no_op,
    .joinAnswer = zero,
    .lobbyReply = no_reply,
    .showLobbyStatus = no_status,
    .armyCampReset = no_op,
    .armyCampOpen = no_camp,
    .armyCampEvent = no_event,
    .armyCampClose = no_op,
    .netLobbyGame = no,
    .netSessionAborted = no,
    .netCustomSettings = no,
    .netBattleSeats = no_seats,
    .endNetSession = no_op,
    .setupNetworkAlliances = no_op,
    .netGameRanOrRuns = no,
    .netGameResult = no_result,
    .netSeatCount = two,
    .netSeatName = no_seat_name,
    .netSeatRealmCode = no_seat_realm,
    .netOwnSeat = zero,
    .netWasMultiplayer = no,
    .drawMpChatHistory = no_rect_paint,
    .drawMpPlayerList = no_rect_paint,
    .lobbyPaintRoomList = no_row_paint,
    .lobbySelectPlayerRow = no_row,
    .lobbyPaintMailRow = no_row,
    .lobbySelectDownloadRow = no_row,
    .lobbyPaintGameList = no_row_paint,
    .lobbyClickGameList = no_click,
    .lobbyPaintChat = no_rect_paint,
    .lobbyPaintHistory = no_rect_paint,
    .lobbyPaintRanking = no_rect_paint,
    .lobbyPaintPortrait = no_portrait,
};

}  // namespace

// Copied from a constant expression, so the hooks are already callable while other globals are
// being constructed.
MenuHooks menuHooks = kDefaultHooks;

void reset_menu_hooks() { menuHooks = kDefaultHooks; }
