/*
 * Compiles small campaign scripts and compares the resulting position code byte by byte, then
 * prints compiled positions as a listing. Each test passes through compile, or load_script
 * directly, which writes a script file and reads it into the global campaign; the code is then
 * read from campaign.positions. Short commands start with an opcode and a one-byte length, while
 * decisions and shop groups put 0 there and keep a 16-bit length behind it. A zero opcode ends the
 * code.
 */
#include "campaign/position_compiler.h"

#include <cstring>
#include <string>
#include <vector>

#include "campaign/campaign.h"
#include "campaign/position_code.h"
#include "campaign_fixture.h"
#include "core/init_globals.h"

namespace {

using camptest::CampaignTest;
using Bytes = std::vector<uint8_t>;

// Builds the expected bytes of a short command that ends in a text. The length is filled in last
// and counts the whole command with opcode, length byte and final zero: five operands and "WACHE"
// give 2 + 5 + 5 + 1 = 13.
Bytes text_command(uint8_t opcode, std::initializer_list<uint8_t> operands, const std::string& text) {
  Bytes b{opcode, 0};
  b.insert(b.end(), operands.begin(), operands.end());
  b.insert(b.end(), text.begin(), text.end());
  b.push_back(0);
  b[1] = static_cast<uint8_t>(b.size());
  return b;
}

class CompilerTest : public CampaignTest {
 protected:
  void SetUp() override {
    CampaignTest::SetUp();
    write_named_archive();
  }
  // Compiles one position with the body after armies "Erste" (slot 0) and "Haupt" (slot 1).
  void compile(const std::string& body) {
    // One test may compile several bodies, so the earlier positions and armies have to go before
    // each load.
    campaign.Reset();
    // An ASSERT needs a function returning void and leaves only this helper, so the calling test
    // still runs on after a failed load.
    ASSERT_TRUE(
        load_script("Bilde_Armee:0,Erste\nBilde_Armee:1,Haupt\nPosition:1,Test\n" + body + "\nPositionsende\n"));
    ASSERT_EQ(campaign.positionCount, 1);
  }
};

TEST_F(CompilerTest, EachCommandCompilesToItsBytes) {
  struct Case {
    const char* line;
    Bytes bytes;  // empty: nothing is written
  };
  // Numbers are stored low byte first: 300 is 0x2C, 1, as 256 + 44, and taking 100 gold is -100,
  // 0x9C, 0xFF. Unquoted text becomes upper case, while quoted text keeps its case and is not read
  // as a number even when it starts with a digit. A unit type may be given by the start of its
  // name, so "Rit" finds type 12.
  const Case cases[] = {
      {"Schlacht:1_1", {1, 7, 2, '1', '_', '1', 0}},
      {"Schlacht:7", {1, 5, 1, 7, 0}},
      {"Schlacht:wald", text_command(1, {3}, "WALD")},
      {"Schlacht:c3.gh2", text_command(1, {2}, "C3.GH2")},
      {"Spiele_Sequenz:intro.txt", text_command(2, {2}, "INTRO.TXT")},
      {"Spiele_Sequenz:12", {2, 5, 1, 12, 0}},
      {"Spiele_Sequenz:\"3film.txt\"", text_command(2, {2}, "3film.txt")},
      {"Gehezu:P:300", {3, 5, 1, 0x2C, 1}},
      {"Gehezu:P:ENT", {3, 3, 2}},
      {"Gehezu:P:Entscheidung", {3, 3, 2}},
      {"Gehezu:P:ERGEBNIS", {3, 3, 3}},
      {"Gehezu:P:irgendwo", text_command(3, {4}, "IRGENDWO")},
      {"Gehezu:M:ERG", {4, 3, 3}},
      {"Gehezu:M:2", {4, 5, 1, 2, 0}},
      {"Gehezu:M:Sonst", {}},
      {"Marke:2", {6, 4, 2, 0}},
      {"Einheit_zu_Armee:2,12,0,Wache", text_command(7, {1, 2, 0, 12, 0}, "WACHE")},
      {"Einheit_zu_Reich:1,Rit,Haupt", text_command(7, {1, 1, 1, 12, 0}, "")},
      {"Einheit_zu_Armee:1,12,Fremd", {}},
      {"Gegenstand_zu_Armee:3,DING42,Haupt", {8, 7, 1, 3, 1, 42, 0}},
      {"Gegenstand_zu_Armee:1,5,0", {8, 7, 1, 1, 0, 5, 0}},
      {"Gegenstand_zu_Armee:1,\"Schwert\",0", text_command(8, {2, 1, 0}, "Schwert")},
      {"TurnEnde", {10, 2}},
      {"AktiveArmee:1", {11, 3, 1}},
      {"Tagesbefehl:4", {12, 5, 1, 4, 0}},
      {"Tagesbefehl:vorwaerts", text_command(12, {2}, "VORWAERTS")},
      {"Gold_zu_Armee:250,1", {13, 6, 250, 0, 1, 0}},
      {"Gold_zu_Armee:250", {13, 6, 250, 0, 1, 0}},
      {"Gold_von_Armee:100,Erste", {13, 8, 0x9C, 0xFF, 0, 0, 0, 0}},
      {"Gold_zu_Armee:5,Fremd", {}},
      {"Einheit_von_Reich:12,Haupt", {14, 5, 1, 12, 0}},
      {"Reich_zu_Reich:Orks,Zwerge", {15, 4, 4, 3}},
      {"Reich_von_Reich:Amazonen", {16, 4, 11, 0}},
      {"Reich_von_Reich:Elfen", {16, 4, 0, 0}},
      {"\xdc"
       "bernehmenRest_zu_Armee:Haupt",
       {17, 4, 1, 0}},
      {"GameOver", {18, 2}},
      {"DelGruppe:Reiter", text_command(20, {}, "REITER")},
      {"AlleDingeWeg", {21, 2}},
      {"DelGruppeArmee:Reiter", text_command(22, {}, "REITER")},
      {"DelEinheitArmee:12", {23, 4, 12, 0}},
      {"DelEinheit:12", {24, 4, 12, 0}},
  };
  for (const Case& c : cases) {
    compile(c.line);
    // Checked for the empty cases too: a line naming an unknown army such as "Fremd" is dropped
    // without a message.
    EXPECT_TRUE(reports().empty()) << c.line;
    if (c.bytes.empty()) {
      EXPECT_EQ(campaign.positions[0].code, nullptr) << c.line;
      continue;
    }
    Bytes expected = c.bytes;
    expected.push_back(0);  // the end mark
    EXPECT_EQ(code_bytes(0, expected.size()), expected) << c.line;
  }
}

TEST_F(CompilerTest, TheFirstBattleByLevelNameSetsTheChapter) {
  // Only the first level name counts, so 3_1 leaves the chapter at 2.
  compile("Schlacht:2_4\nSchlacht:3_1");
  EXPECT_EQ(campaign.positions[0].chapter, 2);
  compile("Kampagne:5\nSchlacht:2_4");
  EXPECT_EQ(campaign.positions[0].chapter, 5) << "Kampagne: came first";
  compile("Schlacht:4\nKampagne:3");
  EXPECT_EQ(campaign.positions[0].chapter, 3);
}

TEST_F(CompilerTest, WrongLinesAreReportedWithTheirNumberAndSkipped) {
  compile("TurnEnde\nQuatsch\nEinheit_zu_Armee:1,Unbekannt,0\nReich_zu_Reich:Orks\nTurnEnde");
  const std::vector<std::string> shown = reports();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[0].find("Kampagnenscript Zeile 2 falsch."), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("QUATSCH"), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("Zeile 3 falsch."), std::string::npos) << shown[1];
  EXPECT_NE(shown[2].find("Zeile 4 falsch."), std::string::npos) << shown[2];
  // The skipped lines leave no gap: the two TurnEnde commands lie next to each other.
  EXPECT_EQ(code_bytes(0, 5), (Bytes{10, 2, 10, 2, 0}));
}

TEST_F(CompilerTest, ADecisionStoresTargetsAndTextsInTheOrderOfTheirLines) {
  // The N: line stands in the middle of the quoted question. It has to be taken out as an answer
  // while the question goes on with the line after it.
  compile(
      "Spielentscheidung:\n"
      "  \"Wollt ihr\n"
      "N:\"Nein, fliehen\"\n"
      "kaempfen?\"\n"
      "J:\"Ja\"\n"
      "JaNein:3,4\n"
      "EntscheidungEnde:\n"
      "TurnEnde");
  const CampaignPosition& p = campaign.positions[0];
  ASSERT_NE(p.code, nullptr);
  DecisionHead head;
  std::memcpy(&head, p.code, sizeof head);
  EXPECT_EQ(head.opcode, OP_DECISION);
  // A zero here marks a record whose length is in the 16-bit field, since its texts may outgrow
  // one byte.
  EXPECT_EQ(head.shortLength, 0);
  EXPECT_EQ(head.yesTarget, 3);
  EXPECT_EQ(head.noTarget, 4);
  // Offsets count from the start of the record, which equals p.code only because the decision is
  // the first command. Each text is read up to its zero.
  const auto text = [&](int32_t offset) { return std::string(reinterpret_cast<const char*>(p.code) + offset); };
  EXPECT_EQ(head.noOffset, 20) << "the N: line came first";
  EXPECT_EQ(text(head.noOffset), "Nein, fliehen");
  EXPECT_EQ(text(head.yesOffset), "Ja");
  EXPECT_GT(head.questionOffset, head.yesOffset) << "the question comes last";
  EXPECT_EQ(text(head.questionOffset), "Wollt ihr\nkaempfen?");
  // The length includes the question's final zero, so the next command begins exactly at
  // p.code[length].
  EXPECT_EQ(static_cast<size_t>(head.length), head.questionOffset + text(head.questionOffset).size() + 1);
  EXPECT_EQ(p.code[head.length], OP_END_TURN);
}

TEST_F(CompilerTest, ADecisionQuestionIsCutTo1023Characters) {
  std::string body = "Spielentscheidung:\n";
  // Twelve lines of 100 characters make 1,200 even without their line breaks, more than the
  // question may hold.
  for (int i = 0; i < 12; ++i) body += std::string(100, 'q') + "\n";
  compile(body + "J:Ja\nEntscheidungEnde:");
  DecisionHead head;
  std::memcpy(&head, campaign.positions[0].code, sizeof head);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(campaign.positions[0].code) + head.questionOffset),
            static_cast<size_t>(kQuestionLength));
  // Without an N: line the offset stays 0, the sign of a single answer.
  EXPECT_EQ(head.noOffset, 0);
}

TEST_F(CompilerTest, AShopGroupRecordHoldsItsOffers) {
  // "Unsinn" and the unknown type add no entry, so two of the four lines remain. "E:5" gives no
  // text and takes the type's name from the archive, which is why "Bogen" is not in upper case.
  compile("Gruppe:Reiter\nE:12,300,Held\nUnsinn\nE:Unbekannt\nE:5\nEndeGruppe\nTurnEnde");
  const CampaignPosition& p = campaign.positions[0];
  // The 16-bit length lies low byte first in bytes 2 and 3. The shift binds tighter than the or,
  // so no brackets are needed.
  const int32_t length = p.code[2] | p.code[3] << 8;
  const int32_t first = 4 + 7;  // "REITER" and its zero
  ASSERT_EQ(length, first + 2 * static_cast<int32_t>(sizeof(ShopEntry)));
  EXPECT_EQ(p.code[0], OP_SHOP_GROUP);
  EXPECT_EQ(p.code[1], 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(p.code) + 4, "REITER");
  ShopEntry entries[2];
  // The entries start at offset 11, which need not suit their alignment, so they are copied out
  // instead of being read in place.
  std::memcpy(entries, p.code + first, sizeof entries);
  EXPECT_STREQ(entries[0].text, "HELD");
  EXPECT_EQ(entries[0].price, 300);
  EXPECT_EQ(entries[0].id, 12);
  EXPECT_STREQ(entries[1].text, "Bogen");
  EXPECT_EQ(entries[1].id, 5);
  EXPECT_EQ(p.code[length], OP_END_TURN);
}

TEST_F(CompilerTest, InfoLinesAreKeptRawOneCommandEach) {
  // Only the blanks before a line are removed. Its case and even the // part are kept, and the
  // empty line gives no command.
  compile("InfoAnfang:\n   Erste Zeile  // bleibt\n\nZweite\nInfoEnde:\nTurnEnde");
  const Bytes first = text_command(9, {}, "Erste Zeile  // bleibt");
  const Bytes second = text_command(9, {}, "Zweite");
  Bytes expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  expected.insert(expected.end(), {10, 2, 0});
  EXPECT_EQ(code_bytes(0, expected.size()), expected);
}

TEST_F(CompilerTest, TextOperandsAreCutToTheShortCommandsLength) {
  compile("Schlacht:" + std::string(200, 'L') + "\nTurnEnde");
  const CampaignPosition& p = campaign.positions[0];
  EXPECT_EQ(p.code[1], kMaxShortCommand);
  // The cut leaves room for the final zero inside the limit, so the next command still starts
  // where the length byte says.
  EXPECT_EQ(p.code[kMaxShortCommand - 1], 0);
  EXPECT_EQ(p.code[kMaxShortCommand], OP_END_TURN);
}

TEST_F(CompilerTest, CodeSpaceIsRoundedUpPastTheCodeAndNeverOverrun) {
  const int32_t before = code_pool_left();
  std::string body;
  for (int i = 0; i < 128; ++i) body += "TurnEnde\n";
  compile(body);
  // 128 commands of two bytes fill 256 exactly. The space has to go beyond that, because the end
  // mark needs a byte after the code.
  EXPECT_EQ(campaign.positions[0].codeSize, 512) << "256 bytes of code take 512";
  EXPECT_EQ(before - code_pool_left(), 512);

  // A position's code stops at 4,096 bytes: the command that does not fit is reported.
  body.clear();
  // 2,048 commands of two bytes fill the 4,096 exactly, so the 2,049th is the one reported, and
  // the end mark follows at offset 4,096.
  for (int i = 0; i < 2049; ++i) body += "TurnEnde\n";
  compile(body);
  EXPECT_EQ(campaign.positions[0].codeSize, kPositionCodeLimit + kCodeSpaceStep);
  EXPECT_EQ(campaign.positions[0].code[kPositionCodeLimit], 0);
  EXPECT_EQ(reports().size(), 1u);

  // Positions that the pool cannot hold keep no code.
  std::string script;
  // Every position reuses the overlong body and so takes the largest space a position can have.
  for (int i = 0; i < 20; ++i) script += "Position:" + std::to_string(i) + ",P\n" + body + "Positionsende\n";
  campaign.Reset();
  ASSERT_TRUE(load_script(script));
  EXPECT_EQ(campaign.positionCount, 20);
  // The number of such spaces that fit whole into the pool, so index fit is the first position
  // left without code. The positions compiled earlier in this test must no longer hold space, or
  // fewer would fit.
  const int fit = kCodePoolBytes / (kPositionCodeLimit + kCodeSpaceStep);
  EXPECT_NE(campaign.positions[fit - 1].code, nullptr);
  EXPECT_EQ(campaign.positions[fit].code, nullptr);
  EXPECT_EQ(campaign.positions[fit].codeSize, 0);
}

TEST_F(CompilerTest, APositionWithoutItsEndKeepsNoCode) {
  campaign.Reset();
  // The position is counted as soon as its line is read, but its code is only stored at
  // "Positionsende".
  ASSERT_TRUE(load_script("Position:1,Offen\nTurnEnde\n"));
  EXPECT_EQ(campaign.positionCount, 1);
  EXPECT_EQ(campaign.positions[0].code, nullptr);
}

// ---- The listing ----

TEST_F(CompilerTest, TheListingShowsEachCommandAndMarksTheNextOne) {
  compile(
      "Schlacht:1_1\nGehezu:M:ERGEBNIS\nMarke:1\nEinheit_zu_Armee:2,12,Haupt,Wache\n"
      "Gegenstand_zu_Armee:3,DING42,Haupt\nGold_zu_Armee:250,1\nGold_von_Armee:100,Erste\n"
      "Reich_zu_Reich:Orks,Zwerge\nDelGruppe:Reiter\nDelGruppeArmee:Reiter\nDelEinheit:12\n"
      "InfoAnfang:\nHallo\nInfoEnde:\nTurnEnde\nGehezu:P:3");
  // Two commands count as done, so the arrow belongs before the third, "Marke:1".
  campaign.positions[0].commandCount = 2;
  const std::string listing = print_campaign_position(campaign.positions[0], campaign);
  // A realm name may be null, and building a std::string from null is undefined, so null becomes
  // an empty text. Orks is realm 4 and Zwerge realm 3.
  const std::string orcs = realmNames[4] ? realmNames[4] : "";
  const std::string dwarves = realmNames[3] ? realmNames[3] : "";
  EXPECT_EQ(listing,
            "1  TEST\n\n"
            "Schlacht:1_1\n"
            "Gehezu:M:ERGEBNIS\n"
            "->Marke:1\n"
            "Einheit_zu_Armee:2,Ritter,HAUPT,WACHE\n"
            "Gegenstand_zu_Armee:3,42,HAUPT\n"
            "Gold_zu_Armee:250,1\n"
            "Gold_von_Armee:-100,0\n"
            "Reich_zu_Reich:" +
                orcs + "," + dwarves +
                "\n"
                "Gruppe REITER l\xf6schen\n"
                "Unbekannter Befehl?????????????????????\n"
                "Info:Hallo\n"
                "Turn Ende\n"
                "Gehezu:P:3\n");
  campaign.positions[0].commandCount = 14;  // past the 14 commands
  const std::string atEnd = print_campaign_position(campaign.positions[0], campaign);
  // With every command done the arrow stands alone after the last line break.
  EXPECT_EQ(atEnd.substr(atEnd.size() - 3), "\n->");
}

TEST_F(CompilerTest, TheListingStopsAtItsBuffer) {
  std::string body = "InfoAnfang:\n";
  for (int i = 0; i < 60; ++i) body += std::string(100, 'i') + "\n";
  compile(body + "InfoEnde:");
  // The last byte of the buffer is kept for the final zero, so a full listing is one character
  // shorter than the buffer.
  EXPECT_EQ(std::strlen(print_campaign_position(campaign.positions[0], campaign)),
            static_cast<size_t>(kListingSize - 1));
}

}  // namespace
