/*
 * Runs campaign turns from script text or raw code bytes and checks where a turn stops and what it
 * changed on the way. A test loads a script through the fixture's start(), calls
 * campaign.NextTurn, then compares the campaign, inputEvent and the record that the fake film
 * players, decision box and menu hooks fill. That record is one shared object, so the fixture
 * empties it before each test. The later tests point a position at hand-made bytes instead and
 * expect the turn to end by itself, with a report where the damage is known.
 */
#include "campaign/position_interpreter.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "campaign/campaign.h"
#include "campaign/hooks.h"
#include "campaign/position_code.h"
#include "campaign/position_compiler.h"
#include "campaign_fixture.h"
#include "platform/sys/crt_rand.h"

namespace {

using camptest::CampaignTest;

// What the turns played, decided and asked of the menus.
struct Played {
  // File names arrive in capitals: Spiele_Sequenz:film.txt is recorded as FILM.TXT.
  std::vector<std::string> scripts, videos, menuCalls;
  std::deque<int32_t> answers;  // of the decision box; 0 when none is left
  int decisions = 0;
  // Starts at 3 so that the one step GameOver goes down shows as 2.
  int depth = 3;
};
// Kept at file level because the fakes are free functions and lambdas without captures, which have
// no other way to reach a test's data.
Played played;

void fake_script(const char* file) { played.scripts.emplace_back(file); }
int fake_video(const char* file) {
  played.videos.emplace_back(file);
  return 1;
}
// Ignores the question and takes the next queued answer, 1 for yes and 0 for no. An unplanned
// question gets 0 and still raises the count.
int32_t fake_decide(uint8_t*) {
  ++played.decisions;
  if (played.answers.empty()) return 0;
  const int32_t answer = played.answers.front();
  played.answers.pop_front();
  return answer;
}

class TurnTest : public CampaignTest {
 protected:
  void SetUp() override {
    CampaignTest::SetUp();
    // The test framework builds a new fixture object for each test, but this global outlives it,
    // so the previous test's leftovers are dropped here.
    played = Played{};
    campaignPlayAnimScript = fake_script;
    campaignPlayVideo = fake_video;
    campaignDecide = fake_decide;
    campaignHooks.setNextMenu = [](const char* name) { played.menuCalls.push_back(std::string("next ") + name); };
    campaignHooks.enterMenu = [](int index, const char* name) {
      // A null name is written as "-", because building a std::string from a null pointer is
      // undefined.
      played.menuCalls.push_back("enter " + std::to_string(index) + " " + (name ? name : "-"));
    };
    campaignHooks.drawMenu = [] { played.menuCalls.push_back("draw"); };
    campaignHooks.menuDepth = [] { return played.depth; };
    campaignHooks.setMenuDepth = [](int depth) { played.depth = depth; };
    campaignHooks.entryMenuName = [] { return "Hauptmenue"; };
    inputEvent = 0;
  }
  void TearDown() override {
    // A battle leaves -10 here, which would otherwise stay set for tests of other fixtures in the
    // same program.
    inputEvent = 0;
    CampaignTest::TearDown();
  }

  // Loads the script with armies "Erste" (slot 0, 100 gold) and "Haupt" (slot 1, 50 gold), the
  // first position current, and starts the campaign's turns.
  void start(const std::string& positions) {
    ASSERT_TRUE(
        load_script("Bilde_Armee:0,Erste\nBilde_Armee:1,Haupt\nGold_zu_Armee:100,0\n"
                    "Gold_zu_Armee:50,1\n" +
                    positions));
    campaign.active = 1;
  }
  // Looks the position up anew on each call, so after a jump it gives the position jumped to. A
  // position must be current, since the pointer is dereferenced.
  CampaignPosition& current() { return *campaign.CurrentPosition(); }
  // Counts reports, not occurrences: each comparison adds 0 or 1. The search text has to match the
  // report's spelling letter by letter.
  size_t open_ends() const {
    size_t n = 0;
    for (const std::string& text : reports()) n += text.find("Offenens Ende") != std::string::npos;
    return n;
  }
};

// Turn one meets TurnEnde at once, turn two plays the film up to the second TurnEnde, and turn
// three jumps to position 2, plays its film and stops there.
TEST_F(TurnTest, EachTurnRunsToTheNextStop) {
  start(
      "Position:1,Anfang\nTurnEnde\nSpiele_Sequenz:film.txt\nTurnEnde\nGehezu:P:2\nPositionsende\n"
      "Position:2,Weiter\nSpiele_Sequenz:ende.bik\nTurnEnde\nPositionsende\n");
  campaign.NextTurn(false);
  EXPECT_EQ(campaign.currentIndex, 0);
  EXPECT_TRUE(played.scripts.empty());
  // Back at 0 once NextTurn has returned; the tests below expect the same after a turn that ended
  // with a report.
  EXPECT_EQ(campaign.running, 0);

  campaign.NextTurn(false);
  EXPECT_EQ(campaign.currentIndex, 0);
  // The extension picks the player: the .txt name goes to the script player, the .bik name below
  // to the video player.
  EXPECT_EQ(played.scripts, std::vector<std::string>{"FILM.TXT"});
  EXPECT_EQ(campaign.sequenceCount, 1);

  campaign.NextTurn(false);
  EXPECT_EQ(campaign.currentIndex, 1);
  EXPECT_EQ(played.videos, std::vector<std::string>{"ENDE.BIK"});
  EXPECT_EQ(campaign.sequenceCount, 2);
  EXPECT_EQ(campaign.sequences[1].positionIndex, 1);
  // A sequence is remembered by position index and code offset. This one is the first command of
  // its position, hence offset 0.
  EXPECT_EQ(campaign.sequences[1].codeOffset, 0);
  // code[1] is the length byte of the film command at offset 0; the 2 is the size of TurnEnde, an
  // opcode and a length byte.
  EXPECT_EQ(current().codeOffset, current().code[1] + 2) << "it stopped after its own TurnEnde";
  EXPECT_EQ(open_ends(), 0u);
}

TEST_F(TurnTest, FastModeRunsThroughEndsOfTurnAndRecordsWithoutPlaying) {
  start(
      "Position:1,Anfang\nTurnEnde\nSpiele_Sequenz:film.txt\nTurnEnde\nGehezu:P:2\nPositionsende\n"
      "Position:2,Weiter\nSchlacht:2_1\nPositionsende\n");
  campaign.NextTurn(true);
  EXPECT_EQ(campaign.currentIndex, 1);
  EXPECT_TRUE(played.scripts.empty());
  EXPECT_EQ(campaign.sequenceCount, 1);
  // The film command follows a TurnEnde of two bytes, so it begins at offset 2.
  EXPECT_EQ(campaign.sequences[0].codeOffset, 2);
  EXPECT_EQ(inputEvent.load(), -10) << "the battle still stops a fast turn";
}

// Two turns around one battle: the first stops at Schlacht with path, menu and event set, and the
// second resumes at Gehezu:M:ERGEBNIS, which jumps to the label numbered like the result. The
// result must therefore be set between the two.
TEST_F(TurnTest, ABattleSetsTheLevelAsksForTheBriefingAndItsResultSteersTheJump) {
  std::snprintf(saveDir, sizeof saveDir, "c:\\daten");
  start(
      "Position:1,Schlacht\nSchlacht:1_1\nGehezu:M:ERGEBNIS\nMarke:0\nGold_zu_Armee:1\nTurnEnde\n"
      "Marke:1\nGold_zu_Armee:1000\nTurnEnde\nPositionsende\n");
  campaign.NextTurn(false);
  EXPECT_STREQ(selectedLevelPath, "c:\\daten\\1_1.gh2");
  EXPECT_EQ(played.menuCalls, std::vector<std::string>{"next MissionBriefing"});
  EXPECT_EQ(inputEvent.load(), -10);

  campaign.SetBattleResult(1);
  campaign.NextTurn(false);
  // 100 + 1000 = 1100; the branch after Marke:0 would have given 100 + 1 = 101.
  EXPECT_EQ(campaign.GetArmy(0)->GetGold(), 1100) << "won: after Marke:1";
  // Commands that the jump passes over count too: Marke:1 is the sixth, its gold the seventh and
  // the last TurnEnde the eighth.
  EXPECT_EQ(current().commandCount, 8) << "counted from the code's start";

  struct Level {
    const char* line;
    const char* path;
  };
  // 7 ends up as test1.gh2, a plain word is put in capitals and gets .gh2 added, and a name that
  // already has the extension gets no second one.
  for (const Level& l : {Level{"Schlacht:7", "c:\\daten\\test1.gh2"}, Level{"Schlacht:wald", "c:\\daten\\WALD.gh2"},
                         Level{"Schlacht:c3.gh2", "c:\\daten\\C3.GH2"}}) {
    campaign.Reset();
    start(std::string("Position:1,L\n") + l.line + "\nPositionsende\n");
    campaign.NextTurn(false);
    EXPECT_STREQ(selectedLevelPath, l.path) << l.line;
  }
}

// Result 0 looks for Marke:0 while the code has just Marke:1, so the turn must report the open end
// instead of running on into the next command.
TEST_F(TurnTest, AResultWithoutItsLabelReportsTheOpenEnd) {
  start("Position:1,Ohne Marke\nSchlacht:1_1\nGehezu:M:ERGEBNIS\nMarke:1\nTurnEnde\nPositionsende\n");
  campaign.NextTurn(false);
  campaign.SetBattleResult(0);
  campaign.NextTurn(false);
  EXPECT_EQ(open_ends(), 1u);
  EXPECT_EQ(campaign.running, 0);
  // Guards the back() below, which is undefined on an empty vector.
  ASSERT_FALSE(reports().empty());
  EXPECT_NE(reports().back().find("OHNE MARKE"), std::string::npos);
}

// The order of the menu calls is part of the check: the entry menu is entered by name with index
// -1, and drawn after that.
TEST_F(TurnTest, GameOverResetsTheCampaignAndEntersTheEntryMenu) {
  start("Position:1,Ende\nGameOver\nPositionsende\n");
  campaign.NextTurn(false);
  EXPECT_FALSE(campaign.IsActive());
  EXPECT_EQ(campaign.positionCount, 0);
  EXPECT_EQ(campaign.GetArmy(0), nullptr);
  EXPECT_EQ(played.depth, 2);
  EXPECT_EQ(played.menuCalls, (std::vector<std::string>{"enter -1 Hauptmenue", "draw"}));
}

// A replay between two turns uses up one turn: the next NextTurn leaves offset and gold alone, and
// the one after it goes on and makes 100 + 5 = 105.
TEST_F(TurnTest, AReplayedSequenceMakesTheNextTurnDoNothing) {
  start("Position:1,Film\nSpiele_Sequenz:film.txt\nTurnEnde\nGold_zu_Armee:5\nTurnEnde\nPositionsende\n");
  campaign.NextTurn(false);
  ASSERT_EQ(campaign.sequenceCount, 1);
  const int32_t offset = current().codeOffset;
  campaign.PlaySequence(0);
  EXPECT_EQ(played.scripts.size(), 2u);
  EXPECT_EQ(campaign.sequenceCount, 1) << "a replay records nothing";
  campaign.NextTurn(false);
  EXPECT_EQ(current().codeOffset, offset);
  EXPECT_EQ(campaign.GetArmy(0)->GetGold(), 100);
  campaign.NextTurn(false);
  EXPECT_EQ(campaign.GetArmy(0)->GetGold(), 105);
}

TEST_F(TurnTest, ASequenceIsReplayedOnlyFromItsOwnCommand) {
  start("Position:1,Film\nTurnEnde\nSpiele_Sequenz:film.txt\nSpiele_Sequenz:ende.bik\nPositionsende\n");
  CampaignPosition& p = current();
  // Offset 0 starts a command, but that is TurnEnde; 1, 3 and 6 lie inside commands; -1, codeSize
  // and 100000 lie outside the code.
  for (int32_t offset : {-1, 0, 1, 3, 6, p.codeSize, 100000}) p.PlaySequence(offset);
  EXPECT_TRUE(played.scripts.empty());
  EXPECT_TRUE(played.videos.empty());
  p.PlaySequence(2);
  // A command's start plus its length byte gives the next command; code[3] is the length of the
  // film command at offset 2.
  const int32_t second = 2 + p.code[3];
  p.PlaySequence(second);
  EXPECT_EQ(played.scripts, std::vector<std::string>{"FILM.TXT"});
  EXPECT_EQ(played.videos, std::vector<std::string>{"ENDE.BIK"});
}

// With J and N both present, answer 1 takes id 3 (index 1) and answer 0 takes id 4 (index 2) from
// JaNein:3,4, and Gehezu:P:ENT jumps there. With J alone the answer changes nothing.
TEST_F(TurnTest, ADecisionSetsItsTargetOnlyWithASecondAnswer) {
  start(
      "Position:1,Frage\nSpielentscheidung:\nKaempfen?\nJ:Ja\nN:Nein\nJaNein:3,4\nEntscheidungEnde:\n"
      "Gehezu:P:ENT\nPositionsende\n"
      "Position:3,Ja\nTurnEnde\nPositionsende\nPosition:4,Nein\nTurnEnde\nPositionsende\n"
      "Position:5,Einseitig\nSpielentscheidung:\nWeiter?\nJ:Ja\nJaNein:8,9\nEntscheidungEnde:\nTurnEnde\n"
      "Positionsende\n");
  for (int32_t answer : {1, 0}) {
    campaign.currentIndex = 0;
    // The same position runs once per answer, so its code has to start from the beginning again.
    current().Rewind();
    played.answers = {answer};
    campaign.NextTurn(false);
    EXPECT_EQ(campaign.currentIndex, answer == 1 ? 1 : 2) << answer;
  }
  for (int32_t answer : {1, 0}) {
    campaign.currentIndex = 3;
    current().Rewind();
    // 7 is neither the 8 nor the 9 of this position's JaNein line, so a write of either target
    // would show.
    current().decision = 7;
    played.answers = {answer};
    campaign.NextTurn(false);
    EXPECT_EQ(current().decision, 7) << "one answer: unchanged";
  }
  // Two questions with two answers each: the box also appears for the question with a single
  // answer.
  EXPECT_EQ(played.decisions, 4);
}

// The gold and item commands reach both armies although their lines end in 0, while
// Einheit_zu_Armee keeps to its slot. Slot 4 holds no army, so that unit goes nowhere.
TEST_F(TurnTest, ArmyCommandsActOnTheirArmyOrOnEveryArmy) {
  write_named_archive();
  start(
      "Position:1,Heer\nGold_von_Armee:70,0\nGegenstand_zu_Armee:2,9,0\nEinheit_zu_Armee:2,12,1,Wache\n"
      "Einheit_zu_Armee:1,5,1\nEinheit_zu_Armee:1,12,4\nAktiveArmee:1\nReich_von_Reich:Orks\n"
      "TurnEnde\nAlleDingeWeg\nTurnEnde\nPositionsende\n");
  campaign.NextTurn(false);
  CArmy& first = *campaign.GetArmy(0);
  CArmy& second = *campaign.GetArmy(1);
  EXPECT_EQ(first.GetGold(), 30);
  EXPECT_EQ(second.GetGold(), 0) << "taking more than the army has leaves 0";
  EXPECT_EQ(first.GetItems(), (std::vector<uint16_t>{9, 9})) << "items go to every army";
  EXPECT_EQ(second.GetItems(), (std::vector<uint16_t>{9, 9}));
  EXPECT_TRUE(first.GetUnits().empty());
  // Three units were added to slot 1, two of type 12 and one of type 5; Reich_von_Reich:Orks takes
  // out the last one.
  ASSERT_EQ(second.GetUnits().size(), 2u) << "the orc unit was removed";
  EXPECT_STREQ(second.GetUnit(0).name, "WACHE");
  EXPECT_EQ(campaign.activeArmy, 1);
  campaign.NextTurn(false);
  EXPECT_TRUE(first.GetItems().empty());
  EXPECT_TRUE(second.GetItems().empty());
}

// Alt comes from the header, Reiter from the position's code at run time. Deleting Alt moves
// Reiter from index 1 to 0, and DelEinheit:5 then removes one offer from within it.
TEST_F(TurnTest, ShopCommandsChangeTheGroups) {
  write_named_archive();
  start(
      "Gruppe:Alt\nE:5\nEndeGruppe\n"
      "Position:1,Laden\nGruppe:Reiter\nE:12,300,Held\nE:5\nEndeGruppe\nDelGruppe:Alt\nTurnEnde\n"
      "DelEinheit:5\nTurnEnde\nPositionsende\n");
  campaign.NextTurn(false);
  ASSERT_EQ(campaign.groupCount, 1);
  EXPECT_STREQ(campaign.groupNames[0], "REITER");
  ASSERT_EQ(campaign.groups[0].size(), 2u);
  EXPECT_STREQ(campaign.groups[0][0].text, "HELD");
  campaign.NextTurn(false);
  ASSERT_EQ(campaign.groups[0].size(), 1u);
  EXPECT_EQ(campaign.groups[0][0].id, 12);
}

// ---- Code that cannot be trusted ----

// Position 0 with exactly these bytes as its code (a save game's code need not end in a zero).
void set_raw_code(CampaignPosition& p, std::vector<uint8_t>& bytes) {
  p.Init(1, "Roh");
  // The position borrows the vector's memory, so the vector must neither be resized nor destroyed
  // while the position is in use.
  p.code = bytes.data();
  p.codeSize = static_cast<int32_t>(bytes.size());
}

TEST_F(TurnTest, BrokenCodeEndsTheTurnWithTheOpenEnd) {
  struct Case {
    const char* what;
    std::vector<uint8_t> code;
  };
  // A short command is an opcode, a length byte that counts the whole command, and operands. The
  // shop group and decision rows carry 0 there and a 16-bit length, low byte first, in bytes 2 and
  // 3. "answer unterminated" is 22 bytes long and puts its answer at offset 21, so 'j' is the last
  // byte and no zero follows. "label loop" is well formed but never reaches an end of turn, so the
  // number of steps has to be bounded.
  const Case cases[] = {
      {"no code", {}},
      {"length 1", {OP_END_TURN, 1, OP_END_TURN, 2}},
      {"negative length", {OP_POSITION_LABEL, 0x80, 0, 0}},
      {"long length 0", {OP_SHOP_GROUP, 0, 0, 0, 'A', 0}},
      {"long length cut", {OP_SHOP_GROUP, 0}},
      {"length past the code", {OP_POSITION_LABEL, 4, 1, 0, OP_BATTLE, 100, 2, 'a', 0}},
      {"text without its zero", {OP_BATTLE, 5, 2, 'a', 'b'}},
      {"name of a group without its zero", {OP_DELETE_GROUP, 3, 'x'}},
      {"operand past the code", {OP_DELETE_UNIT, 2}},
      {"decision too short", {OP_DECISION, 0, 8, 0, 1, 0, 2, 0}},
      {"question outside", {OP_DECISION, 0, 21, 0, 1, 0, 2, 0, 99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"answer unterminated", {OP_DECISION, 0, 22, 0, 1, 0, 2, 0, 20, 0, 0, 0, 21, 0, 0, 0, 0, 0, 0, 0, 0, 'j'}},
      {"label missing", {OP_GOTO_LABEL, 5, 1, 9, 0, OP_POSITION_LABEL, 4, 8, 0}},
      {"label loop", {OP_POSITION_LABEL, 4, 1, 0, OP_GOTO_LABEL, 5, 1, 1, 0}},
      {"end of code twice", {OP_POSITION_LABEL, 4, 1, 0}},
  };
  for (const Case& c : cases) {
    campaign.Reset();
    plat::dialog_clear();
    std::vector<uint8_t> bytes = c.code;
    set_raw_code(campaign.positions[0], bytes);
    // data() of an empty vector may or may not be null, so the null pointer is set explicitly.
    if (bytes.empty()) campaign.positions[0].code = nullptr;
    campaign.positionCount = 1;
    campaign.currentIndex = 0;
    campaign.NextTurn(false);
    EXPECT_EQ(open_ends(), 1u) << c.what;
    EXPECT_EQ(campaign.running, 0) << c.what;
    EXPECT_EQ(played.decisions, 0) << c.what;
    // bytes is destroyed at the end of this pass while code still points into it, so the position
    // is cleared first.
    campaign.positions[0].Clear();
  }
}

// Neither position contains a TurnEnde, so the turn would hop between them without end unless the
// jumps are limited.
TEST_F(TurnTest, PositionsThatJumpForeverAreStopped) {
  start("Position:1,Kreis\nGehezu:P:2\nPositionsende\nPosition:2,Zurueck\nGehezu:P:1\nPositionsende\n");
  campaign.NextTurn(false);
  EXPECT_EQ(open_ends(), 1u);
  EXPECT_EQ(campaign.running, 0);

  // open_ends() counts what has been reported since the last clear, so the first half's report has
  // to go.
  plat::dialog_clear();
  campaign.Reset();
  start("Position:1,Eins\nGehezu:P:9\nPositionsende\nPosition:2,Zwei\nTurnEnde\nPositionsende\n");
  campaign.NextTurn(false);
  EXPECT_EQ(campaign.currentIndex, 1) << "an unknown id moves to the next position";
  EXPECT_EQ(open_ends(), 0u);
}

// Has no expected values: it passes when the turns and the printer return. The fixed seed makes
// each run draw the same bytes, so a failure can be repeated.
TEST_F(TurnTest, RandomCodeRunsWithoutAHang) {
  write_named_archive();
  plat::srand(1234);
  std::vector<uint8_t> bytes(300);
  for (int round = 0; round < 300; ++round) {
    campaign.Reset();
    start("Position:1,Zufall\nTurnEnde\nPositionsende\n");
    // Odd rounds draw 0 to 25, even rounds 0 to 255. Small bytes read as lengths stay well within
    // the 300 bytes, so odd rounds tend to get further into the code.
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(plat::rand() % (round % 2 ? 26 : 256));
    set_raw_code(campaign.positions[0], bytes);
    played.answers = {1, 0, 1};
    // Random code may hold a GameOver that resets the campaign, hence the IsActive test before
    // each turn. Turns 1 and 3 are fast ones.
    for (int turn = 0; turn < 4 && campaign.IsActive(); ++turn) {
      campaign.currentIndex = 0;
      campaign.NextTurn(turn % 2 == 1);
      print_campaign_position(campaign.positions[0], campaign);
    }
  }
  SUCCEED();
}

}  // namespace
