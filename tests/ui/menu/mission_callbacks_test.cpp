// The mission screens: the briefing's texts and info icons from a generated level file, the
// evaluation of a hand-built result block in points and percent, the campaign statistics and the
// forced results, each in a generated script's menu entered through the run time.
#include <filesystem>
#include <fstream>

#include "battle/control/gh2_schiri.h"
#include "battle/control/player_loot.h"
#include "battle/control/player_table.h"
#include "battle/control/realm_hostility.h"
#include "battle/control/reset.h"
#include "battle/troops/item_table.h"
#include "callback_fixture.h"
#include "campaign/campaign.h"
#include "campaign/reset.h"
#include "core/init_globals.h"
#include "core/text_table.h"
#include "display/display_fonts.h"
#include "platform/sys/byte_order.h"
#include "ui/menu/mission_screens.h"

namespace {

namespace fs = std::filesystem;

// A level's information block (2100 bytes after its 310 x 310 preview): name +0, general
// description +50, party sides +2000, victory condition +2003, fog +2016, weather +2018, start time
// +2023, allowed kinds +2025, time limit +2071, "INFO" +2095.
constexpr size_t kPreview = 310 * 310 * 2, kInfoBytes = 2100;
// Offsets count from the start of the information block. In the file the block follows 4 bytes of
// size and the 192200 bytes of preview, so the weather byte lies at 4 + 192200 + 2018 = 194222.
constexpr int kSides = 2000, kVictory = 2003, kFog = 2016, kWeather = 2018, kStartTime = 2023, kAllowedKinds = 2025,
              kTimeLimit = 2071;
using LevelInfo = std::vector<uint8_t>;

// Control and campaign state are global, so they are reset both before and after each test.
// TearDown also closes lngTable2, which BriefingTest opens and leaves to this class to close.
class MissionTest : public callbacktest::CallbackTest {
 protected:
  void SetUp() override {
    CallbackTest::SetUp();
    reset_control_state();
    reset_campaign_state();
  }
  void TearDown() override {
    reset_control_state();
    reset_campaign_state();
    lngTable2.stream.Close();
    // The counts go to 0 with the stream, so that the table does not claim entries of a closed
    // file.
    lngTable2.shortCount = lngTable2.longCount = 0;
    CallbackTest::TearDown();
  }
};

// The briefing: edit 0 the level name (Mission), 1..3 the texts, 4 the info lines (Missioninfo)
// with their text rectangle at (100, 300), 400 x 350: line i at y 300 + 50 i, icons at x 306.
class BriefingTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    // This is the path, as the game sees it, of the file that write_level puts under the test's
    // drive C.
    std::snprintf(selectedLevelPath, sizeof selectedLevelPath, "%s", "c:\\data\\wald.gh2");
    ASSERT_TRUE(testdata::write_lng((home.drive_c() / "deu2.lng").string(),
                                    {{"GEGNER", "Gegner"}, {"UHRZEI", "Uhrzeit"}, {"WETTER", "Wetter"}}));
    ASSERT_EQ(lngTable2.Open("c:\\deu2.lng"), 1);
  }
  // Writes width and height as little-endian 16-bit words, an all-zero preview and then the
  // information block, replacing the file of an earlier call. It has to run before enter_briefing,
  // because the tests read the texts right after entering. The default size of 120 x 30 is the one
  // for which the icon test expects size class 1.
  void write_level(const LevelInfo& info, int16_t width = 120, int16_t height = 30) {
    std::vector<uint8_t> bytes(4 + kPreview, 0);
    write_le16(bytes.data(), static_cast<uint16_t>(width));
    write_le16(bytes.data() + 2, static_cast<uint16_t>(height));
    bytes.insert(bytes.end(), info.begin(), info.end());
    std::ofstream(home.drive_c() / "data" / "wald.gh2", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  static LevelInfo info() {
    // The block starts as zeros, and the texts copied below rely on that for their terminators,
    // since only their letters are copied.
    LevelInfo i(kInfoBytes, 0);
    std::memcpy(i.data(), "Der Wald", 8);
    std::memcpy(i.data() + 50, "Ein dunkler Wald", 16);
    i[kSides] = 1;
    i[kSides + 1] = 4;
    // Five bytes from 2095 include the terminator and fill the block exactly to its end at 2100.
    std::memcpy(i.data() + 2095, "INFO", 5);
    return i;
  }
  // The order of the edits matters, since edit_text finds them by position. Edits 1 to 3 name no
  // callback and no place of their own; only edits 0 and 4 are drawn through OWNERTEXT callbacks.
  void enter_briefing() {
    enter({"DEF_MENU:MissionBriefing",
           "DEF_EDIT:",
           "POS:60,50,474,25",
           "CHARS:60",
           "MODE:OWNERTEXT",
           "CALLBACK:Mission",
           "EDIT_END",
           "DEF_EDIT:",
           "CHARS:1600",
           "EDIT_END",
           "DEF_EDIT:",
           "CHARS:20",
           "EDIT_END",
           "DEF_EDIT:",
           "CHARS:500",
           "EDIT_END",
           "DEF_EDIT:",
           "POS:100,300,400,350",
           "NUZ:100,300,400,350",
           "MODE:OWNERTEXT",
           "CALLBACK:Missioninfo",
           "EDIT_END",
           "MENU_END"});
  }
  static int32_t line(int i) { return 300 + 50 * i; }
};

TEST_F(BriefingTest, TheBriefingShowsTheLevelsTextsAndInfoLabels) {
  write_level(info());
  enter_briefing();
  EXPECT_EQ(edit_text(0), "Der Wald");
  EXPECT_EQ(edit_text(1), "Ein dunkler Wald");
  EXPECT_EQ(edit_text(2), "");
  // Nothing follows the INFO mark in this level, so a fixed sentence is shown. \xE4 is the
  // single-byte a-umlaut.
  EXPECT_EQ(edit_text(3), "Es liegen keine zus\xE4tzlichen Informationen vor.");
  const auto texts = draw();
  const auto* name = find_text(texts, "Der Wald");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->rect.left, 60);
  // POS gives left, top, width and height, so the right edge is 60 + 474.
  EXPECT_EQ(name->rect.right, 534);
  const auto* enemy = find_text(texts, "Gegner");
  ASSERT_NE(enemy, nullptr);
  // The labels are drawn 10 pixels in from the edit's left edge at 100.
  EXPECT_EQ(enemy->rect.left, 110);
  EXPECT_EQ(enemy->rect.top, line(0));
  const auto* weather = find_text(texts, "Wetter");
  ASSERT_NE(weather, nullptr);
  EXPECT_EQ(weather->rect.top, line(6));
}

TEST_F(BriefingTest, TheInfoLinesShowTheIconsOfTheLevel) {
  // Each case names one change to the plain level of info() and the archive entry expected at the
  // icon's place. The lambdas capture nothing, so they convert to the function pointer.
  struct Case {
    const char* what;
    void (*change)(LevelInfo&);
    int32_t x, y;  // where the icon's first pixel lies
    int entry;
  };
  const int32_t x = 306;
  // Two-byte values are stored low byte first: 800 is 0x320, so the bytes are 0x20 and 0x03. Bit
  // 0x4 of the allowed kinds stands for the workers; 0x3 sets the two bits below it and still
  // shows the icon for no workers. Fog is the one icon here off the common column, at x 266 and
  // one pixel lower.
  const Case cases[] = {
      {"the opponent's coat of arms", [](LevelInfo&) {}, x, line(0) + 3, 7124},
      {"size class 1", [](LevelInfo&) {}, x, line(1) + 3, 7120},
      {"victory condition 2", [](LevelInfo& i) { i[kVictory] = 2; }, x, line(2) + 3, 7113},
      {"victory condition 6", [](LevelInfo& i) { i[kVictory] = 6; }, x, line(2) + 3, 7113},
      {"victory condition 5", [](LevelInfo& i) { i[kVictory] = 5; }, x, line(2) + 3, 7118},
      {"no time limit", [](LevelInfo&) {}, x, line(3) + 3, 7141},
      {"workers allowed", [](LevelInfo& i) { i[kAllowedKinds] = 0x4; }, x, line(4) + 3, 7127},
      {"no workers", [](LevelInfo& i) { i[kAllowedKinds] = 0x3; }, x, line(4) + 3, 7128},
      {"start at 800", [](LevelInfo& i) { i[kStartTime] = 800 & 0xFF, i[kStartTime + 1] = 800 >> 8; }, x, line(5) + 3,
       7129},
      {"start at 1250", [](LevelInfo& i) { i[kStartTime] = 1250 & 0xFF, i[kStartTime + 1] = 1250 >> 8; }, x,
       line(5) + 3, 7130},
      {"weather 3", [](LevelInfo& i) { i[kWeather] = 3; }, x, line(6) + 3, 7135},
      {"weather 9", [](LevelInfo& i) { i[kWeather] = 9; }, x, line(6) + 3, 7136},
      {"fog", [](LevelInfo& i) { i[kFog] = 1; }, 266, line(6) + 4, 7140},
  };
  // The level file is rewritten for each case, so the menu state is reset and the briefing entered
  // again to read it.
  for (const Case& c : cases) {
    LevelInfo i = info();
    c.change(i);
    write_level(i);
    reset_menu_state();
    enter_briefing();
    draw();
    // The probe lies one pixel inside the icon's corner.
    EXPECT_EQ(picture_at(c.x + 1, c.y + 1), c.entry) << c.what;
  }
}

TEST_F(BriefingTest, ATimeLimitAndRainDrawTheirIconsAtTheirOwnPlaces) {
  LevelInfo i = info();
  i[kTimeLimit] = 1;
  i[kWeather] = 1;
  write_level(i);
  enter_briefing();
  draw();
  // The time limit icon starts at (304, 450), not at the usual (306, 453). This probe at (313,
  // 460) lies 7 pixels into the usual place, a spot the shifted icon does not reach.
  EXPECT_EQ(picture_at(306 + 7, line(3) + 3 + 7), 0) << "not at the usual place";
  EXPECT_EQ(picture_at(304 + 1, line(3) + 1), 7142);
  EXPECT_EQ(picture_at(306 + 1, line(6) + 4), 0);
  // The rain icon starts at (241, 529), 65 pixels left of and 74 above the usual weather place at
  // (306, 603), so it reaches up beside an earlier line.
  EXPECT_EQ(picture_at(306 - 65 + 1, line(6) + 3 - 74 + 1), 7137);
}

// The evaluation: edit 0 (MissionAus) and the button "Anzeige".
class EvaluationTest : public MissionTest {
 protected:
  // Columns and realms are numbered differently: column 0 is realm 1, column 1 realm 4 and column
  // 2 realm 3, while column 3 is headed "Sonstige" and takes no name from here.
  void SetUp() override {
    MissionTest::SetUp();
    realmNames[1] = "Imperium";
    realmNames[3] = "Zwerge";
    realmNames[4] = "Orks";
  }
  void TearDown() override {
    // The names are plain pointers in a global table, so they are cleared for the next test.
    for (auto& name : realmNames) name = nullptr;
    MissionTest::TearDown();
  }
  // Edit and button share one callback: the edit shows the heading, and press(0) switches the
  // mode. The block, the players and the hostility have to be set before this call, since entering
  // already evaluates them, as the mission count of a campaign shows.
  void enter_evaluation() {
    enter({"DEF_MENU:MissionAuswertung", "DEF_EDIT:", "POS:360,20,314,30", "CHARS:60", "FONT:3", "MODE:OWNERTEXT",
           "CALLBACK:MissionAus", "EDIT_END", "DEF_BUTTON:Anzeige", "POS:10,700,80,30", "CALLBACK:MissionAus",
           "BUTTON_END", "MENU_END"});
  }
  // Returns the referee's own data by reference, so what a test writes here is what the screen
  // reads.
  RefereeData& block() { return *referee.GetData(); }
  // The text drawn in column c's result box, or "".
  static std::string result(const std::vector<plat::gdi::TextCall>& texts, int c) {
    // The columns are 210 pixels apart. Column c begins at 20 + 210 * c and its first number
    // stands 175 further right, which gives 195 for column 0 and 405 for column 1. Results are at
    // y 645, headers at y 81.
    static constexpr int32_t kLeft[] = {195, 405, 615, 825};
    for (const auto& t : texts)
      if (t.rect.left == kLeft[c] && t.rect.top == 645) return t.text;
    return "";
  }
  static std::string header(const std::vector<plat::gdi::TextCall>& texts, int c) {
    static constexpr int32_t kLeft[] = {195, 405, 615, 825};
    for (const auto& t : texts)
      if (t.rect.left == kLeft[c] && t.rect.top == 81) return t.text;
    return "";
  }
  // The text at (x, y), or "".
  static std::string at(const std::vector<plat::gdi::TextCall>& texts, int32_t x, int32_t y) {
    for (const auto& t : texts)
      if (t.rect.left == x && t.rect.top == y) return t.text;
    return "";
  }
  // A column whose side had no start strength stays blank, so tests that look at all four results
  // give each side some.
  void all_columns_in_play() {
    for (int c = 0; c < 4; ++c) block().presentValueBySide[c] = 100;
  }
};

TEST_F(EvaluationTest, TheButtonTogglesBetweenPointsAndPercent) {
  enter_evaluation();
  EXPECT_EQ(edit_text(0), "Missionsauswertung in Punkten");
  EXPECT_EQ(element<MenuEdit>(MENU_EDIT)->fontWord, 12u | 3u) << "the low byte kept, the flags cleared, 12 added";
  press(0);
  EXPECT_EQ(evaluationPercent, 1);
  EXPECT_EQ(edit_text(0), "Missionsauswertung in Prozent");
  press(0);
  EXPECT_EQ(edit_text(0), "Missionsauswertung in Punkten");
  // This press leaves the screen in percent, so that entering again has something to set back.
  press(0);
  enter_menu(0, nullptr);
  EXPECT_EQ(evaluationPercent, 0) << "entering starts in points";
}

TEST_F(EvaluationTest, PercentModeDividesByTheStartStrengthOnlyWhereThereIsOne) {
  // In the tables the first index is the row and the second the side; row 0 is drawn at y 180, row
  // 1 at y 210 and the total at y 420. Row 0 gives 50 of 200 = 25%, the total 100 of 400 = 25%.
  // Row 1 has nothing to divide by, so its 7 is shown as it is with a percent sign.
  block().presentValueBySide[0] = 400;
  block().killedValueBySide[0] = 100;
  block().presentCount[0][0] = 3;
  block().presentValue[0][0] = 200;
  block().killedValue[0][0] = 50;
  block().lostValue[1][0] = 7;  // row 1 has no start strength
  enter_evaluation();
  auto texts = draw();
  EXPECT_EQ(at(texts, 20 + 275, 180), "50");
  EXPECT_EQ(at(texts, 20 + 175, 180), "3");
  press(0);
  texts = draw();
  EXPECT_EQ(at(texts, 20 + 275, 180), "25%");
  EXPECT_EQ(at(texts, 20 + 175, 180), "3") << "troop counts stay plain";
  EXPECT_EQ(at(texts, 20 + 225, 210), "7%") << "row 1's raw value";
  EXPECT_EQ(at(texts, 20 + 275, 420), "25%") << "the summed loss against the total";
  EXPECT_EQ(block().killedValue[0][0], 50) << "the referee's block is not changed";
  EXPECT_EQ(at(texts, 20 + 210 + 175, 180), "") << "a column without start strength shows nothing";
}

TEST_F(EvaluationTest, TheColumnsShowItemsAndGoldOfTheirPlayers) {
  // Without a start strength column 1 would stay blank and none of the loot would be drawn.
  block().presentValueBySide[1] = 100;
  playerLoot[1].itemCount[3] = 2;
  playerLoot[1].itemCount[90] = 1;  // ids past the item table count nothing
  playerLoot[1].other[5] = 1;
  playerLoot[1].gold = 250;
  enter_evaluation();
  const auto texts = draw();
  // The left edge of column 1; the numbers stand at 175 and 275 from it.
  const int32_t x = 20 + 210;
  EXPECT_EQ(at(texts, x + 175, 360), std::to_string(itemTypes[3].price));
  EXPECT_EQ(at(texts, x + 275, 360), std::to_string(itemTypes[5].price));
  EXPECT_EQ(at(texts, x + 175, 470), std::to_string(itemTypes[5].price));
  EXPECT_EQ(at(texts, x + 175, 390), "250");
  EXPECT_EQ(header(texts, 1), "Orks");
}

// A number wider than its 50-pixel column would run into the next and read as one long number: it
// is written in the label font; the numbers that fit keep the value font.
TEST_F(EvaluationTest, AValueWiderThanItsColumnIsWrittenInTheLabelFont) {
  // The real fonts are needed here, because the test tells label font and value font apart by
  // their heights.
  create_display_fonts(dxDispDev->getBackBuffer());
  block().presentValueBySide[0] = 30000;
  block().lostValueBySide[0] = 317;
  enter_evaluation();
  const auto texts = draw();
  // The fonts are deleted before the checks, so that a failed ASSERT cannot leave them behind;
  // texts is a copy and stays usable.
  delete_display_fonts();
  // Like at(), but returns the whole call, since the height is needed too. The pointer leads into
  // texts and is null when nothing was drawn at that place.
  const auto find = [&](int32_t x, int32_t y) -> const plat::gdi::TextCall* {
    for (const auto& t : texts)
      if (t.rect.left == x && t.rect.top == y) return &t;
    return nullptr;
  };
  const plat::gdi::TextCall* label = find(30, 420);
  const plat::gdi::TextCall* wide = find(20 + 175, 420);
  const plat::gdi::TextCall* narrow = find(20 + 225, 420);
  ASSERT_TRUE(label && wide && narrow);
  EXPECT_EQ(label->text, "Gesamtwert");
  EXPECT_EQ(wide->text, "30000");
  EXPECT_EQ(narrow->text, "317");
  EXPECT_EQ(wide->height, label->height);
  EXPECT_NE(narrow->height, label->height) << "the value font";
  EXPECT_EQ(find(20 + 175, 180)->height, narrow->height) << "a count of one digit";
}

TEST_F(EvaluationTest, PlayersAreExchangedIntoTheirRealmsColumns) {
  // The first player added plays realm 4 and the second realm 1. The block's slot 0 belongs to the
  // first player, so its win has to move to column 1, the column of realm 4, and the second
  // player's unset result to column 0.
  playerTable.AddPlayer(4, 1);
  playerTable.AddPlayer(1, 2);
  block().result[0] = 1;  // the orc player won
  all_columns_in_play();
  enter_evaluation();
  const auto texts = draw();
  EXPECT_EQ(result(texts, 0), "Verloren");
  EXPECT_EQ(result(texts, 1), "Gewonnen");
  EXPECT_EQ(header(texts, 0), "Imperium");
  EXPECT_EQ(header(texts, 3), "Sonstige");
}

TEST_F(EvaluationTest, AColumnWithoutItsPlayerTakesTheResultOfAFriendlyRealm) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> peace;  // realm pairs not hostile
    const char* results[4];
  };
  // The only player is the empire's, and it has won. In the third case the dwarves are at peace
  // with both the orcs and the empire, but the orcs are found first. The orcs' slot in the block
  // holds no win of its own, so the dwarves lose, although the orcs themselves are shown as
  // winners through their peace with the empire.
  const Case cases[] = {
      {"all hostile: the others' column", {}, {"Gewonnen", "Verloren", "Verloren", "Verloren"}},
      {"orcs at peace with the empire", {{4, 1}}, {"Gewonnen", "Gewonnen", "Verloren", "Verloren"}},
      {"dwarves at peace with the orcs first, whose own flag counts",
       {{3, 4}, {3, 1}, {4, 1}},
       {"Gewonnen", "Gewonnen", "Verloren", "Verloren"}},
      {"dwarves at peace with the empire", {{3, 1}}, {"Gewonnen", "Verloren", "Gewonnen", "Verloren"}},
  };
  for (const Case& c : cases) {
    reset_control_state();
    reset_menu_state();
    // Everyone starts hostile, and each pair then clears one direction only: {4, 1} changes how
    // realm 4 stands to realm 1, not the reverse.
    for (auto& row : realmHostility)
      for (int& h : row) h = 1;
    for (auto [a, b] : c.peace) realmHostility[a][b] = 0;
    playerTable.AddPlayer(1, 1);
    block().result[0] = 1;
    all_columns_in_play();
    enter_evaluation();
    const auto texts = draw();
    for (int col = 0; col < 4; ++col) EXPECT_EQ(result(texts, col), c.results[col]) << c.what << ", column " << col;
  }
}

TEST_F(EvaluationTest, ANetworkGameShowsTheReceivedBlockWithTheSeatsNames) {
  // The hooks are lambdas without a capture, so the block they return has to be static. It is
  // cleared on the next line because it would keep its values if the test ran again in the same
  // process.
  static RefereeData net{};
  net = {};
  for (int c = 0; c < 4; ++c) net.presentValueBySide[c] = 100;
  net.result[1] = 1;
  net.valueBalanceBySide[1] = 77;
  menuHooks.netGameRanOrRuns = [] { return true; };
  menuHooks.netGameResult = [] { return reinterpret_cast<const uint8_t*>(&net); };
  menuHooks.netSeatCount = [] { return 2; };
  // Seat 0 plays the orcs and seat 1 the empire, so the names change places: seat 1's stands over
  // column 0. The received block is already ordered by column: result[1] shows in column 1, which
  // is seat 0's.
  menuHooks.netSeatRealmCode = [](int seat) { return seat == 0 ? 4 : 1; };
  menuHooks.netSeatName = [](int seat) { return seat == 0 ? "Grischnak" : "Aldo"; };
  enter_evaluation();
  const auto texts = draw();
  EXPECT_EQ(header(texts, 0), "Aldo");
  EXPECT_EQ(header(texts, 1), "Grischnak");
  EXPECT_EQ(header(texts, 2), "") << "no seat plays the dwarves";
  EXPECT_EQ(result(texts, 1), "Gewonnen");
  EXPECT_EQ(result(texts, 0), "Verloren");
  EXPECT_EQ(result(texts, 3), "") << "column 3 shows nothing in a network game";
  EXPECT_EQ(at(texts, 20 + 210 + 175, 620), "77");
}

TEST_F(EvaluationTest, ACampaignCountsAMissionForEachColumnThatLostFarMoreThanThePlayer) {
  // own is the player's killed value in column 0; killed, fled and lostOnly go to each of the
  // other columns in use.
  struct Case {
    int counter;
    int own, killed, fled, lostOnly;
    int columns;  // how many of columns 1..3 carry the losses
    int missions;
  };
  // The cases fit this rule: with a counter above 10, a column counts when killed plus fled is
  // above 1000 and above three times the player's own loss. For 1001, an own loss of 333 counts
  // (999) and 334 does not (1002). 600 + 400 is exactly 1000 and does not count, 600 + 401 does.
  // The lost value alone counts nothing, and three columns with 1400 each count three missions.
  const Case cases[] = {
      {11, 333, 1001, 0, 0, 1, 1},  {10, 333, 1001, 0, 0, 1, 0}, {11, 334, 1001, 0, 0, 1, 0},
      {11, 0, 600, 400, 0, 1, 0},   {11, 0, 600, 401, 0, 1, 1},  {11, 0, 0, 0, 2000, 1, 0},
      {11, 100, 700, 700, 0, 3, 3},
  };
  for (const Case& c : cases) {
    reset_control_state();
    reset_campaign_state();
    reset_menu_state();
    // Set after the reset, which switches the campaign off again; the last part of the test
    // depends on that.
    campaign.active = 1;
    block().troopCount[0] = static_cast<int16_t>(c.counter);
    block().killedValueBySide[0] = static_cast<int16_t>(c.own);
    for (int col = 1; col <= c.columns; ++col) {
      block().killedValueBySide[col] = static_cast<int16_t>(c.killed);
      block().fledValueBySide[col] = static_cast<int16_t>(c.fled);
      block().lostValueBySide[col] = static_cast<int16_t>(c.lostOnly);
    }
    enter_evaluation();
    EXPECT_EQ(campaign.missionCount, c.missions) << c.counter << " " << c.own << " " << c.killed << "+" << c.fled;
  }
  // The control state is not reset here, so the block keeps the last case's losses besides the
  // 5000 set below. Only the inactive campaign keeps the count at 0.
  reset_campaign_state();
  reset_menu_state();
  block().troopCount[0] = 11;
  block().killedValueBySide[1] = 5000;
  enter_evaluation();
  EXPECT_EQ(campaign.missionCount, 0) << "no campaign, no count";
}

TEST_F(MissionTest, TheStatisticsSumLossesAndRateThem) {
  // Own losses are 100 + 50 = 150. The enemy's are 300 orc, 20 dwarf, 40 from the second field of
  // side10Loss and 5 undead, 365 together. The rating is the difference, 365 - 150 = 215.
  campaign.ownLossValue[0] = 100;
  campaign.ownLossValue[5] = 50;
  campaign.orcLossValue[1] = 300;
  campaign.dwarfLossValue[2] = 20;
  campaign.side10Loss = {2, 40};
  campaign.shownStatistics[1] = 5;  // the undead's value
  enter({"DEF_MENU:Kampa_stati", "DEF_EDIT:", "POS:0,0,10,10", "MODE:OWNERTEXT", "CALLBACK:Statistic", "EDIT_END",
         "MENU_END"});
  const auto texts = draw();
  auto number_after = [&](const char* label) {
    const auto* l = find_text(texts, label);
    if (!l) return std::string("<none>");
    for (const auto& t : texts)
      if (t.rect.top == l->rect.top && t.rect.left == 300) return t.text;
    return std::string("<none>");
  };
  EXPECT_EQ(number_after("Eigene-Verluste:"), "150");
  EXPECT_EQ(number_after("Feind-Verluste:"), "365");
  EXPECT_EQ(number_after("Bewertung:"), "215");
  EXPECT_EQ(number_after("Gold:"), "0") << "no active army";
  EXPECT_NE(find_text(texts, "R\xE4uber"), nullptr);
}

TEST_F(MissionTest, TheResultButtonsForceAWonOrLostBattle) {
  enter({"DEF_MENU:MissionBriefing", "DEF_BUTTON:Sieg", "POS:10,10,50,20", "CALLBACK:SetSieg", "BUTTON_END",
         "DEF_BUTTON:Verloren", "POS:100,10,50,20", "CALLBACK:SetMiss", "BUTTON_END", "MENU_END"});
  press(0);
  EXPECT_EQ(referee.GetData()->result[0], 1);
  // Pressed after the win on purpose: the second button has to take the win back as well as set
  // the failure.
  press(1);
  EXPECT_EQ(referee.GetData()->result[0], 0);
  EXPECT_EQ(referee.GetData()->failed[0], 1);
}

}  // namespace
