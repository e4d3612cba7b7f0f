// The campaign screens' callbacks and the lobby's list and field callbacks in generated menus
// entered through the run time: where each way back leads, the story list drawn from a hand-built
// sequence list with its chapter frames probed by colour and a line replayed by a click, and the
// arguments the lobby rows hand to stand-ins of the lobby client.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "callback_fixture.h"
#include "campaign/campaign.h"
#include "campaign/reset.h"
#include "platform/gdi/gdi.h"
#include "ui/menu/campaign_screens.h"
#include "ui/menu/lobby_lists.h"
#include "ui/menu/menu_access.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_stack.h"
#include "ui/menu/menu_state.h"

namespace {

// Each fixture resets its subsystem in SetUp and replaces function hooks with lambdas that read or
// write the globals and statics here. A test then sets campaign or list state, loads a menu
// script, enters the menu and sends clicks or draws through the run time, so callbacks are mostly
// reached by name from the script. Results are read from the menu stack, the drawn texts, back
// buffer pixels and the recorded calls. Because this state outlives a menu, recorders are cleared
// after entering and before the step under test, and the pointer words go back to 0 in TearDown.
bool wasMultiplayer = false, lobbyGame = false;
int campaignTurns = 0;

// Reads the name through the menu stack, so it names the menu on top after a callback has switched
// menus.
std::string top_menu_name() { return menus[menu_top()].name.get<const char>(); }

// KAMPAGNE stands first because enter() opens menu 0; the others need only exist so that a
// callback can find them by name.
const std::vector<std::string> kScreens = {"DEF_MENU:KAMPAGNE", "MENU_END", "DEF_MENU:I_SPIELE", "MENU_END",
                                           "DEF_MENU:EIGEN_V",  "MENU_END", "DEF_MENU:EINZEL",   "MENU_END"};

// The hooks are captureless lambdas, so a test changes their answers by assigning the file's
// globals.
class CampaignScreensTest : public callbacktest::CallbackTest {
 protected:
  void SetUp() override {
    CallbackTest::SetUp();
    reset_campaign_state();
    wasMultiplayer = lobbyGame = false;
    menuHooks.netWasMultiplayer = [] { return wasMultiplayer; };
    menuHooks.netLobbyGame = [] { return lobbyGame; };
    campaignTurns = 0;
    // Only counts the turns. The test then sees whether a turn was taken without a campaign script
    // having to run.
    menuHooks.nextCampaignTurn = [] { ++campaignTurns; };
    std::snprintf(campaign.screenMenu, sizeof campaign.screenMenu, "%s", "KAMPAGNE");
  }
  void TearDown() override {
    reset_campaign_state();
    CallbackTest::TearDown();
  }
  // The screens, then the menu of the given lines entered over the campaign screen.
  void enter_over_campaign(std::vector<std::string> lines) {
    // The screens go in front of the caller's lines. Appended instead, they would make M menu 0,
    // and enter() would open M with no campaign screen below it.
    lines.insert(lines.begin(), kScreens.begin(), kScreens.end());
    enter(lines);
    ASSERT_EQ(enter_menu(-1, "M"), 1);
  }
};

TEST_F(CampaignScreensTest, LeavingTheEvaluationLeadsToTheScreenTheGameCameFrom) {
  struct Case {
    bool network, lobby, campaignRuns;
    const char* menu;
    // press() ends with a tick in which no button is down, so a turn put off to the next tick is
    // already counted when press() returns.
    bool turnTaken;  // at the next menu tick
  };
  // The network flag decides first: with it, the lobby flag picks I_SPIELE or EIGEN_V whether or
  // not a campaign runs. Without it the lobby flag has no say, as the fourth row shows, and a
  // running campaign picks KAMPAGNE over EINZEL.
  const Case cases[] = {
      {true, true, true, "I_SPIELE", false},  {true, false, true, "EIGEN_V", false},
      {true, false, false, "EIGEN_V", false}, {false, true, true, "KAMPAGNE", true},
      {false, false, false, "EINZEL", false},
  };
  for (const Case& c : cases) {
    wasMultiplayer = c.network;
    lobbyGame = c.lobby;
    campaign.active = c.campaignRuns ? 1 : 0;
    campaignTurns = 0;
    enter_over_campaign(
        {"DEF_MENU:M", "DEF_BUTTON:Weiter", "POS:10,10,70,30", "CALLBACK:Kampaturn", "BUTTON_END", "MENU_END"});
    // Taken with M already on the stack. The same depth afterwards means that the new screen
    // replaced M; one laid over it would make the stack deeper.
    const int32_t depth = menuStackTop;
    press(0);
    EXPECT_EQ(top_menu_name(), c.menu);
    EXPECT_EQ(menuStackTop, depth) << "the evaluation gave way";
    EXPECT_EQ(campaignTurns, c.turnTaken ? 1 : 0) << c.menu;
  }
}

TEST_F(CampaignScreensTest, BackFromTheBriefingRunsThePositionsLastCommandAgain) {
  campaign.active = 1;
  campaign.positionCount = 1;
  // The two offsets differ so that a rewind shows: 40 is where the position stands, 12 where its
  // last command began.
  campaign.positions[0].codeOffset = 40;
  campaign.positions[0].lastCommandOffset = 12;
  enter_over_campaign({"DEF_MENU:M", "DEF_BUTTON:Zurueck", "POS:10,10,70,30", "CALLBACK:Kampaback", "BUTTON_END",
                       "DEF_BUTTON:Zurueck", "POS:90,10,70,30", "CALLBACK:KampabackScreen", "BUTTON_END", "MENU_END"});
  const int32_t depth = menuStackTop;
  // Buttons count from 0 in script order, so this is KampabackScreen. It goes first because it
  // must leave 40 in place; Kampaback then changes the offset to 12.
  press(1);
  EXPECT_EQ(top_menu_name(), "KAMPAGNE");
  EXPECT_EQ(menuStackTop, depth);
  EXPECT_EQ(campaign.positions[0].codeOffset, 40) << "the statistics' way back leaves the position";
  ASSERT_EQ(enter_menu(-1, "M"), 1);
  press(0);
  EXPECT_EQ(top_menu_name(), "KAMPAGNE");
  EXPECT_EQ(campaign.positions[0].codeOffset, 12);
}

// The story list: positions A, B, C; sequence entries A, A, B in chapter 1 and C in chapter 4; a
// stand-in player records the replays.
class StoryListTest : public CampaignScreensTest {
 protected:
  void SetUp() override {
    CampaignScreensTest::SetUp();
    // The base fixture has its own archive open under the same path. It is closed before the file
    // is written anew with the two chapter frames and opened again.
    close_lib(&menuLib);
    std::map<int, testdata::ArchiveEntry> extra;
    for (int n : {kFrame, kEmpty}) extra[n] = screentest::solid_menu_picture(index(n));
    screentest::write_menu_archive(home.drive_c() / "data", -1, extra);
    ASSERT_NE(open_lib(&menuLib, "c:\\data\\menu.dat", "c:\\data\\menu.key", 1), nullptr);
    // The sum is a byte offset into a table of 16-bit colours, hence the division by 2. This
    // overwrites the colours the base fixture gave its first two icons, which the new archive does
    // not hold.
    for (int n : {kFrame, kEmpty}) paletteBanks[(16 * kPaletteBankBytes + 16 * 256 + index(n)) / 2] = colour(n);
    campaign.active = 1;
    campaign.positionCount = 3;
    for (int i = 0; i < 3; ++i)
      std::snprintf(campaign.positions[i].title, sizeof campaign.positions[i].title, "%c", 'A' + i);
    replays.clear();
    // The position arrives as a reference into campaign.positions, so subtracting the array's
    // start gives its index: B is recorded as 1.
    campaignSequencePlayer = [](CampaignPosition& position, int offset) {
      replays.push_back({static_cast<int>(&position - campaign.positions), offset});
    };
  }
  void TearDown() override {
    reset_campaign_steps();
    mouseX = mouseY = 0;
    CampaignScreensTest::TearDown();
  }
  // VideoListe is named twice: on the field, where it draws the list, and in the field's action,
  // where it answers the click.
  void enter_story_list() {
    enter_over_campaign({"DEF_MENU:M", "DEF_EDIT:", "POS:50,130,874,470", "MODE:OWNERTEXT", "MODE:OUTPUT",
                         "CALLBACK:VideoListe", "DEF_ACTION:", "CALLBACK:VideoListe", "ACTION_END", "EDIT_END",
                         "MENU_END"});
  }
  // Points at (x, y), draws both passes, and clicks there.
  void point_and_click(int32_t x, int32_t y) {
    // The order matters: drawing finds the line under the pointer words and notes it in
    // videoListChoice, so they must be set before the draw, and the draw must come before the
    // click.
    mouseX = x;
    mouseY = y;
    draw();
    click(x, y);
  }
  static constexpr int kFrame = 404, kEmpty = 405;
  // Doubled so that each picture has a 16-bit colour of its own: 404 gives 160 and 405 gives 162,
  // words 80 and 81 of the bank.
  static uint8_t index(int n) { return static_cast<uint8_t>(2 * (80 + n - kFrame)); }
  static uint16_t colour(int n) { return static_cast<uint16_t>(0x3000 + n); }
  bool covered(int32_t x, int32_t y) { return back_pixel(x, y) == colour(kEmpty); }

  // Static so that the captureless player can reach it; SetUp empties it, since it lives on from
  // test to test.
  static inline std::vector<std::pair<int, int>> replays;  // position index, code offset
};

TEST_F(StoryListTest, OneLinePerPositionInItsChaptersColumnAndEmptyChaptersCovered) {
  campaign.RecordSequence(0, 10, 1);
  campaign.RecordSequence(0, 20, 1);
  campaign.RecordSequence(1, 30, 1);
  campaign.RecordSequence(2, 40, 4);
  enter_story_list();
  // Flags are indexed by chapter minus 1: chapters 1 and 4 have entries, so places 0 and 3 are
  // set, before anything is drawn.
  EXPECT_EQ(std::vector<uint8_t>(videoChapterFlags, videoChapterFlags + 6), (std::vector<uint8_t>{1, 0, 0, 1, 0, 0}));
  // Keeps the pointer off the lines, so that the black expected below is the colour of a line not
  // pointed at.
  mouseX = mouseY = 0;
  const auto texts = draw();
  struct Line {
    const char* title;
    int32_t x, y;
  };
  // Lines in a column are 26 apart, 151 and then 177. C starts a column of its own in the lower
  // row of chapters.
  for (const Line& l : {Line{"A", 60, 151}, Line{"B", 60, 177}, Line{"C", 60, 417}}) {
    const auto* t = find_text(texts, l.title);
    ASSERT_NE(t, nullptr) << l.title;
    EXPECT_EQ(t->rect.left, l.x) << l.title;
    EXPECT_EQ(t->rect.top, l.y) << l.title;
    EXPECT_EQ(t->colour, 0u) << l.title;
  }
  // A was recorded twice in chapter 1 but gets one line, and that line is drawn without an
  // outline, which would add further calls with the same text.
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "A"; }), 1);
  // Chapter 5 has no entries, so its heading shows that an empty chapter is still titled.
  const auto* heading = find_text(texts, "Kampagne 5");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->rect.left, 363);
  const int32_t frames[6][2] = {{30, 100}, {345, 100}, {661, 100}, {30, 365}, {345, 365}, {661, 365}};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(back_pixel(frames[c][0], frames[c][1]), colour(kFrame)) << "chapter " << c + 1;
    // The cover sits 5 right of and 10 below the frame's corner. The frame picture is 8 x 8, so
    // this probe falls below it and sees the cover or nothing.
    EXPECT_EQ(covered(frames[c][0] + 5, frames[c][1] + 10), c != 0 && c != 3) << "chapter " << c + 1;
  }
}

TEST_F(StoryListTest, AClickReplaysTheFirstEntryOfTheLineUnderThePointer) {
  campaign.RecordSequence(0, 10, 1);
  campaign.RecordSequence(0, 20, 1);
  campaign.RecordSequence(1, 30, 1);
  campaign.RecordSequence(2, 40, 4);
  enter_story_list();
  // A point 280 right of and 23 below B's text corner still belongs to B, near the end of its 26
  // pixel line.
  mouseX = 60 + 280;
  mouseY = 177 + 23;
  const auto texts = draw();
  // Text colours keep red in the lowest byte, so 0x0000E0 is red.
  EXPECT_EQ(find_text(texts, "B")->colour, 0x0000E0u) << "the pointed line is red";
  EXPECT_EQ(find_text(texts, "C")->colour, 0u) << "and only that one";
  // Counted from 0, the entries are A, A, B, C, and entry 2 is B's.
  EXPECT_EQ(videoListChoice, 2);
  click(mouseX, mouseY);
  EXPECT_EQ(replays, (std::vector<std::pair<int, int>>{{1, 30}}));
  EXPECT_EQ(top_menu_name(), "KAMPAGNE");
  EXPECT_EQ(menuStackTop, 1);

  ASSERT_EQ(enter_menu(-1, "M"), 1);
  point_and_click(70, 160);
  // Offset 10, not 20: a position recorded twice in a chapter replays from its first entry.
  EXPECT_EQ(replays.back(), (std::pair<int, int>{0, 10})) << "line A plays entry 0";

  ASSERT_EQ(enter_menu(-1, "M"), 1);
  // x 400 lies in chapter 2's column, which has no entries here. The menu stays open, while a
  // replay would have led back to KAMPAGNE.
  point_and_click(400, 160);
  EXPECT_EQ(replays.size(), 2u) << "a click with no line under the pointer plays nothing";
  EXPECT_EQ(top_menu_name(), "M");
}

TEST_F(StoryListTest, AChapterInterruptedStartsItsColumnAgainAndAnEmptyListShowsNothing) {
  enter_story_list();
  mouseX = mouseY = 0;
  auto texts = draw();
  for (int c = 0; c < 6; ++c)
    EXPECT_TRUE(covered(std::array{35, 350, 666}[c % 3] + 1, c < 3 ? 111 : 376)) << "chapter " << c + 1;
  point_and_click(70, 160);
  EXPECT_TRUE(replays.empty());

  // B's chapter 4 comes between two entries of chapter 2. The line count starts again when the
  // chapter changes, so C gets top 151 like A, not 177.
  campaign.RecordSequence(0, 10, 2);
  campaign.RecordSequence(1, 20, 4);
  campaign.RecordSequence(2, 30, 2);
  ASSERT_EQ(enter_menu(-1, "M"), 1);
  texts = draw();
  EXPECT_EQ(find_text(texts, "A")->rect.top, 151);
  EXPECT_EQ(find_text(texts, "C")->rect.top, 151) << "drawn over the chapter's first line";
  EXPECT_EQ(find_text(texts, "C")->rect.left, 373);
}

// The lobby's lists and fields with stand-ins of the lobby client that record their arguments.
struct LobbyCall {
  // Not explicit and with zero defaults, so expected calls can be written as braces and arguments
  // left out compare equal to 0.
  LobbyCall(std::string w, int32_t a0 = 0, int32_t b0 = 0, int32_t c0 = 0, int32_t d0 = 0)
      : what(std::move(w)), a(a0), b(b0), c(c0), d(d0) {}
  std::string what;
  // Their meaning depends on the call: x, y, row for the list painters; row, column for a games
  // list click; left, top, right, bottom for rectangles.
  int32_t a, b, c, d;
  bool operator==(const LobbyCall&) const = default;
};
std::vector<LobbyCall> lobbyCalls;
bool requestWaits = false;
// -1 stands for no status shown since the last reset.
int32_t statusShown = -1;

void record(const char* what, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
  lobbyCalls.push_back({what, a, b, c, d});
}
void record_rect(const char* what, const plat::RECT& r) { record(what, r.left, r.top, r.right, r.bottom); }

class LobbyListsTest : public callbacktest::CallbackTest {
 protected:
  void SetUp() override {
    CallbackTest::SetUp();
    lobbyCalls.clear();
    requestWaits = false;
    statusShown = -1;
    menuHooks.lobbyPaintRoomList = [](plat::gdi::HDC, int32_t x, int32_t y, int32_t row) {
      record("rooms", x, y, row);
    };
    menuHooks.lobbySelectPlayerRow = [](int32_t row) { record("select", row); };
    // The lists test expects this call from a click on a row, just like the two selecting hooks.
    menuHooks.lobbyPaintMailRow = [](int32_t row) { record("mail", row); };
    menuHooks.lobbySelectDownloadRow = [](int32_t row) { record("download", row); };
    menuHooks.lobbyPaintGameList = [](plat::gdi::HDC, int32_t x, int32_t y, int32_t row) {
      record("games", x, y, row);
    };
    menuHooks.lobbyClickGameList = [](int32_t row, int32_t column) {
      record("click", row, column);
      return requestWaits;
    };
    menuHooks.showLobbyStatus = [](int code) { statusShown = code; };
    menuHooks.lobbyPaintChat = [](plat::gdi::HDC, const plat::RECT& r) { record_rect("chat", r); };
    menuHooks.drawMpChatHistory = [](plat::gdi::HDC, const plat::RECT& r) { record_rect("history2", r); };
    menuHooks.lobbyPaintHistory = [](plat::gdi::HDC, const plat::RECT& r) { record_rect("history", r); };
    menuHooks.drawMpPlayerList = [](plat::gdi::HDC, const plat::RECT& r) { record_rect("players", r); };
    menuHooks.lobbyPaintRanking = [](plat::gdi::HDC, const plat::RECT& r) { record_rect("ranking", r); };
    menuHooks.lobbyPaintPortrait = [](plat::gdi::HDC, int32_t x, int32_t y) { record("portrait", x, y); };
  }
  void TearDown() override {
    // The Escape test ends with the key held, and the key state would carry over into the next
    // test.
    plat::input_key(plat::VK_ESCAPE, false);
    mouseX = mouseY = 0;
    CallbackTest::TearDown();
  }
  // A list "Auswahl" at (100, 100), 600 x 255, rows 85 high, with the callback and three rows.
  void enter_list(const char* callback) {
    // 255 / 85 leaves room for three rows, as many as are added, so a row past the items is
    // reached by scrolling.
    enter({"DEF_MENU:I_SPIELE", "DEF_LISTBOX:Auswahl", "POS:100,100,600,255", "ESIZE:580,80,600,85",
           std::string("CALLBACK:") + callback, "OWNERTEXT", "LISTBOX_END", "MENU_END"});
    for (const char* row : {"1", "2", "3"}) menu_list_add(0, row);
    // Entering may already call the hooks; tests start from an empty record.
    lobbyCalls.clear();
  }
  static MenuListBox* list() { return element<MenuListBox>(MENU_LISTBOX); }
  // Clicks (x, y) with the pointer words there; the calls it made apart from the redraw's painting.
  std::vector<LobbyCall> click_at(int32_t x, int32_t y) {
    lobbyCalls.clear();
    mouseX = x;
    mouseY = y;
    click(x, y);
    std::vector<LobbyCall> out;
    // The ticks of a click also redraw the list, which would mix painter calls with the ones the
    // click made.
    for (const LobbyCall& c : lobbyCalls)
      if (c.what != "games" && c.what != "rooms") out.push_back(c);
    return out;
  }
  std::vector<LobbyCall> calls_of(const char* what) {
    std::vector<LobbyCall> out;
    for (const LobbyCall& c : lobbyCalls)
      if (c.what == what) out.push_back(c);
    return out;
  }
};

// GoogleTest finds this by argument lookup, so it must stay in LobbyCall's namespace; failures
// then print the calls readably.
void PrintTo(const LobbyCall& c, std::ostream* os) {
  *os << c.what << "(" << c.a << ", " << c.b << ", " << c.c << ", " << c.d << ")";
}

using Calls = std::vector<LobbyCall>;

TEST_F(LobbyListsTest, TheGamesListsColumnFollowsTheClicksPlaceInItsRow) {
  struct Case {
    int32_t topRow, x, offset;
    int32_t row, column;
  };
  // Column 0 is the rest of the row: left of x 258, above offset 7 or from offset 79 on. In
  // between, the offset picks column 1 up to 30, 2 from 31 and 3 by 55.
  const Case cases[] = {
      {0, 257, 20, 0, 0}, {0, 258, 6, 0, 0},  {0, 258, 7, 0, 1},  {0, 600, 30, 0, 1},
      {0, 600, 31, 0, 2}, {0, 600, 55, 0, 3}, {0, 600, 78, 0, 3}, {0, 600, 79, 0, 0},
      {0, 600, 84, 0, 0}, {1, 600, 7, 1, 1},  {1, 600, 40, 2, 2},
  };
  enter_list("DrawSpieleList");
  for (const Case& c : cases) {
    list()->topRow = c.topRow;
    // The inverse of the list's row search. For row 2 with topRow 1 and offset 40, y is 100 + 85 +
    // 40 = 225; the list finds (225 - 100) / 85 = 1 and adds topRow, giving 2.
    const int32_t y = 100 + (c.row - c.topRow) * 85 + c.offset;
    EXPECT_EQ(click_at(c.x, y), (Calls{{"click", c.row, c.column, 0, 0}})) << c.x << "," << c.offset;
  }
  list()->topRow = 0;
  EXPECT_EQ(click_at(600, 100 + 3 * 85 + 10), Calls{}) << "a click below the last row asks for nothing";
}

TEST_F(LobbyListsTest, EscapeHeldWhileTheGamesListWaitsCancelsTheRequest) {
  enter_list("DrawSpieleList");
  requestWaits = true;
  click_at(600, 110);
  EXPECT_EQ(statusShown, -1);
  // The key stays down for the rest of the test, so the last click differs only in that nothing
  // waits.
  plat::input_key(plat::VK_ESCAPE, true);
  click_at(600, 110);
  EXPECT_EQ(statusShown, 15);
  requestWaits = false;
  statusShown = -1;
  click_at(600, 110);
  EXPECT_EQ(statusShown, -1) << "nothing waits, nothing to cancel";
}

TEST_F(LobbyListsTest, ListsPaintAndSelectTheirRowsClampedToTheItems) {
  enter_list("DrawSpieleList");
  // Called directly, since enter_list() has cleared whatever entering the menu recorded.
  DrawSpieleList(CALLBACK_REFRESH, &list()->head, 0, 0);
  EXPECT_EQ(lobbyCalls, (Calls{{"click", 0, 0, 0, 0}})) << "entering asks for row 0, column 0";
  lobbyCalls.clear();
  draw();
  // Rows step by the row height of 85. Each row is painted twice in succession; two separate runs
  // through the list would give 0, 1, 2, 0, 1, 2.
  EXPECT_EQ(calls_of("games"), (Calls{{"games", 120, 100, 0},
                                      {"games", 120, 100, 0},
                                      {"games", 120, 185, 1},
                                      {"games", 120, 185, 1},
                                      {"games", 120, 270, 2},
                                      {"games", 120, 270, 2}}));
  EXPECT_EQ(list()->drawRow, 2) << "the row past the last item is clamped";
  // The last argument packs x into the low 16 bits and y into the high 16. 0xFFF6 read as signed
  // 16-bit is 65526 - 65536 = -10.
  DrawSpieleList(CALLBACK_DRAW, &list()->head, 1, static_cast<int32_t>(0xFFF6) | 50 << 16);
  EXPECT_EQ(lobbyCalls.back().a, -10) << "x is a signed 16-bit value";

  struct Case {
    const char* callback;
    const char* what;
  };
  for (const Case& c : {Case{"lobbylist", "select"}, Case{"mailslist", "mail"}, Case{"downloadlist", "download"}}) {
    enter_list(c.callback);
    // y 195 is 95 below the list's top, and 95 / 85 gives row 1.
    EXPECT_EQ(click_at(300, 100 + 85 + 10), (Calls{{c.what, 1}})) << c.callback;
    // Scrolled by one, the third visible row is row 3, while the items end at 2.
    list()->topRow = 1;
    EXPECT_EQ(click_at(300, 100 + 2 * 85 + 10), Calls{}) << c.callback << ": row 3 is no item";
  }
  // The menu still entered is the loop's last one, downloadlist.
  lobbyCalls.clear();
  draw();
  EXPECT_EQ(calls_of("rooms"), Calls{}) << "only the room list paints";
}

TEST_F(LobbyListsTest, TheRoomListPaintsEachRowAtItsPlace) {
  enter_list("lobbylist");
  draw();
  EXPECT_EQ(calls_of("rooms"), (Calls{{"rooms", 120, 100, 0},
                                      {"rooms", 120, 100, 0},
                                      {"rooms", 120, 185, 1},
                                      {"rooms", 120, 185, 1},
                                      {"rooms", 120, 270, 2},
                                      {"rooms", 120, 270, 2}}));
  // The same packed point as for the games list, but here x comes through as 65526.
  lobbylist(CALLBACK_DRAW, &list()->head, 1, static_cast<int32_t>(0xFFF6) | 50 << 16);
  EXPECT_EQ(lobbyCalls.back().a, 0xFFF6) << "the room list takes x unsigned";
}

TEST_F(LobbyListsTest, FieldsHandTheirPaintersTheRectangleInsideTheirFrame) {
  struct Case {
    const char* callback;
    Calls calls;
  };
  // POS gives the edges 100, 200, 400, 300, and the painters get them 5 further in on each side.
  // The portrait gets only a corner, equal to the NUZ one.
  const Case cases[] = {
      {"chatedit", {{"chat", 105, 205, 395, 295}}},         {"chatedit2", {{"history2", 105, 205, 395, 295}}},
      {"historyedit", {{"history", 105, 205, 395, 295}}},   {"statusedit", {{"players", 105, 205, 395, 295}}},
      {"DrawRangliste", {{"ranking", 105, 205, 395, 295}}}, {"DrawPortrait", {{"portrait", 110, 210}}},
  };
  for (const Case& c : cases) {
    enter({"DEF_MENU:I_LOBBY", "DEF_EDIT:", "POS:100,200,300,100", "NUZ:110,210,280,80", "MODE:OWNERTEXT",
           std::string("CALLBACK:") + c.callback, "EDIT_END", "MENU_END"});
    lobbyCalls.clear();
    draw();
    // Compares the whole record, so a second call from the picture pass would fail here.
    EXPECT_EQ(lobbyCalls, c.calls) << c.callback << " paints in the text pass only";
  }
}

TEST_F(LobbyListsTest, AnOwnerDrawnFieldsPainterFindsTheFieldsFontSelected) {
  // Static so that the captureless lambda can write it. The separate assignment of -1 runs on
  // every pass, unlike a static initialiser, and makes the check fail if the painter never runs.
  static int drawnHeight;
  drawnHeight = -1;
  menuHooks.drawMpPlayerList = [](plat::gdi::HDC dc, const plat::RECT& r) {
    // A copy, since DrawText takes a rectangle it may change. Its return value is the height of
    // the text.
    plat::RECT cell = r;
    drawnHeight = plat::gdi::DrawText(dc, "Name", -1, &cell, plat::gdi::DT_SINGLELINE);
  };
  enter({"DEF_MENU:EIGEN_V_MITOHNE", "DEF_EDIT:", "POS:100,200,300,100", "MODE:OWNERTEXT", "CALLBACK:statusedit",
         "EDIT_END", "MENU_END"});
  draw();
  EXPECT_GT(drawnHeight, 0) << "the player list draws no text without a font";
}

}  // namespace
