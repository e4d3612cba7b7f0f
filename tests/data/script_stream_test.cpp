/*
 * Writes short scripts into a temporary home and compares the lines that a script stream hands out
 * with the expected ones. Reading a line does the preprocessing: it runs loops, follows jumps,
 * expands ranges and the save folder, strips comments and changes text outside quotes to upper
 * case. Raw reads go past all of that. Loop state is not part of a single stream, so the table
 * tests reset it before each case. The last test covers the keyword matcher, which works on single
 * lines.
 */
#include "data/script_stream.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/reset.h"
#include "data/match_keyword.h"
#include "data/reset.h"
#include "platform/sys/paths.h"
#include "platform/testing/dialog_recorder.h"
#include "support/testsupport.h"
#include "testdata/testdata.h"

namespace {

class ScriptStreamTest : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_data_state, reset_base_state};

  std::string write(const char* name, const std::string& text) {
    const std::string p = (home.path() / name).string();
    EXPECT_TRUE(plat::write_file(p, text.data(), text.size()));
    return p;
  }

  // Every line that ReadLine hands out, without the loop control lines.
  static std::vector<std::string> read_all(CScriptStream& s, int n = 255) {
    std::vector<std::string> out;
    // ReadLine's length leaves out the final NUL, so the buffer is one byte longer.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    while (s.ReadLine(buf.data(), n)) {
      EXPECT_LE(std::strlen(buf.data()), static_cast<size_t>(n));
      // Four characters are enough to catch LOOP, LOOP2, LOOP_END and LOOP2END. A test line of its
      // own must therefore not begin with LOOP.
      if (std::strncmp(buf.data(), "LOOP", 4) != 0) out.emplace_back(buf.data());
    }
    return out;
  }

  std::vector<std::string> run(const std::string& text) {
    CScriptStream s;
    EXPECT_TRUE(s.Open(write("case.txt", text).c_str()));
    return read_all(s);
  }
};

using Lines = std::vector<std::string>;

// In a range the second number is a count and not an end: 3~4 gives 3,4,5,6, a missing start
// counts as 0, and a count of 0 gives nothing. An escaped quote does not open a quoted stretch,
// and a comment mark works even inside quotes. A jump goes on after the line that begins with its
// label, whatever the case; without such a line the rest of the script is skipped.
TEST_F(ScriptStreamTest, PreprocessesLoopsRangesJumpsAndCleanUp) {
  struct Case {
    const char* name;
    Lines script;
    Lines expected;
  };
  const Case cases[] = {
      {"loop counts up", {"LOOP:1-3", "X*", "LOOP_END", "after"}, {"X1", "X2", "X3", "AFTER"}},
      {"loop counts down", {"loop:3-1", "X*", "loop_end"}, {"X3", "X2", "X1"}},
      {"step 4", {"LOOP:1-10-4", "*", "LOOP_END", "END"}, {"1", "5", "9", "END"}},
      {"single pass", {"LOOP:5-5", "*", "LOOP_END"}, {"5"}},
      {"width 3",
       {"LOOP:1-12-1-3", "N*", "LOOP_END"},
       {"N001", "N002", "N003", "N004", "N005", "N006", "N007", "N008", "N009", "N010", "N011", "N012"}},
      {"operator with width", {"LOOP:1-1-1-3", "*+10", "LOOP_END"}, {"011"}},
      {"operators", {"LOOP:6-6", "*-2 **3 */4 */0 *+", "LOOP_END"}, {"4 18 1 0 6+"}},
      {"step 0 counts as 1", {"LOOP:1-2-0", "*", "LOOP_END"}, {"1", "2"}},
      {"header without minus", {"LOOP:4", "a*", "LOOP_END"}, {"A*"}},
      {"loop in loop2", {"LOOP2:1-2", "LOOP:1-2", "#*", "LOOP_END", "LOOP2END"}, {"11", "12", "21", "22"}},
      {"ranges", {"A3~4B", "~3", "x~0y", "1~2,7~2"}, {"A3,4,5,6B", "0,1,2", "XY", "1,2,7,8"}},
      {"quotes", {"abc \"Def ghi\" jkl", "say \\\"hi\\\""}, {"ABC Def ghi JKL", "SAY \\\"HI\\\""}},
      {"comment inside quotes", {"\"a//b\" c", "x//y"}, {"a", "X"}},
      {"hash stretch", {"key :##Mixed Case##  "}, {"KEY :##Mixed Case##"}},
      {"blank lines", {"  \t  ", "   ", "z"}, {"", "", "", "Z"}},
      {"leading tabs join the line before", {"a", "\t\tb"}, {"A", "B"}},
      {"jump", {"a", "JUMP:LBL", "b", "lbl here", "c"}, {"A", "C"}},
      {"jump to a missing label", {"a", "jump:nope", "b", "c"}, {"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An unfinished loop of the case before would otherwise carry over into this one.
    reset_script_loops();
    EXPECT_EQ(run(testdata::script_text(c.script)), c.expected);
  }
}

// Headers whose numbers pass the bound open no loop; a loop ends after its pass limit, counting
// the passes of a loop inside it. Either is reported, and reading goes on.
TEST_F(ScriptStreamTest, LoopsStayWithinTheirBoundsAndReportWhatPassesThem) {
  struct Case {
    const char* name;
    Lines script;
    size_t lines;       // lines handed out, the last one included
    const char* first;  // the first of them
    bool reported;
  };
  // A refused header leaves the star line to be read once as it stands, so two lines come out.
  // With a step of 999999999 the counter takes two values, which makes three lines with the last.
  // In the nested case the 9999 inner passes count for the outer loop as well, so it ends after
  // its first round: 9999 lines and AFTER.
  const Case cases[] = {
      {"counter at the 32-bit limit", {"LOOP:2147483647-2147483647", "*", "LOOP_END", "after"}, 2, "*", true},
      {"step of the 32-bit minimum", {"LOOP:1-0-2147483648", "*", "LOOP_END", "after"}, 2, "*", true},
      {"end past the bound", {"LOOP:0-2147483648", "*", "LOOP_END", "after"}, 2, "*", true},
      {"greatest step down", {"LOOP:999999999-0-999999999", "*", "LOOP_END", "after"}, 3, "999999999", false},
      {"greatest step up", {"LOOP:0-999999999-999999999", "*", "LOOP_END", "after"}, 3, "0", false},
      {"pass limit", {"LOOP:0-999999999", "*", "LOOP_END", "after"}, kMaxLoopPasses + 1, "0", true},
      {"loop2 at the pass limit", {"LOOP2:1-10000", "#", "LOOP2END", "after"}, kMaxLoopPasses + 1, "1", false},
      {"inner passes count for the outer loop",
       {"LOOP2:1-9999", "LOOP:1-9999", "#*", "LOOP_END", "LOOP2END", "after"},
       9999 + 1,
       "11",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_script_loops();
    plat::dialog_clear();
    const Lines lines = run(testdata::script_text(c.script));
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines.front(), c.first);
    EXPECT_EQ(lines.back(), "AFTER");
    bool reported = false;
    // The report goes to the debug output, so that is where it is looked for.
    for (const std::string& text : plat::dialog_debug_output())
      reported = reported || text.find("Script loop") != std::string::npos;
    EXPECT_EQ(reported, c.reported);
  }
}

TEST_F(ScriptStreamTest, RawLinesKeepTheirControlBytes) {
  CScriptStream s;
  ASSERT_TRUE(s.Open(write("raw.txt", "one\r\n\r\n\ttwo\r\nthree").c_str()));
  char buf[16];
  // A raw line includes the whole run of control bytes after its text: 3 letters, two line breaks
  // of 2 bytes and the tab make 8. This is why leading tabs belong to the line before.
  EXPECT_EQ(s.ReadRawLine(buf, 15), 8);
  EXPECT_STREQ(buf, "one\r\n\r\n\t");
  EXPECT_EQ(s.ReadRawLine(buf, 15), 5);
  // A line longer than the length is not lost; the next read goes on with its remaining "ee". The
  // position is then 8 + 5 + 3 = 16.
  EXPECT_EQ(s.ReadRawLine(buf, 3), 3);
  EXPECT_STREQ(buf, "thr");
  EXPECT_EQ(s.Tell(), 16);
  EXPECT_EQ(s.ReadRawLine(buf, 15), 2);
  EXPECT_EQ(s.ReadRawLine(buf, 15), 0);
}

TEST_F(ScriptStreamTest, SaveFolderIsExpandedWithinTheBuffer) {
  std::strcpy(saveDir, "c:\\Data");
  // The name is found in either case. The inserted folder follows the rules of its surroundings:
  // upper case in plain text, unchanged inside quotes.
  EXPECT_EQ(run("f=($save)\\x.gh2\r\n\"($SAVE)\"\r\n"), (Lines{"F=C:\\DATA\\X.GH2", "c:\\Data"}));

  // A save folder that names itself again is not expanded over and over.
  std::strcpy(saveDir, "($SAVE)q");
  EXPECT_EQ(run("\"($SAVE)\"\r\n"), (Lines{"($SAVE)q"}));

  // A line that would grow too long is cut at the buffer.
  std::memset(saveDir, 'd', 200);
  saveDir[200] = 0;
  char line[32] = "($SAVE)($SAVE)";
  // The two folders would need 400 characters; 31 fit in front of the NUL.
  EXPECT_EQ(CScriptStream::CleanLine(line, sizeof line), 31);
  EXPECT_EQ(std::string(line), std::string(31, 'D'));
  CScriptStream s;
  ASSERT_TRUE(s.Open(write("long.txt", "($SAVE)($SAVE)\r\n").c_str()));
  // The line in the file is short and only outgrows the limit of 255 once it is expanded.
  EXPECT_EQ(read_all(s), (Lines{std::string(255, 'D')}));
}

TEST_F(ScriptStreamTest, LongLinesAreCutAtTheCallersLength) {
  reset_script_loops();
  const std::string body(150, 'k');
  CScriptStream s;
  // The range 0~60 would give 169 characters, from 0 to 59 with commas, so it too must be cut at
  // 40.
  ASSERT_TRUE(s.Open(write("cut.txt", "LOOP:1-1\r\n" + body + "*\r\n0~60\r\nLOOP_END\r\n").c_str()));
  const Lines lines = read_all(s, 40);
  ASSERT_GE(lines.size(), 3u);
  // The 40-character pieces of the long line, and the range cut at 40 characters.
  EXPECT_EQ(lines[0], std::string(40, 'K'));
  EXPECT_EQ(lines.back().size(), 40u);
}

TEST_F(ScriptStreamTest, BuiltInResourceAndLooseFileOverride) {
  CScriptStream s;
  ASSERT_TRUE(s.Open("resscript.TXT"));
  EXPECT_EQ(s.kind, SCRIPT_RESOURCE);
  int32_t size = 0;
  EXPECT_NE(s.GetResourceData(&size), nullptr);
  // The text is 14 bytes long, so the last position a seek can reach is 13.
  EXPECT_EQ(size, 14);
  EXPECT_EQ(read_all(s), (Lines{"ALPHA", "Omega"}));  // no final line break
  EXPECT_EQ(s.Seek(1000), 13);                        // clamped to the last byte
  EXPECT_TRUE(s.Close());
  EXPECT_FALSE(s.Close());

  // The current folder belongs to the whole process, so it is put back after the check.
  const std::string old = plat::current_dir();
  ASSERT_TRUE(plat::create_dirs((home.path() / "Scripts").string()));
  write("Scripts/RESSCRIPT.TXT", "loose copy\r\n");
  ASSERT_TRUE(plat::set_current_dir(home.path().string()));
  // The name is the same apart from its case, but a file in the Scripts folder below the current
  // one now goes before the built-in text.
  ASSERT_TRUE(s.Open("ResScript.txt"));
  EXPECT_EQ(s.kind, SCRIPT_FILE);
  EXPECT_EQ(s.GetResourceData(&size), nullptr);
  EXPECT_EQ(read_all(s), (Lines{"LOOSE COPY"}));
  ASSERT_TRUE(plat::set_current_dir(old));

  // The loose file is still open at this point. A failed Open gives it up too, and the closed
  // stream then answers each call with false or 0.
  EXPECT_FALSE(s.Open("no_such_script.txt"));
  EXPECT_EQ(s.kind, SCRIPT_CLOSED);
  char buf[8];
  EXPECT_FALSE(s.ReadLine(buf, 7));
  EXPECT_EQ(s.Read(buf, 7), 0);
  EXPECT_EQ(s.Tell(), 0);
  EXPECT_EQ(s.Seek(3), 0);
}

TEST_F(ScriptStreamTest, LoopStartsAfterASeek) {
  CScriptStream s;
  ASSERT_TRUE(s.Open(write("seek.txt", "skip\r\nLOOP:1-2\r\nv*\r\nLOOP_END\r\n").c_str()));
  // Four letters and a line break make 6 bytes, so reading begins right at the loop header.
  EXPECT_EQ(s.Seek(6), 6);
  EXPECT_EQ(read_all(s), (Lines{"V1", "V2"}));
  char buf[4];
  EXPECT_EQ(s.Seek(0), 0);
  // Read hands out the bytes as they are in the file, without the change to upper case.
  EXPECT_EQ(s.Read(buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "skip");
  EXPECT_EQ(s.Tell(), 4);
}

TEST(MatchKeywordTest, MatchesPrefixesWithoutRegardToCase) {
  struct Case {
    const char* line;
    const char* keyword;
    char separator;
    const char* rest;  // null: no match
  };
  // With a separator the result starts after the first one in the line and not after the keyword,
  // so "Gehezu:P:" leaves "P:3,4". Without a separator the whole line is returned. A line shorter
  // than the keyword, or one that lacks the separator, does not match.
  const Case cases[] = {
      {"funk_ende", "FUNK_END", 0, "funk_ende"}, {"POS", "POS:", ':', nullptr},
      {"pos:1,2", "POS:", ':', "1,2"},           {"GEHEZU:P:3,4", "Gehezu:P:", ':', "P:3,4"},
      {"FEUER", "Feuer", ':', nullptr},          {"WIND:1;2", "Wald:", ':', nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const char* got = match_keyword(c.line, c.keyword, c.separator);
    if (!c.rest) {
      EXPECT_EQ(got, nullptr);
    } else {
      ASSERT_NE(got, nullptr);
      EXPECT_STREQ(got, c.rest);
    }
  }
}

}  // namespace
