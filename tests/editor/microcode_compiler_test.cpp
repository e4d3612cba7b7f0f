/*
 * Checks how event text becomes byte code, both into a plain buffer and into a slot of the
 * document. A compile ends in one of three ways: code is stored, the text held no instruction, or
 * an error is shown in one message box. In the last two cases the slot must keep its old code, so
 * the fixture fills one slot beforehand for the tests to compare with. The size tests sit right at
 * the limit of 8192 bytes, which includes the terminating 0.
 */
#include "editor/microcode_compiler.h"

#include <string>

#include <gtest/gtest.h>

#include "editor/editor_document.h"
#include "event_code_support.h"

namespace {

using gh2test::bytes;
using gh2test::operator+;
using gh2test::Bytes;
using gh2test::shown_messages;
using gh2test::text;

class MicrocodeCompilerTest : public gh2test::EventCodeTest {
 protected:
  static constexpr int kSlot = 7;
  const Bytes previous = bytes({18, 0});

  void SetUp() override { editorDoc.events[kSlot] = previous; }
};

struct CompileCase {
  const char* text;
  Bytes code;  // terminating 0 included
};

// An instruction is an opcode byte followed, for most, by 16-bit operands with the low byte first.
// Keywords match in upper or lower case, and unknown lines or names are skipped without a message.
// An empty line ends the program, so the FEUER after one is not compiled.
TEST_F(MicrocodeCompilerTest, TextsCompileToTheirBytes) {
  // Some values worked out: 70000 keeps its low 16 bits, 4464 or 0x1170. The length after
  // TEXT_START counts the closing 0, so "ab\ncd\n" gives 7. PATROUILLE stores its number of points
  // first. A jump holds the offset of the label's own instruction: in FEUER, L:2 the label sits at
  // offset 1, and both jumps store 1. Umlauts are single bytes, written as octal escapes.
  const CompileCase cases[] = {
      {"g:3,4", bytes({1, 3, 0, 4, 0, 0})},
      {"P:1,2-3,4-5,6", bytes({2, 3, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 0})},
      {"PATROUILLE:1,-2--3,4", bytes({2, 2, 0, 1, 0, 0xFE, 0xFF, 0xFD, 0xFF, 4, 0, 0})},
      {"FORMATION:KEIL", bytes({6, 4, 0, 0})},
      {"F:reihe2", bytes({6, 16, 0, 0})},
      {"FORMATION:WOLKE\nG:1,1", bytes({1, 1, 0, 1, 0, 0})},
      {"LABEL:1\nGOTO:1,1\nJUMP:1", bytes({254, 1, 1, 1, 0, 1, 0, 253, 0, 0, 0})},
      {"FEUER\nL:2\nIJ:2\nINJ:2", bytes({18, 254, 2, 252, 1, 0, 251, 1, 0, 0})},
      {"TEXT_START:\nab\ncd\n\n", bytes({50, 7, 0}) + text("ab\ncd\n") + bytes({0, 0})},
      {"TEXT_START:\nab\nTEXT_ENDE\nG:1,2", bytes({50, 4, 0}) + text("ab\n") + bytes({0, 1, 1, 0, 2, 0, 0})},
      {"INFO_TEXT:1,2,0,1,0\nSieg\nINFO_TEXT_ENDE",
       bytes({133, 1, 0, 2, 0, 0, 0, 1, 0, 0, 0}) + text("Sieg\n") + bytes({0, 0})},
      {"GOTO:3,4\r\nDIR:\t2\r\n", bytes({1, 3, 0, 4, 0, 7, 2, 0, 0})},
      {"aufstellen:maxeinheiten: 1, 9", bytes({63, 1, 0, 9, 0, 0})},
      {"AUF:KA:2", bytes({27, 2, 0, 0})},
      {"AUFSTELLEN:MAX:3", bytes({113, 3, 0, 0})},
      {"hallo welt\nFEUER", bytes({18, 0})},
      {"GOTO:1,2\n\nFEUER", bytes({1, 1, 0, 2, 0, 0})},
      {"SCHUSS:1,2-3,4", bytes({34, 1, 0, 2, 0, 3, 0, 4, 0, 0})},
      {"SCHUSS:1,2", bytes({34, 1, 0, 2, 0, 0, 0, 0, 0, 0})},
      {"MUNITION:Feuerpfeile\nMUNITION:NORMAL", bytes({22, 1, 0, 22, 0, 0, 0})},
      {"B\334NDNIS_PARTEI:1,2\nBUENDNIS_ZWISCHEN:3,4", bytes({117, 1, 0, 2, 0, 112, 3, 0, 4, 0, 0})},
      {"r\374ckzug\nt\366te_alle_gegner_aus", bytes({20, 52, 0})},
      {"GOTO:-4,70000", bytes({1, 0xFC, 0xFF, 0x70, 0x11, 0})},
      {"ZEIT_LIMIT:1,30\nDING_RETTEN:5,2", bytes({56, 1, 0, 30, 0, 58, 5, 0, 2, 0, 0})},
      {"TEST:GN\nTEST:NC:3\nTEST:Z>:2", bytes({10, 13, 3, 0, 28, 2, 0, 0})},
      {"SI_PRI:1,2\nSI_END", bytes({35, 1, 0, 2, 0, 37, 0})},
  };
  for (const CompileCase& c : cases) {
    Bytes code;
    EXPECT_EQ(compile_event_text(c.text, code), kCompileStored) << c.text;
    EXPECT_EQ(code, c.code) << c.text;
  }
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(MicrocodeCompilerTest, StoredCodeReplacesTheSlotsCode) {
  EXPECT_EQ(compile_microcode(kSlot, "g:3,4"), kCompileStored);
  EXPECT_EQ(editorDoc.events[kSlot], bytes({1, 3, 0, 4, 0, 0}));
}

// The label is at offset 1, so with the base 100 the jump stores 101. The label's own number, 9,
// is not moved.
TEST_F(MicrocodeCompilerTest, JumpsAreMovedByTheBase) {
  Bytes code;
  EXPECT_EQ(compile_event_text("FEUER\nLABEL:9\nJUMP:9", code, 100), kCompileStored);
  EXPECT_EQ(code, bytes({18, 254, 9, 253, 101, 0, 0}));
}

// Without any instruction the result is kCompileEmpty, not a stored lone 0. The second text is
// empty too, because its leading blank line ends the program before the GOTO.
TEST_F(MicrocodeCompilerTest, ATextWithoutInstructionsLeavesTheSlot) {
  for (const char* t : {"", "\nGOTO:1,2", "kein Befehl", "FORMATION:WOLKE"}) {
    EXPECT_EQ(compile_microcode(kSlot, t), kCompileEmpty) << t;
    EXPECT_EQ(editorDoc.events[kSlot], previous) << t;
  }
  EXPECT_TRUE(shown_messages().empty());
}

std::string repeated(const std::string& line, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += line;
  return s;
}

struct ErrorCase {
  std::string text;
  std::string message;
};

// Too many parameters are as wrong as too few. JUMP:128 fails on the range of label numbers,
// JUMP:5 on the missing definition. The long texts pass the limit with 100 lines of 90 bytes, 9000
// in all, and with 1639 instructions of 5 bytes, 8195 in all.
TEST_F(MicrocodeCompilerTest, FaultyTextsShowTheReasonAndLeaveTheSlot) {
  const ErrorCase cases[] = {
      {"GOTO:3", "Befehl braucht 2 Parameter!\nGefunden: 1"},
      {"FEUER\nAUFSTELLEN:MAXEINHEITEN:1,2,3", "Befehl braucht 2 Parameter!\nGefunden: 3"},
      {"INFO_TEXT:1,2\nSieg", "Befehl braucht 5 Parameter!\nGefunden: 2"},
      {"SCHUSS:1-2,3", "Befehl braucht 2 Parameter!\nGefunden: 1"},
      {"LABEL:300", "Label 300 liegt nicht zwischen 0 und 127!"},
      {"LABEL:-1", "Label -1 liegt nicht zwischen 0 und 127!"},
      {"JUMP:128", "Label 128 liegt nicht zwischen 0 und 127!"},
      {"JUMP:5", "Label 5 ist nicht definiert!"},
      {"LABEL:0\n" + repeated("JUMP:0\n", 300), "Mehr als 256 Spr\374nge!"},
      {"TEXT_START:\n" + repeated(std::string(89, 'x') + "\n", 100), "Code l\344nger als 8192 Bytes!"},
      {repeated("GOTO:1,2\n", 1639), "Code l\344nger als 8192 Bytes!"},
  };
  for (const ErrorCase& c : cases) {
    // Boxes from earlier cases are removed, so that exactly one box can be required for each text.
    plat::dialog_clear();
    EXPECT_EQ(compile_microcode(kSlot, c.text), kCompileFailed) << c.message;
    EXPECT_EQ(editorDoc.events[kSlot], previous) << c.message;
    const auto boxes = plat::dialog_message_boxes();
    ASSERT_EQ(boxes.size(), 1u) << c.message;
    EXPECT_EQ(boxes[0].text, "Fehler im Microcode:\n" + c.message);
    EXPECT_EQ(boxes[0].caption, "GrimEd");
  }
}

TEST_F(MicrocodeCompilerTest, CodeOfExactly8192BytesIsStored) {
  // 1638 GOTOs of 5 bytes, a FEUER and the terminating 0.
  EXPECT_EQ(compile_microcode(kSlot, repeated("GOTO:1,2\n", 1638) + "FEUER"), kCompileStored);
  EXPECT_EQ(editorDoc.events[kSlot].size(), 8192u);
  // One more FEUER makes 8193 bytes and must fail.
  EXPECT_EQ(compile_microcode(kSlot, repeated("GOTO:1,2\n", 1638) + "FEUER\nFEUER"), kCompileFailed);
}

// Neither a long text line nor a long run of blanks before a parameter may be cut. The length 152
// is 150 letters, the line break and the closing 0.
TEST_F(MicrocodeCompilerTest, LongLinesStayWhole) {
  const std::string line(150, 'w');
  Bytes code;
  ASSERT_EQ(compile_event_text("TEXT_START:\n" + line + "\n\nFEUER", code), kCompileStored);
  EXPECT_EQ(code, bytes({50, 152, 0}) + text(line + "\n") + bytes({0, 18, 0}));
  ASSERT_EQ(compile_event_text("GOTO:" + std::string(120, ' ') + "1,2", code), kCompileStored);
  EXPECT_EQ(code, bytes({1, 1, 0, 2, 0, 0}));
}

// kEventSlots is the first index past the last slot. A valid text must fail there and at -1, not
// write outside the array.
TEST_F(MicrocodeCompilerTest, NoSuchSlotStoresNothing) {
  EXPECT_EQ(compile_microcode(kEventSlots, "FEUER"), kCompileFailed);
  EXPECT_EQ(compile_microcode(-1, "FEUER"), kCompileFailed);
}

}  // namespace
