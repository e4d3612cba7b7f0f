/*
 * Builds the mission's microcode from the global editorDoc and compares it with expected text or
 * bytes, then tests the scan that condenses such code into the level info bytes. A test changes
 * editorDoc, directly or through m, before it calls build_code, which removes the four length
 * bytes, or build_text, which also prints the rest. The built code holds the world and party
 * settings first, then each party's victory conditions with its information texts, then the
 * compiled global microcode and a final 0.
 */
#include "editor/mission_program.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/microcode_ops.h"
#include "editor/editor_document.h"
#include "editor/event_table.h"
#include "editor/game_tables.h"
#include "editor/microcode_compiler.h"
#include "editor/microcode_printer.h"
#include "event_code_support.h"

namespace {

using gh2test::bytes;
using gh2test::Bytes;
using gh2test::operator+;
using gh2test::shown_messages;

class MissionProgramTest : public gh2test::EventCodeTest {
 protected:
  MissionParameters& m = editorDoc.missionParameters;

  // The code of the built program after its length, which must count it exactly.
  static Bytes build_code() {
    const Bytes program = build_mission_microcode();
    EXPECT_GE(program.size(), 5u);
    // The length is little-endian: 0x2C, 1, 0, 0 is 300. The top byte is widened to unsigned
    // first, as shifting it by 24 as an int could reach the sign bit.
    const uint32_t length = program[0] | program[1] << 8 | program[2] << 16 | uint32_t{program[3]} << 24;
    EXPECT_EQ(length, program.size() - 4);
    return Bytes(program.begin() + 4, program.end());
  }
  static std::string build_text() {
    const Bytes code = build_code();
    return print_microcode(code.data(), code.size());
  }
  static Bytes compiled(const std::string& text) {
    Bytes code;
    EXPECT_EQ(compile_event_text(text, code), kCompileStored) << text;
    return code;
  }
  void add_primary(int party, int kind, int v1, int v2 = -1) {
    // The old count is the slot, so conditions keep the order of the calls. The slot is the first
    // index and the party the second; the party counts from 0 here but from 1 in the microcode.
    const int s = m.primaryCount[party]++;
    m.conditionKind[s][party] = static_cast<uint8_t>(kind);
    m.conditionValue1[s][party] = static_cast<int16_t>(v1);
    m.conditionValue2[s][party] = static_cast<int16_t>(v2);
  }
};

const char* const kStartupProgram =
    "ZEIT:1000\nWIND:0,0,0\nWETTER:3,0,1000\nNEBEL:0,0\n"
    "LEVELKI:1,0\nLEVELKI:2,0\nLEVELKI:3,0\nLEVELKI:4,0\n"
    "AUFSTELLEN:MAXEINHEITEN:1,1000\nAUFSTELLEN:MAXEINHEITEN:2,1000\n"
    "AUFSTELLEN:MAXEINHEITEN:3,1000\nAUFSTELLEN:MAXEINHEITEN:4,1000\n"
    "AUFSTELL_GEBIET:1,0\nAUFSTELL_GEBIET:2,0\nAUFSTELL_GEBIET:3,0\nAUFSTELL_GEBIET:4,0\n"
    "SIEG_START_PRIM\304R:1,1\nSIEG_ENDE\nSIEG_START_SEKUND\304R:1,1\nSIEG_ENDE\n"
    "SIEG_START_PRIM\304R:2,0\nSIEG_ENDE\nSIEG_START_SEKUND\304R:2,0\nSIEG_ENDE\n"
    "SIEG_START_PRIM\304R:3,0\nSIEG_ENDE\nSIEG_START_SEKUND\304R:3,0\nSIEG_ENDE\n"
    "SIEG_START_PRIM\304R:4,0\nSIEG_ENDE\nSIEG_START_SEKUND\304R:4,0\nSIEG_ENDE\n";

TEST_F(MissionProgramTest, TheStartUpDocumentsProgramSetsTheWorldAndEveryParty) {
  EXPECT_EQ(build_code(), compiled(kStartupProgram));
}

TEST_F(MissionProgramTest, SettingsAndRestrictionsOfTheRecordAreEmitted) {
  m.startTime = 1430;
  m.windDirection = 5;
  m.windStrength = 3;
  m.windVariability = 1;
  m.weather = 6;
  m.weatherVariability = 2;
  m.fogStrength = 2;
  m.fogVariability = 3;
  m.aiType[2] = 7;
  m.partySide[1] = 0x34;       // side 4, deployment area 3
  // 0xFE lacks bit 0, and 0x7D below lacks bits 1 and 7. These cleared bits become the
  // restrictions behind the party's AUFSTELL_GEBIET.
  m.troopKinds[1] = 0xFF - 1;  // "Reiter" cleared
  m.troopKinds[3] = 0x7F - 2;  // "Fußtruppen" and "keine Magie" cleared
  const std::string t = build_text();
  EXPECT_NE(t.find("ZEIT:1430\nWIND:5,3,1\nWETTER:6,2,1430\nNEBEL:2,3\n"), std::string::npos) << t;
  EXPECT_NE(t.find("LEVELKI:3,7\n"), std::string::npos) << t;
  EXPECT_NE(t.find("AUFSTELL_GEBIET:2,3\nAUFSTELLEN:KEINEREITER:2\nAUFSTELL_GEBIET:3,0\n"), std::string::npos) << t;
  EXPECT_NE(t.find("AUFSTELL_GEBIET:4,0\nAUFSTELLEN:KEINFUSSVOLK:4\nKEINEMAGIE:4\nSIEG"), std::string::npos) << t;
  EXPECT_NE(t.find("SIEG_START_PRIM\304R:2,4\n"), std::string::npos) << t;
}

TEST_F(MissionProgramTest, ConditionsBecomeTheirInstructions) {
  std::strcpy(sfxInfos[0].name, "Fackel");
  sfxInfos[0].itemId = -1;
  std::strcpy(sfxInfos[1].name, "Krone");
  sfxInfos[1].itemId = 7;
  sfxInfoCount = 2;
  const int kinds[][3] = {{0, -1, -1}, {1, 50, -1}, {2, 3, -1}, {3, 4, -1},
                          {4, 20, -1}, {5, 2, -1},  {6, 3, 5},  {7, 6, -1}};
  for (const auto& k : kinds) add_primary(1, k[0], k[1], k[2]);
  add_primary(2, 8, 10, 11);
  add_primary(2, 9, 12, 13);
  // For kinds 10 and 11 the first value is an index into sfxInfos, and the emitted operand is that
  // entry's itemId: index 1 gives 7. Index 0 has itemId -1, and index 9 is past the count of 2.
  const int more[][3] = {{10, 1, -1},  {10, 0, -1},  {11, 1, 4},  {11, 9, 4},
                         {12, 30, -1}, {13, 40, -1}, {14, 2, 60}, {15, 1, 1}};
  for (int i = 0; i < 8; ++i) {
    const int s = m.secondaryCount[1]++;
    // The secondary conditions use the same arrays as the primary ones, with the party index moved
    // up by 4.
    m.conditionKind[s][4 + 1] = static_cast<uint8_t>(more[i][0]);
    m.conditionValue1[s][4 + 1] = static_cast<int16_t>(more[i][1]);
    m.conditionValue2[s][4 + 1] = static_cast<int16_t>(more[i][2]);
  }
  const std::string t = build_text();
  EXPECT_NE(
      t.find(
          "SIEG_START_PRIM\304R:2,0\nT\326TE_ALLE_GEGNER_AUS\nT\326TE_PROZENT:50\nT\326TE_EINHEIT:3\n"
          "BESCH\334TZE_EINHEIT:4\nPROZENT_LEBEN:20\nERREICHE:2\nEINHEIT_ERREICHE:3,5\nALLE_ERREICHE:6\nSIEG_ENDE\n"),
      std::string::npos)
      << t;
  EXPECT_NE(t.find("SIEG_START_PRIM\304R:3,0\nZERST\326RE_OBJEKT:10,11\nBESCH\334TZE_OBJEKT:12,13\nSIEG_ENDE\n"),
            std::string::npos)
      << t;
  // The two item conditions whose entry is no item (or no entry at all) and kind 15 give nothing.
  EXPECT_NE(t.find("SIEG_START_SEKUND\304R:2,0\nFINDE_DING:7\nDING_RETTEN:7,4\nZEIT_LIMIT:2,30\n"
                   "BESCH\334TZE_ARBEITER:40\nBETRETE:2,60\nSIEG_ENDE\n"),
            std::string::npos)
      << t;
}

TEST_F(MissionProgramTest, ATimeLimitIsEmittedWithItsPartyAndFlaggedByTheScan) {
  add_primary(0, 12, 30);
  const Bytes code = build_code();
  const Bytes limit = bytes({35, 1, 0, 1, 0, 56, 1, 0, 30, 0, 37});
  EXPECT_NE(std::search(code.begin(), code.end(), limit.begin(), limit.end()), code.end());
  uint8_t info[kLevelInfoSize] = {};
  scan_mission_microcode(code.data(), code.size(), info);
  EXPECT_EQ(info[kLevelInfoTimeLimit], 1);
}

TEST_F(MissionProgramTest, InformationTextsFollowTheirPartysConditions) {
  // The indices [2][0][1][1] become the operands 2,0,2,1 behind the leading 1: only the third, the
  // party, is counted from 1. The second index decides the order before the first, so this text
  // comes ahead of the one at [0][1][1][0].
  editorDoc.victoryTexts[2][0][1][1] = "Gewonnen";
  editorDoc.victoryTexts[0][1][1][0] = "Halte aus";
  const std::string t = build_text();
  EXPECT_NE(t.find("SIEG_START_SEKUND\304R:2,0\nSIEG_ENDE\nINFO_TEXT:1,2,0,2,1\nGewonnen\nINFO_TEXT_ENDE\n"
                   "INFO_TEXT:1,0,1,2,0\nHalte aus\nINFO_TEXT_ENDE\nSIEG_START_PRIM\304R:3,0\n"),
            std::string::npos)
      << t;
}

TEST_F(MissionProgramTest, LongTextsGrowTheProgramPast8192Bytes) {
  int texts = 0;
  for (auto& slot : editorDoc.victoryTexts)
    for (auto& list : slot)
      for (auto& party : list)
        for (std::string& s : party) s = std::string(1000, static_cast<char>('a' + texts++ % 26));
  ASSERT_EQ(texts, 192);
  const Bytes code = build_code();
  // An information text takes 1012 bytes: the opcode, five operands of two bytes, 1000 characters
  // and a closing 0.
  EXPECT_GT(code.size(), 192u * 1012u);
  size_t infoTexts = 0;
  for (size_t pos = 0; code[pos] != 0;) {
    const size_t size = instruction_size(code.data(), code.size(), pos);
    // A size of 0 would leave pos where it is and the loop would never end, so the test stops
    // here.
    ASSERT_NE(size, 0u) << pos;
    infoTexts += code[pos] == OP_INFO_TEXT && size == 1012;
    pos += size;
  }
  EXPECT_EQ(infoTexts, 192u);
}

TEST_F(MissionProgramTest, BehindLongTextsGlobalCodeIsAppendedWhileItsJumpsCanReachTheirLabels) {
  for (auto& slot : editorDoc.victoryTexts) slot[0][0][0] = std::string(5000, 't');  // 40 KB of texts
  const Bytes plain = build_code();
  ASSERT_GT(plain.size(), 40000u);
  editorDoc.missionMicrocodeText = "FEUER";
  // The appended code takes the place of the generated code's final 0 and brings its own 0, which
  // another one follows.
  EXPECT_EQ(build_code(), Bytes(plain.begin(), plain.end() - 1) + bytes({18, 0, 0}));
  editorDoc.missionMicrocodeText = "LABEL:1\nJUMP:1";
  // The label would lie past offset 40000, but a signed two-byte operand ends at 32767, so the
  // whole global code is left out and one message appears. FEUER holds no offset and is appended
  // at this length.
  EXPECT_EQ(build_code(), plain);
  EXPECT_EQ(shown_messages().size(), 1u);
}

TEST_F(MissionProgramTest, TheGlobalMicrocodeIsAppendedWithItsJumpsLandingOnTheirLabels) {
  editorDoc.missionMicrocodeText = "FEUER\nLABEL:3\nTEST:ZEIT>:2\nIF_JUMP:3";
  const Bytes code = build_code();
  const Bytes start = compiled(kStartupProgram);
  ASSERT_EQ(code.size(), start.size() - 1 + 10 + 1);
  EXPECT_EQ(code.back(), 0);
  EXPECT_EQ(code[code.size() - 2], 0);  // the appended code's own 0
  Bytes copy = code;
  const uint8_t* jump = find_event_instruction(copy.data(), copy.size(), copy.size(), OP_IF_JUMP);
  ASSERT_NE(jump, nullptr);
  const int target = microcode_operand(jump);
  EXPECT_EQ(code[target], OP_LABEL);
  EXPECT_EQ(code[target + 1], 3);
  // FEUER takes the place of the generated 0 at start.size() - 1, so the LABEL is one byte on.
  // Compiled alone, the jump would hold 1; appending has to add the offset where the global code
  // starts.
  EXPECT_EQ(size_t(target), start.size());  // right behind the generated instructions
}

TEST_F(MissionProgramTest, AGlobalMicrocodeThatDoesNotCompileAppendsNothing) {
  const Bytes without = build_code();
  editorDoc.events[kMissionEventSlot] = bytes({99, 0});  // stale code of an earlier build
  editorDoc.missionMicrocodeText = "GOTO:1";
  EXPECT_EQ(build_code(), without);
  EXPECT_EQ(shown_messages().size(), 1u);
  editorDoc.missionMicrocodeText = "nur Text";
  EXPECT_EQ(build_code(), without);
}

TEST_F(MissionProgramTest, TheScanFillsTheLimitGroupsOfParties1To3) {
  uint8_t info[kLevelInfoSize];
  // The fill shows which bytes the scan writes; limit entries without an instruction must turn
  // from 0x5555 into -1.
  std::memset(info, 0x55, sizeof info);
  const auto entry = [&](int group, int party) {
    return static_cast<int16_t>(info[kLevelInfoLimitGroups + 6 * group + 2 * party] |
                                info[kLevelInfoLimitGroups + 6 * group + 2 * party + 1] << 8);
  };
  // Parties 0 and 4 have no entry and must be skipped. MAXHELDEN for party 0 would otherwise land
  // at 6 * 3 - 2 = 16, the entry of group 2 for party 3. ARBEITER is no maximum and changes
  // nothing.
  const Bytes code = compiled(
      "AUFSTELLEN:MAXEINHEITEN:4,9\nAUFSTELLEN:MAXEINHEITEN:1,9\nAUFSTELLEN:MAXREITER:2,5\n"
      "AUFSTELLEN:MAXFUSSVOLK:3,6\nAUFSTELLEN:MAXHELDEN:0,4\nAUFSTELLEN:MAXMAGIER:1,2\n"
      "AUFSTELLEN:MAXARBEITER:2,8\nAUFSTELLEN:MAXESKORTE:3,7\nAUFSTELLEN:ARBEITER:1,1");
  scan_mission_microcode(code.data(), code.size(), info);
  const int expected[kLimitGroupCount][3] = {{9, -1, -1}, {-1, 5, -1}, {-1, -1, 6}, {-1, -1, -1},
                                             {2, -1, -1}, {-1, 8, -1}, {-1, -1, 7}};
  for (int g = 0; g < kLimitGroupCount; ++g)
    for (int p = 0; p < 3; ++p) EXPECT_EQ(entry(g, p), expected[g][p]) << g << " " << p;
  EXPECT_EQ(info[kLevelInfoTimeLimit], 0);
  EXPECT_EQ(info[kLevelInfoLimitGroups - 1], 0x55);
  EXPECT_EQ(info[kLevelInfoTimeLimit - 1], 0x55);  // the multiplayer byte stays
}

TEST_F(MissionProgramTest, TheScanOfTheBuiltProgramTakesTheGlobalMicrocode) {
  uint8_t info[kLevelInfoSize] = {};
  editorDoc.missionMicrocodeText = "AUFSTELLEN:MAXEINHEITEN:4,9";
  Bytes code = build_code();
  scan_mission_microcode(code.data(), code.size(), info);
  EXPECT_EQ(info[kLevelInfoLimitGroups], 1000 & 0xFF);  // party 4 has no entry: unchanged
  editorDoc.missionMicrocodeText = "AUFSTELLEN:MAXEINHEITEN:1,9";
  code = build_code();
  scan_mission_microcode(code.data(), code.size(), info);
  // The generated limit of 1000 for party 1 is scanned first, and the global instruction behind it
  // overwrites it.
  EXPECT_EQ(info[kLevelInfoLimitGroups], 9);
  EXPECT_EQ(info[kLevelInfoLimitGroups + 1], 0);
}

TEST_F(MissionProgramTest, TheScanStopsAtWhatIsNotWhole) {
  uint8_t info[kLevelInfoSize] = {};
  // 200 is no instruction, so the scan ends there and the time limit behind it is not seen.
  const Bytes code = bytes({63, 1, 0, 9, 0, 200, 56, 1, 0, 1, 0, 0});
  scan_mission_microcode(code.data(), code.size(), info);
  EXPECT_EQ(info[kLevelInfoLimitGroups], 9);
  EXPECT_EQ(info[kLevelInfoTimeLimit], 0);
  scan_mission_microcode(code.data(), 4, info);  // the first instruction cut short
  // The scan sets the limits to -1 before it reads, so the 9 of the first scan is gone.
  EXPECT_EQ(info[kLevelInfoLimitGroups], 0xFF);
}

}  // namespace
