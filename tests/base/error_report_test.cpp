/*
 * Checks how report_error builds a caption and a text, and whether they go to a message box or to
 * the debugger output. The dialog layer records both, so each test makes its calls and then reads
 * the recorded boxes or lines back. The last two tests need no fixture and look into the DirectX
 * error table itself, from which the report takes its text for DirectX codes.
 */
#include "base/error_report.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "base/dx_errors.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "base/reset.h"
#include "platform/sys/dialog.h"
#include "support/testsupport.h"

namespace {

constexpr uint32_t DDERR_SURFACELOST = 0x887601C2;
constexpr uint32_t DDERR_INVALIDMODE = 0x88760078;

// Members are built in the order written and destroyed in reverse, so the recorder goes away
// before the state does.
class ErrorReportTest : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_base_state};
  gh2test::DialogRecorder dialogs;
};

// An own error has no system text, so the box text starts with the newline that precedes the
// caller's text. The return value is 1 when a box was shown.
TEST_F(ErrorReportTest, OwnErrorShowsItsCodeAndTheCallersText) {
  EXPECT_EQ(report_error(5, ERROR_KIND_OWN, "map_lib doppelt", nullptr), 1);
  const auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Eigener Fehler:5");
  EXPECT_EQ(boxes[0].text, "\nmap_lib doppelt");
  EXPECT_NE(boxes[0].flags & plat::MB_TOPMOST, 0u);
  EXPECT_TRUE(plat::dialog_debug_output().empty());
}

// The code is printed as a signed decimal: 0x887601C2 has its top bit set and appears as
// -2005532222. The unknown kind 7 still gives a box, with an empty caption.
TEST_F(ErrorReportTest, CaptionsByKind) {
  struct Case {
    int32_t kind;
    uint32_t code;
    const char* caption;
  };
  const Case cases[] = {
      {ERROR_KIND_WINDOWS, 2, "Windows Fehler:2"},
      {ERROR_KIND_MCI, 263, "MCI Fehler:263"},
      {ERROR_KIND_DIRECTX, DDERR_SURFACELOST, "DirectX Fehler:-2005532222"},
      {ERROR_KIND_OWN, 0xFFFFFFFF, "Eigener Fehler:-1"},
      {7, 1, ""},
  };
  for (const Case& c : cases) {
    // Drops the previous case's box, so that the count of one holds for each case.
    plat::dialog_clear();
    report_error(c.code, c.kind, "x", nullptr);
    const auto boxes = plat::dialog_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, c.caption) << "kind " << c.kind;
  }
}

// The flag is combined with the kind by OR and does not change the caption. The return value is 0
// because no box was shown.
TEST_F(ErrorReportTest, DebugFlagSendsTextThenCaptionToTheDebuggerOnly) {
  EXPECT_EQ(report_error(0, ERROR_KIND_OWN | ERROR_DEBUG_ONLY, "Microcode Fehler", "17", nullptr), 0);
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
  const auto lines = plat::dialog_debug_output();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "\nMicrocode Fehler\n17");
  EXPECT_EQ(lines[1], "Eigener Fehler:0");
}

// In two's complement -5 has every bit but bit 2 set, the debug bit among them, as the first check
// confirms. A negative kind must therefore not be read as a set of flags.
TEST_F(ErrorReportTest, ANegativeKindWithTheDebugBitStillShowsABox) {
  ASSERT_NE(-5 & ERROR_DEBUG_ONLY, 0);
  EXPECT_EQ(report_error(1, -5, "text", nullptr), 1);
  EXPECT_EQ(plat::dialog_message_boxes().size(), 1u);
  EXPECT_TRUE(plat::dialog_debug_output().empty());
}

// The first code is in the table, so its entry comes before the caller's text; the second is not,
// and only the newline and the caller's text remain. rfind with position 0 tests for a prefix.
TEST_F(ErrorReportTest, DirectXErrorsShowTheTableEntry) {
  report_error(DDERR_SURFACELOST, ERROR_KIND_DIRECTX, "offsur[30].Load", nullptr);
  report_error(0x88760999, ERROR_KIND_DIRECTX, "Einheit", nullptr);
  const auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, std::string(find_dx_error(DDERR_SURFACELOST)->text) + "\noffsur[30].Load");
  EXPECT_EQ(boxes[0].text.rfind("DDERR_SURFACELOST\t", 0), 0u);
  EXPECT_EQ(boxes[1].caption, "DirectX Fehler:-2005530215");
  EXPECT_EQ(boxes[1].text, "\nEinheit");
}

// Null and empty caller texts add no newline, so the first box holds the system text alone and the
// second nothing.
TEST_F(ErrorReportTest, WindowsErrorsShowTheSystemsText) {
  report_error(0, ERROR_KIND_WINDOWS, nullptr);
  report_error(0xDEAD, ERROR_KIND_WINDOWS, "", nullptr);  // no system text, empty caller text
  report_error(2, ERROR_KIND_WINDOWS, "CreateFile", "c:\\x.gh2", nullptr);
  const auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, windows_error_text(0));
  EXPECT_FALSE(boxes[0].text.empty());
  EXPECT_EQ(boxes[1].text, "");
  EXPECT_EQ(boxes[2].text, std::string(windows_error_text(2)) + "\nCreateFile\nc:\\x.gh2");
}

// The first text is followed by at most five more, so "6" is dropped, and a null among them hides
// whatever comes after it. A null first text adds nothing itself, yet the text after it is still
// shown.
TEST_F(ErrorReportTest, FurtherTextsStopAtTheFirstNullAndAfterFive) {
  report_error(0, ERROR_KIND_OWN, "a", "1", nullptr, "hidden");
  report_error(0, ERROR_KIND_OWN, "a", "1", "2", "3", "4", "5", "6");
  report_error(0, ERROR_KIND_OWN, nullptr, "1");
  const auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "\na\n1");
  EXPECT_EQ(boxes[1].text, "\na\n1\n2\n3\n4\n5");
  EXPECT_EQ(boxes[2].text, "\n1");
}

// Two texts of 3000 characters end up as 1023, which leaves one place for the terminating zero in
// a buffer of 1024.
TEST_F(ErrorReportTest, LongTextsAreCutAtTheBufferEnd) {
  const std::string big(3000, 'w');
  report_error(0, ERROR_KIND_OWN, big.c_str(), big.c_str(), nullptr);
  const auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.size(), 1023u);
}

TEST_F(ErrorReportTest, FullScreenShowsTheDesktopBeforeTheBox) {
  // Static so that the lambda can count without a capture; set to 0 by hand because it outlives a
  // single run of the test.
  static int shown;
  shown = 0;
  baseHooks.showDesktop = [] { ++shown; };
  fullScreen = 0;
  report_error(1, ERROR_KIND_OWN, "a", nullptr);
  EXPECT_EQ(shown, 0);
  fullScreen = 1;
  report_error(1, ERROR_KIND_OWN, "a", nullptr);
  report_error(1, ERROR_KIND_OWN | ERROR_DEBUG_ONLY, "a", nullptr);
  // Only the second call counts: the first runs in a window and the third shows no box.
  EXPECT_EQ(shown, 1);
}

// The set swallows duplicates, so its size matches the entry count only if no code occurs twice.
// Each text must also begin with its entry's own name.
TEST(DxErrorTableTest, HoldsEveryCodeOnce) {
  std::set<uint32_t> codes;
  int direct3d = 0;
  for (const DxErrorEntry& e : dxErrorTable) {
    codes.insert(e.code);
    const std::string name = e.name;
    ASSERT_EQ(std::string(e.text).rfind(name, 0), 0u) << name;
    if (name.rfind("D3DERR_", 0) == 0) ++direct3d;
  }
  EXPECT_EQ(codes.size(), static_cast<size_t>(DX_ERROR_COUNT));
  EXPECT_EQ(direct3d, 54);
}

TEST(DxErrorTableTest, CodesAndTexts) {
  EXPECT_STREQ(find_dx_error(0)->text, "DD_OK\t\t\t\t\t\t\t\t\nThe request completed successfully. ");
  EXPECT_STREQ(find_dx_error(DDERR_INVALIDMODE)->text,
               "DDERR_INVALIDMODE\t\t\t\t\t\nDirectDraw does not support the requested mode. ");
  EXPECT_EQ(static_cast<int32_t>(DDERR_INVALIDMODE), -2005532552);
  // General COM codes are found under their DirectDraw names, such as 0x80004005, known elsewhere
  // as E_FAIL.
  EXPECT_STREQ(find_dx_error(0x80004005)->name, "DDERR_GENERIC");
  EXPECT_STREQ(find_dx_error(0x80070057)->name, "DDERR_INVALIDPARAMS");
  EXPECT_STREQ(find_dx_error(0x8007000E)->name, "DDERR_OUTOFMEMORY");
  EXPECT_STREQ(find_dx_error(0x80004001)->name, "DDERR_UNSUPPORTED");
  EXPECT_STREQ(find_dx_error(0x800401F0)->name, "DDERR_NOTINITIALIZED");
  EXPECT_STREQ(find_dx_error(0x887602BC)->text, "D3DERR_BADMAJORVERSION");
  EXPECT_STREQ(find_dx_error(0x887602EA)->text, "D3DERR_ZBUFF_NEEDS_VIDEOMEMORY ");
  EXPECT_EQ(std::string(find_dx_error(0x887602E3)->text).rfind("D3DERR_INVALIDRAMPTEXTURE\nRamp mode", 0), 0u);
  EXPECT_EQ(find_dx_error(0x88760001), nullptr);
}

}  // namespace
