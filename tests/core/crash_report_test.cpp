/*
 * Feeds made-up exceptions to write_crash_report and looks at what comes out: the report file, the
 * emergency save, the message box and the text kept in crashReportText. The fixture replaces the
 * save hook with one that notes the path, and reads the file back from the test's own drive. The
 * tests also cover the second crash, which must leave everything as the first one left it, and a
 * report text that has reached its size.
 */
#include "core/crash_report.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/reset.h"
#include "core/hooks.h"
#include "core/reset.h"
#include "support/testsupport.h"

namespace {

std::vector<std::string> saves;

class CrashReportTest : public gh2test::PlatformTest {
 protected:
  // The state member is already built when this body runs, so its construction can't undo the hook
  // set here.
  CrashReportTest() {
    saves.clear();
    coreHooks.saveGame = [](const char* path, int) {
      saves.push_back(path);
      return 1;
    };
  }
  std::string report_file() const {
    std::ifstream in(home.drive_c() / "GH2_ERR.TXT", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  gh2test::ResetState state{reset_core_state, reset_base_state};
};

TEST_F(CrashReportTest, FirstCrashWritesFileSavesAndShowsTheReport) {
  home.write("drive_c/GH2_ERR.TXT", "earlier report\n");
  std::snprintf(saveDir, sizeof saveDir, "c:\\save");
  CrashException e;
  // For this code params[0] tells the kind of access, 1 being a write, and params[1] the address,
  // which the report prints as eight lower-case hex digits.
  e.code = 0xC0000005;
  e.paramCount = 2;
  e.params[0] = 1;
  e.params[1] = 0x1234abcd;
  EXPECT_EQ(write_crash_report(e, "Lade", 3, false, nullptr), 0);

  const std::string file = report_file();
  // Found at position 0: the new report is added behind what the file already held.
  EXPECT_EQ(file.rfind("earlier report\n", 0), 0u);
  EXPECT_NE(file.find("/" + std::string(96, '*') + "/\n"), std::string::npos);
  EXPECT_NE(file.find("Crash:Lade  Stack:3  Steuer-Thread\n"), std::string::npos);
  EXPECT_NE(file.find("Exceptio:an Access Violation\n"), std::string::npos);
  EXPECT_NE(file.find("Write to location 1234abcd caused an access violation.\r\n"), std::string::npos);
  EXPECT_NE(file.find("Modul:"), std::string::npos);
  // The save goes into saveDir under a fixed name, and just once.
  EXPECT_EQ(saves, std::vector<std::string>{"c:\\save\\Crash.ghs"});

  const auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Fehler Grimhold 2");
  EXPECT_NE(boxes[0].flags & plat::MB_TOPMOST, 0u);
  // The box shows what the file got from this report.
  EXPECT_NE(file.find(boxes[0].text), std::string::npos);
}

TEST_F(CrashReportTest, SecondCrashWritesAndShowsNothing) {
  CrashException e;
  e.code = 0xC0000094;
  write_crash_report(e, "", 2, false, nullptr);
  const std::string first = report_file();
  // Drops the first crash's box, so a box found below could only come from the second call.
  plat::dialog_clear();
  write_crash_report(e, "", 2, false, nullptr);
  EXPECT_EQ(report_file(), first);
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
  EXPECT_EQ(saves.size(), 1u);
}

TEST_F(CrashReportTest, ReadFaultsAndOtherCodesAreNamed) {
  CrashException e;
  e.code = 0xC0000005;
  e.paramCount = 2;
  // params[0] keeps its initial value, which the report has to take as a read. The address 0x10 is
  // filled up to eight digits.
  e.params[1] = 0x10;
  write_crash_report(e, "x", 9, false, nullptr);
  const std::string text = crashReportText;
  EXPECT_NE(text.find("Read from location 00000010"), std::string::npos);
  EXPECT_NE(text.find("Stack:9  ???"), std::string::npos);
  EXPECT_STREQ(exception_text(0x12345678), "Unknown exception type");
  EXPECT_STREQ(exception_text(0xC00000FD), "a Stack Overflow");
  EXPECT_STREQ(exception_text(0x40010005), "a Control-C");
}

TEST_F(CrashReportTest, ReportTextStopsAtItsSizeWithoutOverrun) {
  // Twenty lines of 900 characters come to 18000, more than the text holds. It must stop one short
  // of kCrashTextSize, which leaves room for the closing zero.
  for (int i = 0; i < 20; ++i) write_crash_line(nullptr, "%s", std::string(900, 'x').c_str());
  EXPECT_EQ(std::string(crashReportText).size(), kCrashTextSize - 1);
}

}  // namespace
